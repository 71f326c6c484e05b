#pragma once
// The payment screen: pays an order that exists on the mall server, or a reading-channel tip, with
// Alipay or (when WeChat is installed) WeChat Pay, and reports the payment.
//
// Opened through the screen registry ("ZhiFuStyleViewController") by the order confirmation and
// the identity screen after an order is created, by the web pages' "gotoorderpay" (`strType`
// "mallOrder") and by the reading channel (`strType` "read", with `readID`). A guest gets the login
// screen instead.
//
// Calls: "get.onlineshop.alipayurl" and, with WeChat, "get.onlineshop.wxpayurl" (tips:
// "get.read.alipayurl", "get.read.wxpayurl" with "source" 1 and "poetryid"), each removing the
// "加载中" cover when it answers. For "mallOrder" the page's amount is not used: the order is read
// first ("get.onlineshop.myorderdetail") and its `price` is shown, asked with and reported. An
// amount due that is unreadable, zero or negative (or an order not found) offers no payment: the
// amount reads "该订单无法支付" and "去付款" is off. A lookup that fails (network, refused reply)
// toasts and "去付款" asks again.
//
// Nothing is paid when the pay parameters' "total_fee" is not the amount shown, in cents: a toast
// says the amounts differ.
//
// Paying goes through the payment bridge, one attempt at a time; only this screen's own attempt
// is acted on. A kit's success is reported to the server ("get.onlineshop.orderpay"; tips
// "set.reward.pay") and the result page says paid only when the server does (state 0 or 1). A
// return by the payment app's address alone reports nothing: the order's state is asked. When
// the report fails or says otherwise, the order itself is asked once: `statusid` 1 to 5 is paid,
// anything else shows "付款失败". A payment not made toasts "支付失败" (tips: "refreshRead" "2" and
// back to the reading page). A report refused by the envelope check toasts "网络不给力呀".
//
// The Alipay parameters (with the merchant key) live only in this screen's record and are wiped
// with it.
#include <memory>
#include <optional>
#include <string>

#include "mall/orders/mall/verify_order_view.hpp"
#include "mall/orders/payment/pay_records.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class ZhiFuStyleViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "ZhiFuStyleViewController";
    static constexpr const char* kPayTitle = "去付款";
    static constexpr const char* kNotPaidToast = "支付失败";
    static constexpr const char* kReportingTitle = "正在跳转页面，请稍后。。。";
    static constexpr long kAlipayTag = 1001, kWeChatTag = 1002;

    std::string orderID;
    std::string totalPrice;  // yuan, "%.2f"
    std::string strType;     // "read", "mallOrder" or empty (the native mall)
    std::string readID;

    long payment = 0;  // 0 Alipay, 1 WeChat Pay
    std::optional<RQAlipayBaseClass> alipayRecord;
    Json wxPayDic;  // without any key
    bool orderFound = true;

    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UITableView> baseTable;
    std::shared_ptr<VerifyOrderView> verifyView;
    std::shared_ptr<UIView> hudView;

    ~ZhiFuStyleViewController() override;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0.1; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override
    {
        return section == 0 ? 10 : 0.1;
    }

    // ---- the screen's own actions
    void initData();
    void selectButtonClicked(long tag);
    void verifyPay();
    void paySuccessForData(const nw::payment::PayAttempt& attempt);

private:
    bool isRead() const { return strType == "read"; }
    void readOrder();
    void refuseOrder();
    void refuseAmount();
    void requestPayParameters();
    void uncover();
    void settled(const nw::payment::PayAttempt& attempt, bool paid);
    void reportTip(const nw::payment::PayAttempt& attempt);
    void reportOrder(const nw::payment::PayAttempt& attempt);
    void askOrderState();
    void showResult(bool paid);
    void endReport();
    std::optional<std::uint64_t> attempt_;
    bool lookupFailed_ = false;
};

namespace nw::payment {
// Registers the payment and result screens with the screen registry.
void registerPaymentScreens();
}  // namespace nw::payment
