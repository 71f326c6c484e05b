#pragma once
// The older list of group-buy goods near the phone, in one of three modes:
//   merchant   `stringID` (the merchant page's "查看更多"): "get.merchanttuan.list", twenty goods,
//              no paging (a pull-up reloads the same list); white bar without search
//   group      `msId` (a directory group): "get.goodsgroup.more", always page 1
//   placement  neither (the typed jump "goodslist" with `dataDic`, a column slot with `place`,
//              `dataDic` and `strType` "1", the order-success screen): "get.goods.list" by
//              "place", the column ("mobilecolumnid", else the jump's "id") and the phone's position,
//              paged by "pageIndex"
// The first load goes out with the position 0, 0 and again at the first location fix. A reply
// overtaken by a later request is dropped; a failed reply shows "网络不给力呀" and keeps the rows (a
// failed load-more steps the page index back); an empty list shows "暂无数据". A row opens the
// older goods detail; the search button the general search on group buys ("mytype" 0).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class GoodsListViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "GoodsListViewController";
    static constexpr double kLoadMoreDelay = 0.5;
    enum class Mode { merchant, group, placement };

    // ---- set by the opener
    std::string stringID, msId, place, strType;
    Json dataDic;

    // ---- state
    long pageIndex = 1;
    bool moreDataFlag = false;
    double latitude = 0, longitude = 0;
    std::vector<Json> dataArray1;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UILabel> noDataLab;

    Mode mode() const;
    // The call of the current mode: its name and parameters.
    std::pair<std::string, Json> call() const;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own steps
    void getGoodsGroupList();
    void pullDown();
    void pullUp();
    void searchGoods();

private:
    void reply(std::uint64_t turn, long page, bool more, const Json& reply, bool failed);
    nw::merchants::RequestTurns turns_;
    std::shared_ptr<nw::merchants::FirstFix> location_;
};
