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
#include "search/keyword/keyword_search_screen.hpp"

class QJShmSearchViewController : public KeywordSearchScreen {
public:
    static constexpr const char* kClassName = "QJShmSearchViewController";
    static constexpr std::int64_t kPageSize = 10;
    static std::shared_ptr<QJShmSearchViewController> initWithValue(const std::string& value);
    ~QJShmSearchViewController() override;

    std::vector<std::shared_ptr<QJShmHottopic>> hotTopic;
    std::shared_ptr<nw::posts::PostOwner> owner = std::make_shared<nw::posts::PostOwner>();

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

    void search(const std::string& key) { beginSearch(key); }
    void initData() override;
    void loadData() override;
};

namespace nw::posts {
// The words the show searches keep for their panel "热门搜索".
inline constexpr const char* kShowSearchWords = "QJSearchKeyShm";
// A section's grey head with its title at the left.
std::shared_ptr<UIView> searchSectionHeader(const std::string& title);
void registerSearchScreens();
}  // namespace nw::posts
