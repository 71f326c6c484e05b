#pragma once
// One group-buy order ("get.order.detial" with "orderid", on opening and by pull-down): the goods
// row and its info rows (quantity, amount due, number, time, the consumption code with "未使用" or
// "已消费", the member's phone). Opened by the group-buy list with a display state and by the
// pay state after a payment without one. An unpaid order (state -1) gets "去付款" (the pay way),
// one to evaluate (state 2) "去评价" (the review screen, through the registry). Before a good reply
// the page is empty; a failed reload keeps the order shown.
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"

class RQOrderStateVC : public RQBaseVC, public UITableViewDataSource {
public:
    static constexpr const char* kClassName = "RQOrderStateVC";

    std::string orderid;
    long state = 0;
    std::optional<RQOrderListModel> model;

    std::shared_ptr<UITableView> myTableView();
    std::shared_ptr<UIButton> payButton();

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the page's own actions
    void getOrderDetail();
    void pay();
    void comment();

private:
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UIButton> payButton_;
};
