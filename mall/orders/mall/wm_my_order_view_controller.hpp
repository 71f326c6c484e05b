#pragma once
// "商城订单", the member's mall orders: six tabs ("全部", "待付款", "待发货", "待收货", "待评价",
// "退款"), each a paged table of its own side by side in a paging area; a tab title or a swipe
// changes the tab. Opened by the order entry's first row and by the payment result's "查看订单".
//
// Every order is a section: a header with "订单编号：" and the server's state text, one row per goods
// entry (WMMyOrderCell; "已失效" on goods no longer valid, the refund mark on every row of a
// refunded order, state −6) and the footer with the count, the amount and the state's actions:
// pay (the payment screen), cancel, refund (ApplyReturnViewController, or the promotion notice
// when the first goods has `isdownprice` 1), confirm receipt (then the evaluated page), the
// logistics (CheckLogisticsViewController), evaluate and delete. Cancel, delete and confirm ask
// first on a card over the whole screen. A goods row opens the order's details.
//
// Calls (mall API, "userid" and "siteid"): "get.onlineshop.myorderlist" ("orderstate" = the tab,
// "pageIndex", "pageSize" "10"); "set.onlineshop.ordercancel", "set.onlineshop.orderdelete",
// "set.onlineshop.confirmorder" ("orderid" = the order whose control was tapped). A tab loads page
// 1 under "加载中" the first time it is current and keeps its orders; pull-down and coming back to
// the screen load page 1 afresh, pull-up the next page (OrderTabPages). A failed page says nothing
// and keeps what is shown; a tab whose first page failed with no orders shows the reload view; an
// empty tab is an empty table. An action's reply toasts its "msg"; a successful cancel or delete
// reloads the tab.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "mall/orders/mall/order_list_records.hpp"
#include "mall/orders/mall/order_tab_pages.hpp"
#include "mall/orders/mall/tab_reloaders.hpp"
#include "mall/orders/mall/wm_footer_cell.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class WMMyOrderViewController : public BaseNavViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public WMFooterCellDelegate {
public:
    static constexpr const char* kClassName = "WMMyOrderViewController";
    static constexpr std::size_t kTabs = 6;
    static constexpr long kTabTagBase = 10, kTableTagBase = 1000;
    static constexpr const char* kCancelQuestion =
        "取消订单后，订单内所使用的红包、优惠券、金币将退还个人账户，是否继续？";
    static constexpr const char* kDeleteQuestion = "删除订单后，订单将不再显示，是否删除？";
    static constexpr const char* kConfirmQuestion = "是否确认收货？";

    static const std::array<const char*, kTabs>& arrScr();

    long orderState = 0;
    nw::orders::OrderTabPages pages{kTabs};
    std::string strOrderId;
    std::optional<RQMyOrderBaseClass> sureModel;
    std::shared_ptr<DeOrderView> deView, deDeView, deSureView;
    long fistrRefresh = 0;

    std::shared_ptr<UIScrollView> scrView, bgScrView;
    std::array<std::shared_ptr<UIButton>, kTabs> tabButtons;
    std::array<std::shared_ptr<UITableView>, kTabs> tables;
    nw::orders::TabReloaders reloaders{kTabs};
    std::shared_ptr<UIView> hudView;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- WMFooterCellDelegate
    void controlClicked(UIControl& control, WMFooterCell& cell) override;
    void btnClicked(UIButton& button, WMFooterCell& cell) override;

    // ---- the list's own actions
    void btnClikedForChangeTable(long tag);
    void loadNewData();
    void loadMoreData();
    void cancelGoods();
    void deleteGoods();
    void ConfirmGoods();

private:
    std::optional<RQMyOrderBaseClass> orderOfTable(const UITableView& tableView, long section) const;
    std::optional<RQMyOrderBaseClass> currentOrder(long section) const;
    void load(const nw::orders::OrderTabPages::Request& request);
    void landed(std::size_t tab);
    void showTab(std::size_t tab, bool coverAlways);
    void markTab(std::size_t tab);
    std::shared_ptr<DeOrderView> ask(const char* question, void (WMMyOrderViewController::*confirm)());
    void orderAction(const char* call, std::shared_ptr<DeOrderView>& overlay, bool removeFirst);
    void pushNamed(const std::string& className, const Json& arguments);
};

namespace nw::orders {
// Registers the mall order screens (list, details, refund, logistics) with the screen registry.
void registerMallOrderScreens();
}  // namespace nw::orders
