#pragma once
// "摇一摇", the list of the paper's lottery draws. Opened by the typed jump "drawlist", the
// square's shake badge and the convenience services.
//
// Rows (ShakeCell): the draw's picture, title, "共N份", a bar of the prizes gone and the state
// badge. A draw not started or ended opens its prize overview; a running one opens the shake
// screen for a member with a bound phone (a guest gets the login screen, a member without a phone
// the phone binding). "我的奖品" opens the member's prizes (a guest: the login screen).
//
// Calls: "get.draw.list" {"pageindex", "pagesize" 20, "picwidth" 0, "picheight" 0} through the
// older request class, with the HUD "正在加载数据". A pull reloads page 1 (its rows replace the
// list), a push asks for the next page (appended). A failure or a bad reply: the toast
// "网络不给力呀", the rows stay (a later page that failed is asked for again). A later page without
// rows: "已无更多数据", and the page counter stays where it is (activities/draws/older_paged_list.hpp). With pictures on Wi-Fi only, the rows show "bg_main" off Wi-Fi.
#include <memory>
#include <vector>

#include "activities/draws/older_paged_list.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"

class ShakeTableViewController : public OlderPagedList, public CellDelegate {
public:
    static constexpr long kPageSize = 20;

    void viewDidLoad() override;
    void initViews() override;

    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- CellDelegate (the rows' buttons take no touches here)
    void btnClicked(const std::shared_ptr<UIButton>&, const std::shared_ptr<BaseCell>&) override {}
    void controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&) override {}

    // ---- actions
    void btnMyPrizeClicked();

    std::weak_ptr<UIButton> btn;

protected:
    const char* listCall() const override { return "get.draw.list"; }
    Json pageParameters(long page) const override
    {
        return {{"pageindex", page}, {"pagesize", kPageSize}, {"picwidth", 0}, {"picheight", 0}};
    }
};
