#pragma once
// The pay way of a newer group-buy order: Alipay or (when WeChat is installed) WeChat Pay, and
// "应付：" with the amount; "去付款" asks the news server for the way's parameters ("get.tb.payuri" /
// "get.wx.payuri" with "userid", "ordersid", "total_fee", under "正在生成订单"), asks "订单已提交现在
// 是否支付" and pays through the payment bridge. Parameters without a record, without the Alipay
// key or without a WeChat prepay id start nothing; parameters for another amount than "应付：" pay
// nothing and say the amounts differ.
//
// Only this screen's own payment is acted on, once. A payment not made pushes "付款失败". A kit's
// success is reported ("get.order.pay": "orderid", "payfee", "source" = "Alipay" until a row is
// tapped, then "alipay" or "weixinpay") under a HUD, and "付款成功" comes only on the server's
// state 1; a failed or refused report asks the order once ("get.order.detial": states 3, 4 and 5
// are paid), else "付款失败" and the refusal's "msg". A guest gets the login screen instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/rq_base_vc.hpp"
#include "mall/catalogue/detail/rq_bottom_buy_view.hpp"
#include "mall/orders/payment/pay_records.hpp"
#include "mall/orders/payment/payment_bridge.hpp"

class RQPayWayCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 45;
    static std::shared_ptr<RQPayWayCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UIImageView> iocnView, markView;
    std::shared_ptr<UILabel> titleLab;

    void refershCellWithIndexPath(const NSIndexPath& indexPath, long index);
};

class RQOrderPayWayVC : public RQBaseVC, public UITableViewDataSource {
public:
    static constexpr const char* kClassName = "RQOrderPayWayVC";
    static constexpr const char* kConfirmQuestion = "订单已提交现在是否支付";

    std::string orderid, totalPrice, goodName;
    long selectIndex = 0;
    std::string payWayType = "Alipay";
    std::optional<RQAlipayBaseClass> tbModel;
    Json wxModel;

    std::shared_ptr<UITableView> myTableView();
    std::shared_ptr<RQBottomBuyView> bottomView();

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return RQPayWayCell::kHeight;
    }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override
    {
        return section == 1 ? 10 : 0;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own actions
    void pay();
    void payList();
    void showAlert();
    void confirmed();

private:
    void settled(const nw::payment::PayAttempt& attempt, bool paid);
    void refuseAmount();
    void getOredrPay();
    void askOrder(const std::string& refusal);
    void showState(bool paid, const std::string& message = "");
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<RQBottomBuyView> bottom_;
    std::optional<std::uint64_t> attempt_;
};
