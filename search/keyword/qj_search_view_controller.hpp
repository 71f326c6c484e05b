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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/qj_view_controller_plus.hpp"
#include "news/home/news_records.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "search/keyword/qj_search_box.hpp"

class QJSearchViewController : public QJViewControllerPlus,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public QJSearchBoxDelegate,
                               public QJSearchTagsDelegate {
public:
    static constexpr const char* kClassName = "QJSearchViewController";
    static constexpr double kPanelFade = 0.25;
    static std::shared_ptr<QJSearchViewController> initWithValue(const std::string& value);

    std::string searchValue, searchKey;
    std::int64_t currentIndex = 1;
    std::vector<std::shared_ptr<DOVuza>> dataArray;
    std::shared_ptr<QJSearchBox> searchBox() const { return searchBox_.lock(); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJSearchBoxDelegate
    void searchWillBoxDoSearch(const std::string& text) override;
    void searchBoxDoSearch(const std::string& text) override;
    void searchBoxCancel() override;
    // ---- QJSearchTagsDelegate
    void searchTagDidClick(const std::string& keyword) override;

    void beginSearch(const std::string& text);
    void initData();
    void loadData();

private:
    void buildViews();
    void open(const DOVuza& item);
    std::weak_ptr<QJSearchBox> searchBox_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIScrollView> scrollView_;
    // Counts the list's requests; a reply answers only while its number is the latest.
    std::uint64_t requestSerial_ = 0;
};

namespace nw::search {
// The panel "热门搜索" with the words kept under `defaultsKey`, two a row; its content is
// (n div 2) × 44 + 90 high.
std::shared_ptr<UIScrollView> keywordPanel(CGRect frame, const std::string& defaultsKey,
                                           const std::shared_ptr<QJSearchTagsDelegate>& delegate);
// The keyword search screens' frame: the navigation bar hidden, a white view, the box
// ("输入关键字", `value`) at the screen's bar centre over a "#f4f4f4" shadow, and below the bar the
// results table (no separators, "#f4f4f4") with the kit's animated pull (`initData`) and load-more
// (`loadData`), added to the view.
struct KeywordSearchFrame {
    std::shared_ptr<QJSearchBox> box;
    std::shared_ptr<UITableView> table;
};
template <typename Screen>
KeywordSearchFrame buildKeywordSearchFrame(Screen& screen, const std::string& value, std::function<void()> initData,
                                           std::function<void()> loadData);
KeywordSearchFrame buildKeywordSearchFrame(QJViewControllerPlus& screen, const std::shared_ptr<QJSearchBoxDelegate>& boxDelegate,
                                           const std::shared_ptr<UITableViewDataSource>& source,
                                           const std::shared_ptr<UITableViewDelegate>& delegate, const std::string& value,
                                           std::function<void()> initData, std::function<void()> loadData);
template <typename Screen>
KeywordSearchFrame buildKeywordSearchFrame(Screen& screen, const std::string& value, std::function<void()> initData,
                                           std::function<void()> loadData)
{
    return buildKeywordSearchFrame(screen, screen.template sharedAs<QJSearchBoxDelegate>(),
                                   screen.template sharedAs<UITableViewDataSource>(),
                                   screen.template sharedAs<UITableViewDelegate>(), value, std::move(initData),
                                   std::move(loadData));
}
// The panel back over the results (un-hidden, faded in over 0.25 s), or faded out and hidden.
void showKeywordPanel(const std::shared_ptr<UIScrollView>& panel);
void hideKeywordPanel(const std::shared_ptr<UIScrollView>& panel);
void registerKeywordSearchScreen();
}  // namespace nw::search
