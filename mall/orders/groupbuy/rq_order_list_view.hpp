#pragma once
// "团购订单", the member's newer group-buy orders: five tabs ("全部", "待付款", "待消费", "待评价",
// "退款") over five tables side by side; a tab title or a swipe changes the tab. Opened by the
// order entry's second row.
//
// Every order is a section of four rows: number and state, its first line, "共N件商品,合计：" and the
// amount, and the buttons of its state (RQOrderCell2): pay (the pay way), cancel and delete (after
// a card asking first), refund (at once, "退款" with the line's amount), evaluate (the review
// screen, through the registry). Any row opens the order's state page.
//
// Calls (news API): "get.order.list" ("userid", "orderstate" by tab: "", "0", "3", "4", "-3",
// "pageIndex", "pageSize" "10", "picwidth" "400", "picheight" "0"; the cached GET); the actions
// "set.order.cancel", "set.order.delete" ("orderid", "userid") and "set.order.refundapply"
// ("orderid", "uid", "admin", "money", "appremark"). A tab loads page 1 the first time it is shown
// and keeps its orders; pull-down asks page 1 afresh, pull-up the next page (OrderTabPages). A tab
// whose first page failed and that holds no orders shows the kit's reload view (TabReloaders). An
// action that fails toasts "数据加载失败..."; otherwise its "msg", and a success reloads the tab
// that was current when it started.
#include <array>
#include <memory>
#include <string>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/orders/groupbuy/group_order_cells.hpp"
#include "mall/orders/mall/order_tab_pages.hpp"
#include "mall/orders/mall/tab_reloaders.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

class RQOrderMeunView;

class RQOrderMenuViewDelegate {
public:
    virtual ~RQOrderMenuViewDelegate() = default;
    virtual void orderMeunViewSelctIndex(long index) = 0;
};

class RQOrderMeunView : public UIView {
public:
    static constexpr long kTagBase = 1010;
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> midBtn;
    std::weak_ptr<RQOrderMenuViewDelegate> delegate;

    void clicked(const std::shared_ptr<UIButton>& button);
    // Selects a tab without telling the delegate.
    void selectItem(long index);
};

class RQOrderListView : public RQBaseVC,
                        public UITableViewDataSource,
                        public RQOrderMenuViewDelegate,
                        public RQOrderCellDelegate {
public:
    static constexpr const char* kClassName = "RQOrderListView";
    static constexpr std::size_t kTabs = 5;
    static constexpr long kTableTagBase = 100, kCancelCardTag = 1000, kDeleteCardTag = 1001;
    static constexpr const char* kActionFailed = "数据加载失败...";
    static const std::array<const char*, kTabs>& titles();
    // "orderstate" of each tab.
    static const std::array<const char*, kTabs>& tabStates();

    long selectIndex = 0;
    nw::orders::OrderTabPages pages{kTabs};
    nw::orders::TabReloaders reloaders{kTabs};
    // The order whose cancel or delete is being asked.
    std::string pendingOrderId;
    std::shared_ptr<RQOrderMeunView> meunView;
    std::shared_ptr<UIScrollView> myScrollView;
    std::array<std::shared_ptr<UITableView>, kTabs> tables;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 10; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- RQOrderMenuViewDelegate
    void orderMeunViewSelctIndex(long index) override;
    // ---- RQOrderCellDelegate
    void orderCellClick(RQOrderCell2& cell, long orderType) override;

    // ---- the list's own actions
    void refershData(std::size_t tab);
    void loadData(std::size_t tab);
    void isFershData(long index);
    void btnCancelOrder();
    void btnDeleteOrder();

private:
    std::optional<RQOrderListModel> orderOf(const UITableView& tableView, long section) const;
    void load(const nw::orders::OrderTabPages::Request& request);
    void ask(long tag, const char* message);
    void act(const char* call, const Json& parameters, bool alertToo);
};

namespace nw::groupbuy {
// Registers the group-buy order list and state page with the screen registry.
void registerGroupOrderScreens();
}  // namespace nw::groupbuy
