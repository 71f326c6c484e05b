#pragma once
// The news keyword search, presented in a navigation controller of its own ("QJSearchViewController"
// {"value"}: the box's first text). Until a search, the panel "热门搜索" covers the results with the
// recommended words the news home kept under "QJSearchKey", two a row. A word, or a text searched in
// the box, loads the matching news ten a page (pull for page 1, the footer for the next); the box
// beginning to edit brings the panel back. A row opens a topic (articletype 11), an album (10) or
// the article. The empty text searches nothing; "取消" closes the screen.
//
// A failed page keeps the rows and asks for the same page next time; only the newest request of
// the list is answered, an older reply only ends its pull.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "news/home/news_records.hpp"
#include "search/keyword/keyword_search_screen.hpp"

class QJSearchViewController : public KeywordSearchScreen {
public:
    static constexpr const char* kClassName = "QJSearchViewController";
    static std::shared_ptr<QJSearchViewController> initWithValue(const std::string& value);

    std::vector<std::shared_ptr<DOVuza>> dataArray;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void initData() override;
    void loadData() override;

private:
    void open(const DOVuza& item);
    // Counts the list's requests; a reply answers only while its number is the latest.
    std::uint64_t requestSerial_ = 0;
};

namespace nw::search {
void registerKeywordSearchScreen();
}  // namespace nw::search
