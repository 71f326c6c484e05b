#pragma once
// "我秀": the show feed. Under the bar a hidden search bar (the list's header, shown once topics or
// posts came), the strip of four topic tiles, then the posts ten a page, the server's pinned post
// first, each text cut to six lines.
//
// Opened by the square's discover page (registry "QJShowmeViewController", {}). Calls (QJShmData):
//   refresh (on load, pull, "kShowmeAddNotification")  hot topics, then posts page 1; search words
//   footer                                              posts page n + 1
// Offline the topics and page 1 come from the feed cache, the search words from the user defaults
// ("QJSearchKeyShm"), later pages nothing (the page steps back). A failed refresh keeps the topics
// and empties the posts. The rows follow the post detail through PostOwner.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "community/posts/feed/post_feed_screen.hpp"
#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_shm_hottopic_cell.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/text/qj_search_bar.hpp"

class QJShowmeViewController : public nw::posts::PostFeedScreen,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public QJShmHottopicCellDelegate,
                               public QJSearchBarDelegate {
public:
    static constexpr const char* kClassName = "QJShowmeViewController";
    static constexpr const char* kSearchKeyDefaults = "QJSearchKeyShm";
    static constexpr std::int64_t kPageSize = 10;

    ~QJShowmeViewController() override;

    // ---- what the screen holds, for tests
    std::vector<std::shared_ptr<QJShmHottopic>> hotTopic;
    std::int64_t pageIndex = 0;
    std::string searchKey;
    const nw::posts::PostRows& showData() const { return owner->rows; }
    std::shared_ptr<QJSearchBar> searchBar() const { return searchBar_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(long side, long index) override;
    bool navgationBarPlusStatusBarDidClick() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJShmHottopicCellDelegate
    void shmHottopicCellItemDidClick(const std::shared_ptr<QJShmHottopic>& topic) override;
    // ---- QJSearchBarDelegate
    void didClicked(QJSearchBar& bar, const std::string& text) override;

    // ---- the screen's own actions
    void initData();
    void loadData();
    void endRefresh();

private:
    void loadPosts();
    void loadKeywords();

    std::weak_ptr<QJSearchBar> searchBar_;
    std::uint64_t refreshes_ = 0;
};

namespace nw::posts {
// Registers the show screens and records; the app calls it at launch.
void registerPostScreens();
}  // namespace nw::posts
