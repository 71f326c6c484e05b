#pragma once
// "热门话题": every hot topic, ten a page. Browse mode (the feed's "热门话题" tile, router kind 0
// without an id; registry "QJShowmeTopicViewController" {}) opens a topic's page; picker mode (the
// publishing page's topic button, {"flag": true}) posts "kShowmeHottopicDidSeledtedNotification"
// with the topic under "kHottopic" and goes back. Calls: QJShmData topic list page 1 (pull) and
// page n + 1 (footer); offline page 1 from the feed cache, later pages nothing (the page steps
// back). A failed or empty page keeps the rows; nothing is shown for it.
#include <cstdint>
#include <memory>
#include <vector>

#include "community/posts/feed/qj_showme_base_view_controller.hpp"
#include "community/posts/models/show_records.hpp"
#include "platform/ui/table_view.hpp"

class QJShowmeTopicViewController : public QJShowmeDetailBaseViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "QJShowmeTopicViewController";
    static constexpr std::int64_t kPageSize = 10;
    static std::shared_ptr<QJShowmeTopicViewController> initWithFlag(bool flag);

    std::vector<std::shared_ptr<QJShmHottopic>> hotTopic;
    std::int64_t pageIndex = 0;
    bool flag = false;
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own actions
    void initData();
    void loadData();

private:
    std::weak_ptr<UITableView> tableView_;
};

namespace nw::posts {
void registerTopicScreens();
}  // namespace nw::posts
