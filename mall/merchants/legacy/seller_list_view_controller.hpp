#pragma once
// The merchant directory of a column: the column's merchants near the phone, or its group-buy deals
// grouped by merchant, or the branches of a deal.
//
// Route: the column page's "商户", its sub-column grid and its "shoplist" slot (`dataDic`, the
// column record or {"mobilecolumnid": id}); the older goods detail's "查看其它N家分店信息"
// (`otherArr`, the deal's branches).
//
// Modes, fixed when the view loads:
//   switch    "showinshop" 1: the "商户"/"团购" switch in the bar, merchants first
//   group-buy otherwise: the title "团购", the deals (the merchants load beneath them too)
//   branch    `otherArr` set: white bar with back only; a valid merchant reply shows the branches
//
// Calls (news API, asynchronous): "get.merchant.list" (ten a page, the phone's position, the hidden
// filters' first values) and "get.goodsgroup.list" (groups of "products"). Page 1 at the start and
// again at the first location fix; a pull reloads page 1 of both lists, a pull-up asks the next page
// of both with one shared page index. A reply overtaken by a later request of its list is dropped
// (its indicator still stops); a failed page keeps the rows and a failed load-more steps the page
// index back; an empty page 1 shows "暂无数据" over the merchants.
//
// Taps: a merchant opens SellerDetailViewController (`dataDic`, or `otherID` for a branch), a deal
// GoodsDetailViewController, the search button SearchViewController1 on merchants ("mytype" 1).
//
// Filters: the bar of area, sort and distance menus stays hidden at height 0, so every call carries
// the filters' first values; the menus behind it (DirectoryFilterPanel) still change the filters
// and ask page 1 again, its rows replacing the list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/merchants/legacy/directory_filter_panel.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIButton;

class SellerListViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "SellerListViewController";
    enum class Mode { switcher, groupBuy, branch };

    // ---- set by the opener
    Json dataDic;
    Json otherArr;
    std::string isChoose, msId, sid;

    // ---- state
    long pageIndex = 1;
    bool refreshData = false;
    bool moreDataFlag = false;
    double latitude = 0, longitude = 0;
    // The hidden filter bar's values: sent with every merchant call.
    std::shared_ptr<nw::merchants::DirectoryFilters> filters = std::make_shared<nw::merchants::DirectoryFilters>();
    std::vector<Json> merchants;
    std::vector<Json> branchIds;
    std::vector<std::vector<Json>> groups;
    std::vector<Json> groupIds;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> merchantTable, groupTable;
    std::shared_ptr<UILabel> emptyLabel;
    std::shared_ptr<nw::merchants::DirectoryFilterPanel> filterPanel;
    std::shared_ptr<UIButton> merchantButton, groupButton;

    Mode mode() const;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own steps
    void refershData();
    void refershData1();
    // 100 "商户", 101 "团购".
    void channelDetail(long tag);
    void pullDown();
    void pullUp();
    void searchGoods();
    // 1314 "区域", 1315 "智能排序", 1316 "附近".
    void selectType(long tag);
    void loadArea(const Json& reply);
    void hiddenBlackView();

private:
    void makeSwitch();
    void makeFilterPanel();
    std::shared_ptr<UITableView> makeTable(UITableViewStyle style);
    using ListReply = void (SellerListViewController::*)(std::uint64_t turn, long page, bool more, const Json& reply,
                                                         bool failed);
    // Asks for a page of `call` with the column, the page, the picture size, the position and the
    // order, and hands the reply to `reply` with this turn and page.
    void postListPage(Json parameters, const char* call, nw::merchants::RequestTurns& turns, ListReply reply);
    void merchantReply(std::uint64_t turn, long page, bool more, const Json& reply, bool failed);
    void groupReply(std::uint64_t turn, long page, bool more, const Json& reply, bool failed);
    void stepBackAfterFailedPage(long page, bool more);
    nw::merchants::RequestTurns merchantTurns_, groupTurns_;
    std::shared_ptr<nw::merchants::FirstFix> location_;
};
