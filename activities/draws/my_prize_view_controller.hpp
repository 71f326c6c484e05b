#pragma once
// "我的奖品", the older list of the member's prizes, ten to a page (rows: activities/draws/cells/
// my_prize_cell.hpp); a row opens its prize page. Opened by the older shake screen.
//
// Calls: "get.draw.userlist" {"uid", "pageindex", "pagesize" 10} (nothing without a member id)
// with the HUD "正在加载数据". A pull reloads page 1, a push asks for the next page. A failure or a
// bad reply: "网络不给力呀", the rows stay, and a failed later page is asked for again; a failed
// first page shows the kit's reload view. An empty first page shows the kit's empty view
// ("暂无奖品"), an empty later page "已无更多数据"; the list can always be pulled.
#include <memory>
#include <vector>

#include "activities/draws/older_paged_list.hpp"
#include "platform/core/json.hpp"
#include "ui-kit/lists/list_load_state.hpp"

class MyPrizeViewController : public OlderPagedList {
public:
    static constexpr long kPageSize = 10;

    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    nw::ListLoadStateViews loadState;

protected:
    const char* listCall() const override { return "get.draw.userlist"; }
    Json pageParameters(long page) const override;
    void pageFailed(long page) override;
    void pageShown() override;
};
