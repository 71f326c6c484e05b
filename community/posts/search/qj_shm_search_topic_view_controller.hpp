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
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "search/keyword/qj_search_box.hpp"

class QJShmSearchTopicViewController : public QJViewControllerPlus,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public QJSearchBoxDelegate,
                                       public QJSearchTagsDelegate {
public:
    static constexpr const char* kClassName = "QJShmSearchTopicViewController";
    static constexpr std::int64_t kPageSize = 10;
    static std::shared_ptr<QJShmSearchTopicViewController> initWithValue(const std::string& value);

    std::string searchValue, searchKey;
    std::int64_t currentIndex = 1;
    std::vector<std::shared_ptr<QJShmHottopic>> hotTopic;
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
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJSearchBoxDelegate
    void searchWillBoxDoSearch(const std::string& text) override;
    void searchBoxDoSearch(const std::string& text) override;
    void searchBoxCancel() override;
    // ---- QJSearchTagsDelegate
    void searchTagDidClick(const std::string& keyword) override;

    void beginSearch(const std::string& key);
    void dataWithKey(const std::string& key);
    void initData();
    void loadData();

private:
    std::weak_ptr<QJSearchBox> searchBox_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIScrollView> scrollView_;
};

namespace nw::posts {
void registerSearchTopicScreen();
}  // namespace nw::posts
