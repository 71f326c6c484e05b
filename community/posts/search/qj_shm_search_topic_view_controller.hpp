#pragma once
// The topic search: pushed by the show search's "查看更多" ("QJShmSearchTopicViewController"
// {"value"}) and searching that text at once (also an empty one). The panel "热门搜索" covers the
// list while the member types; a word or the search key searches; "取消" goes back to the show
// search. Topics ten a page under "相关话题" (no head for an empty list); a row opens the topic's
// page. Searches are not kept; offline a search finds nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community/posts/models/show_records.hpp"
#include "search/keyword/keyword_search_screen.hpp"

class QJShmSearchTopicViewController : public KeywordSearchScreen {
public:
    static constexpr const char* kClassName = "QJShmSearchTopicViewController";
    static constexpr std::int64_t kPageSize = 10;
    static std::shared_ptr<QJShmSearchTopicViewController> initWithValue(const std::string& value);

    std::vector<std::shared_ptr<QJShmHottopic>> hotTopic;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJSearchBoxDelegate
    // "取消" goes back to the show search.
    void searchBoxCancel() override;

    void initData() override;
    void loadData() override;
};

namespace nw::posts {
void registerSearchTopicScreen();
}  // namespace nw::posts
