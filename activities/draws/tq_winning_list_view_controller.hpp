#pragma once
// "中奖结果", the oldest list of the member's winnings, ten to a page, with the note
// "注:点击奖品列表可以提交领奖信息"; an unclaimed prize opens the claim form, a claimed one says
// "已提交过领奖信息". Opened by the oldest draw list's "我的奖品".
//
// Calls: "get.draw.userlist" {"uid", "pageSize" 10, "pageIndex"} through the synchronous request
// class off the main thread; a pull-up asks for the page after the rows held (20 rows: page 3). A
// failed reload keeps the rows; a failed load-more counts as the last page; either toasts
// "网络不给力呀".
#include <memory>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/table_refresher.hpp"

class TQWinningListViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public TQTableViewReFreshDelegate {
public:
    static constexpr long kPageSize = 10;
    static constexpr CGFloat kRow = 80;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRow; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    // ---- TQTableViewReFreshDelegate
    void mustReLaodData(const std::shared_ptr<TQTableViewReFresh>& refresher) override;
    void mustContinueLoadData(const std::shared_ptr<TQTableViewReFresh>& refresher) override;

    // The page a pull-up asks for with `held` rows.
    static long pageAfter(std::size_t held) { return static_cast<long>(held / kPageSize) + 1; }
    // Takes a page's reply (on the main thread).
    void takePage(const Json& reply, bool reload);

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> winningTableView;
    std::shared_ptr<TQTableViewReFresh> tableViewRefresh;
    std::vector<Json> listMutableArray;
    long pageIndex = 1;

private:
    void load(long page, bool reload);
};
