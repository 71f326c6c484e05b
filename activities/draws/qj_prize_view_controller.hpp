#pragma once
// "我的奖品", the prizes the member has won, ten to a page. Opened by the draw list's and the shake
// screen's "我的奖品" and the win panel's "查看奖品" (for a member: the openers check).
//
// Calls: "get.draw.userlist" {"uid", "pageindex", "pagesize" 10} through the draw facade. The
// first load runs as the header starts refreshing; a pull reloads page 1 (its prizes replace the
// list, an empty page empties it, a failed one keeps it), a push asks for the next page
// (appended; a page without prizes, or a failed one, steps the counter back, never below 1). A
// failed page over prizes shown toasts "网络不给力呀"; with no prizes, a first page that fails
// shows the kit's reload view, an empty one the empty view "暂无奖品"; the list stays and can
// still be pulled. A row opens the prize.
#include <memory>
#include <vector>

#include "activities/draws/draw_records.hpp"
#include "activities/draws/qj_shake_back_view_controller.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/list_load_state.hpp"

class QJPrizeViewController : public QJShakeBackViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
public:
    static constexpr long kPageSize = 10;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- actions
    void refresh();
    void loadMore();

    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    std::vector<std::shared_ptr<QJPrize>> prizeData;
    long pageIndex = 0;

private:
    void load(long page);
    std::weak_ptr<UITableView> tableView_;
    nw::ListLoadStateViews loadState_;
};
