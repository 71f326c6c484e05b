#pragma once
// "提交订单", the second step of an older group-buy order: pushed by the order form once the server
// created the order, with the goods record, the quantity, the receiver and the creation reply.
// Rows: the goods' "intro" with its unit price, "数量:", "总价:" (red); "收货人", "手机号",
// "收货地址" (not for goods of "goodstype" 3); then "选择支付方式".
//
// "提交订单" reads the created order from the reply: an order whose "orderamount" reads 0 is
// settled at once ("get.order.pay" with "source" and "description" "支付"); one without an amount,
// or refused, is "订单提交失败". Otherwise the pay parameters of the chosen way are fetched (one
// exchange at a time: further taps start nothing), "订单已提交现在是否支付" asks, and the kit pays.
// This screen's paid attempt is reported ("get.order.pay"); only the server's "state" 1 opens
// "支付成功", a refusal alerts the server's "msg". "取消" returns to the group-buy goods list
// when one is in the stack.
// A payment the server has not confirmed is never offered again before the order's state says it
// is unpaid (OlderPayment::confirm and whenUnpaid).
#include <memory>
#include <string>

#include "mall/orders/older/older_pay_screen.hpp"
#include "platform/core/json.hpp"

class ConfirmOrderViewController : public nw::older::PayScreen {
public:
    static constexpr const char* kClassName = "ConfirmOrderViewController";

    // ---- set by the opener
    Json dataDic = Json::object();
    long number = 1;
    std::string name, address, phone;
    Json reciveDic = Json::object();

    Json infoDic = Json::object();
    std::string payfee;
    bool ISFIRSTCLICKED = false;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;

    // ---- the screen's own actions
    void btn_submitClick() override;
    void creatOrder(const Json& reply);

private:
    bool receiverHidden() const;
    void freeOrder();
    void paygoods() override;
    void accepted() override { showSuccess(); }
    void askEnded() override { ISFIRSTCLICKED = false; }
    void showSuccess();
};
