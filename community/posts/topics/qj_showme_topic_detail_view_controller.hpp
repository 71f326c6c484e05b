#pragma once
// "我秀" of one topic: the topic's head and its posts, ten a page, with the owners' handling of
// the post rows. Opened by the router with a topic (kind 0, {"model"}) or a topic link's id (kind
// 4, {"id"}: the topic fetched under the HUD, hidden after 3.0 s at the latest). Calls (QJShmData):
// the topic by id; posts of the topic page 1 (pull, "kShowmeAddNotification") and page n + 1
// (footer); offline the topic and page 1 from the feed cache, later pages nothing. The right
// button opens the publishing page with the topic's chip.
#include <cstdint>
#include <memory>

#include "community/posts/feed/post_feed_screen.hpp"
#include "community/posts/topics/qj_shm_topic_header.hpp"
#include "platform/ui/table_view.hpp"

class QJShowmeTopicDetailViewController : public nw::posts::PostFeedScreen,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "QJShowmeTopicDetailViewController";
    static constexpr std::int64_t kPageSize = 10;
    static std::shared_ptr<QJShowmeTopicDetailViewController> initWithId(std::int64_t topicId);
    static std::shared_ptr<QJShowmeTopicDetailViewController>
    initWithModel(const std::shared_ptr<QJShmHottopic>& model);
    ~QJShowmeTopicDetailViewController() override;

    std::int64_t Id = 0;
    std::shared_ptr<QJShmHottopic> model;
    std::int64_t pageIndex = 0;
    std::int64_t topicId() const { return Id >= 1 ? Id : (model ? model->id : 0); }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(long side, long index) override;
    bool navgationBarPlusStatusBarDidClick() override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void initTopic();
    void initData();
    void loadData();

private:
    void installHeader();
};

namespace nw::posts {
void registerTopicDetailScreen();
}  // namespace nw::posts
