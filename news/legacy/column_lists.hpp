#pragma once
// Two small screens of the column page. NewsListViewController: the news of one sub-column
// ("get.news.list" by "coulmntype", 20 a page) with pull-to-refresh and load-more; a page adds only
// news not shown yet and the page number moves on only when a page brought records; a failure
// shows "网络不给力呀" and keeps the rows. MoreChannelViewController, "更多": the sub-columns as a
// grid of three per row; a tap opens the merchant list of that sub-column.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class NewsListViewController : public UIViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public PullTableViewDelegate {
public:
    std::string newsId;

    void viewDidLoad() override;
    void load(std::int64_t page, bool more);
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override { load(1, false); }
    void pullTableViewDidTriggerLoadMore(PullTableView&) override { load(pageSize + 1, true); }
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    std::int64_t pageSize = 1;
    Json dataArray = Json::array();
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<PullTableView> myTableView;
};

class MoreChannelViewController : public UIViewController {
public:
    Json dataArray = Json::array();
    std::string title;
    std::string isChoose = "1";

    void viewDidLoad() override;
    void choose(long tag);
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UILabel> titleLabe;
    std::shared_ptr<UIButton> buttonAt(long index) const;
};

namespace nw::news::legacy {
void registerColumnListScreens();
}  // namespace nw::news::legacy
