#pragma once
// The tip screen: a signed-in reader tips the reporter of the article on screen. The reporter
// (picture and name on a red curved band), the amount (1, 5, 8, 18, 68 yuan or "其它": an own
// amount of 1 to 200 yuan with at most two decimals), the way (Alipay, and WeChat Pay when WeChat
// is installed) and "确认". The bar's "我的赞赏" opens the member's tips.
//
// Route: the article page's reporter box, "赏" (a guest gets the login screen first) → the news
// jump manager, kind 0 (registry "QJReporterAwardViewController", {"model": the article record}).
//
// Paying: "确认" checks the amount (outside 1-200 yuan: the alert "赏金为1-200之间，且最多两位小数哦",
// nothing sent) and asks for the order: "get.reporter.alipayurl" or "get.reporter.wxpayurl"
// {"userid", "reporterid", "newsid", "total_fee": yuan as a number} under the HUD "正在生成订单".
// A failed call, a reply without a record or an Alipay order that cannot be signed end there with
// the HUD gone (nothing was charged). Otherwise the order goes to the kit through the payment
// bridge: Alipay gets the signed order text (the merchant key is used for this signature and
// dropped), WeChat Pay the server's parameters when they name the configured WeChat app. The first
// result of that order opens the result page: "赞赏成功" with the order's amount and the article
// title, or "赞赏失败".
#include <memory>

#include "community/reports/models/tip_records.hpp"
#include "community/reports/tips/award_bars.hpp"
#include "community/reports/tips/award_views.hpp"
#include "community/reports/tips/tip_payment.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "news/article/article_records.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/scroll_view.hpp"

class QJReporterAwardViewController : public QJReporterAwardBaseViewController {
public:
    static constexpr const char* kClassName = "QJReporterAwardViewController";
    static constexpr const char* kConfirm = "确认";
    static constexpr const char* kAmountRefused = "赏金为1-200之间，且最多两位小数哦";
    static constexpr const char* kMakingOrder = "正在生成订单";
    static constexpr nw::money::Cents kLeastCents = 100, kMostCents = 20000;

    static std::shared_ptr<QJReporterAwardViewController> initWithModel(std::shared_ptr<DOVuzaDetail> model);
    ~QJReporterAwardViewController() override;

    std::shared_ptr<DOVuzaDetail> model;
    std::weak_ptr<UIScrollView> scrollView;
    std::weak_ptr<QJReporterAwardUser> reporter;
    std::weak_ptr<QJReporterAwardPrice> price;
    std::weak_ptr<QJReporterAwardPayment> payment;
    std::weak_ptr<UIButton> confirmButton;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- the bar
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJReporterAwardBaseViewController::navgationBarPlusDidClicked;

    // ---- actions
    void btnPay();
    void endEdit();
    void keyboardWillChange(const NSNotification& notification);
    void payWithChannel(nw::reports::TipWay way, nw::money::Cents totalFee);
    // Hand the order of `amount` to the kit through the payment bridge.
    void weixinPayWithModel(const QJWeixinPay& record, nw::money::Cents amount);
    void alipayWithModel(QJAlipay& record, nw::money::Cents amount);
    // Success with the tip record, failure with none.
    void jumpResultWithModel(const std::shared_ptr<QJReporterAwardMe>& record);

private:
    void initConfig();
    // The bridge's completion for a tip of `amount`: it opens the result page.
    nw::payment::PaymentBridge::Completion settles(nw::money::Cents amount);
    void settled(nw::money::Cents amount, bool paid);
};
