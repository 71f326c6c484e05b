#pragma once
// The show search: presented from the feed's search bar ("QJShmSearchViewController" {"value"})
// in a navigation controller of its own. Until a search, the panel "热门搜索" shows the
// recommended words the feed kept under "QJSearchKeyShm", two a row; a word or the search key
// searches: "相关话题" (topics page 1 of 10, "查看更多" to the topic search) and "相关内容" (posts ten
// a page, the owners' handling of post rows). The empty word searches nothing; "取消" closes.
// Searches are neither kept nor answered offline: offline they find nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community/posts/feed/post_owner.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "search/keyword/qj_search_box.hpp"

class QJShmSearchViewController : public QJViewControllerPlus,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public QJSearchBoxDelegate,
                                  public QJSearchTagsDelegate {
public:
    static constexpr const char* kClassName = "QJShmSearchViewController";
    static constexpr std::int64_t kPageSize = 10;
    static std::shared_ptr<QJShmSearchViewController> initWithValue(const std::string& value);
    ~QJShmSearchViewController() override;

    std::string searchValue, searchKey;
    std::int64_t currentIndex = 1;
    std::vector<std::shared_ptr<QJShmHottopic>> hotTopic;
    std::shared_ptr<nw::posts::PostOwner> owner = std::make_shared<nw::posts::PostOwner>();
    std::shared_ptr<QJSearchBox> searchBox() const { return searchBox_.lock(); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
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

    void search(const std::string& key);
    void initData();
    void loadData();

private:
    void buildViews();
    void append(const std::vector<std::shared_ptr<QJShmShowme>>& posts);
    std::weak_ptr<QJSearchBox> searchBox_;
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIScrollView> scrollView_;
};

namespace nw::posts {
// The panel "热门搜索" with the words the feed kept under "QJSearchKeyShm", two a row; its content
// is (n div 2) × 44 + 90 high.
std::shared_ptr<UIScrollView> keywordPanel(CGRect frame, const std::shared_ptr<QJSearchTagsDelegate>& delegate);
// A section's grey head with its title at the left.
std::shared_ptr<UIView> searchSectionHeader(const std::string& title);
void registerSearchScreens();
}  // namespace nw::posts
