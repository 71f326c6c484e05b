#pragma once
// The oldest list of draws ("摇一摇"), which nothing opens yet: a pull-to-refresh table of draws
// with name, creation time and a badge ("参与" while running, "已结束" otherwise), ten to a page.
// A row opens the oldest shake screen with the draw's rules; "我的奖品" opens the oldest winnings
// list for a member and asks a guest to log in first ("你当前还未登录\n登录后才可抽奖").
//
// Calls: "get.draw.list" {"pageindex", "pagesize" 10}. Page 1 replaces the rows, later pages
// append; a failure changes no row and says nothing, and a failed later page is asked for again
// by the next pull-up.
#include <memory>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class TQShakeListViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public PullTableViewDelegate,
                                  public UIAlertViewDelegate {
public:
    static constexpr long kPageSize = 10;
    static constexpr CGFloat kRowHeight = 55;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;
    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alert, long index) override;

    void fetchShakeData();
    void myPrizeClicked();

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<PullTableView> tableView;
    std::vector<Json> dataSource;
    long pageIndex = 1;
};
