#pragma once
// What the two pay screens of the older group-buy orders share (the confirmation of a new order
// and the payment of an existing one): the pay-way rows, the pay-parameter requests, handing the
// parameters to the Alipay or WeChat Pay kit through the payment bridge, and the synchronous
// payment report.
//
// Pay parameters: "get.tb.payuri" with "userid", "ordersid", "total_fee", "configid" (the list
// ends at the first missing value); "get.wx.payuri" with "userid", "ordersid", "total_fee" (a
// missing value starts nothing). A reply counts when it passes the reply check and its first
// record carries the key ("privateKey") or the prepay id ("prepayid"); anything else is
// "订单提交失败" in an alert.
//
// Paying: only this screen's own attempt settles it (the bridge's one result per payment); a paid
// attempt is reported with "get.order.pay" ("userid", "orderid", "payfee", and "source" for
// WeChat), off the main thread behind a HUD, and the screen gets the report's reply.
//
// A kit's success leaves the payment unconfirmed until the server accepts the report (state 1):
// a report lost on the way toasts "正在确认支付结果" and goes again (three tries, three seconds
// apart). While a payment is unconfirmed (also after a refused report, or when the payment app
// only came back by its address), the pay button first asks the order's state
// ("get.order.detial"): unpaid (orderstate 0) offers payment again, paid (1 to 5) goes where a
// confirmed payment goes, and anything else pays nothing and says so.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/orders/payment/pay_records.hpp"
#include "mall/orders/payment/payment_bridge.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

namespace nw::older {

inline constexpr const char* kPayQuestion = "订单已提交现在是否支付";
inline constexpr const char* kSubmitFailed = "订单提交失败";
inline constexpr long kPayAlertTag = 1314, kFailAlertTag = 1315, kPayRowTagBase = 100;

// The pay rows: Alipay, then WeChat Pay when the WeChat app is installed; exactly one chosen.
struct PayRows {
    std::vector<std::string> imgArr;
    std::vector<bool> selectArray;
    long PayType = 0;  // 0 Alipay, 2 WeChat Pay
    std::string payWayType = "Alipay";

    PayRows();
    // `selectPayWay:` with the tapped button's tag (100 + row).
    void select(long tag);
    nw::payment::PayWay way() const { return PayType == 2 ? nw::payment::PayWay::WeChat : nw::payment::PayWay::Alipay; }
    // A PayWayTableViewCell for the row, its button calling `onSelect(tag)`.
    std::shared_ptr<UITableViewCell> cell(UITableView& table, long row, std::function<void(long tag)> onSelect) const;
};

// The "#F4F4F4" header of a section, with a one-point "#EEEEEE" line at its foot and an optional
// caption in light grey bold 17 points.
std::shared_ptr<UIView> sectionHeader(CGFloat height, const std::string& caption = "");
// A 44-point row with a caption in "#C9CACA" at the left and a right-aligned value in "#919191"
// (14 points); `red` draws the value in "#E60006".
std::shared_ptr<UITableViewCell> captionRow(UITableView& table, const std::string& caption, const std::string& value,
                                            bool red = false);
// The 80-point footer with the red full-width button (bold 20 points).
std::shared_ptr<UIView> submitFooter(const std::string& title, std::shared_ptr<UIButton>& button);
// The pay screens' frame: the "#F4F4F4" view, the white bar titled `title` whose back button pops
// the screen, and the table under it without separators, ending in the red `buttonTitle` footer.
struct PayScreenParts {
    std::shared_ptr<TQBarView> bar;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UIButton> button;
};
PayScreenParts buildPayScreen(UIViewController& screen, const std::string& title, const std::string& buttonTitle);
// Keeps a section header of `height` from sticking: the top inset follows the offset up to it.
void unstickHeader(UIScrollView& scrollView, CGFloat height);
// "温馨提示" / "订单已提交现在是否支付" with "取消" and "确定"; `answer(true)` for "确定".
void askToPay(std::function<void(bool pay)> answer);
// "%.2f元" of a price times a count, in whole cents.
std::string totalYuan(const Json* price, std::int64_t count);

// Held by a shared pointer: replies and kit results reach it weakly.
class OlderPayment : public std::enable_shared_from_this<OlderPayment> {
public:
    // Asks the pay parameters; `done(true)` on the main queue when they came. False when nothing
    // was sent (a WeChat request with a value missing).
    bool fetch(nw::payment::PayWay way, const std::string& userID, const Json& orderId, const Json& amount,
               const Json* configId, std::function<void(bool ok)> done);
    // Hands the fetched parameters to the kit; `settled(paid)` when this attempt's result comes
    // (false for a bare return, which leaves the payment unconfirmed). False when nothing was
    // handed over.
    bool pay(nw::payment::PayWay way, const std::string& subject, const std::string& orderId, const std::string& amount,
             std::function<void(bool paid)> settled);
    // Reports a kit's success until the server answers (see above); `done(reply)` with the
    // answer, or with the last lost reply.
    void confirm(const std::shared_ptr<UIView>& view, const Json& parameters, std::function<void(const Json&)> done);
    // Before a payment: at once `payAgain()` unless a payment is unconfirmed; then the order's
    // state decides (`payAgain()` when unpaid, `paid()` when paid, a message otherwise).
    void whenUnpaid(const std::shared_ptr<UIView>& view, const std::string& orderId, std::function<void()> payAgain,
                    std::function<void()> paid);
    bool unconfirmed() const { return unconfirmed_; }

    Json payInfoDic;

private:
    void report(const std::weak_ptr<UIView>& view, const Json& parameters, std::function<void(const Json&)> done,
                int triesLeft);
    std::optional<std::uint64_t> attempt_;
    bool unconfirmed_ = false;
};

// Reports a paid order with "get.order.pay" off the main thread, a HUD over `view` meanwhile;
// `done(reply)` on the main queue.
void reportPayment(const std::shared_ptr<UIView>& view, const Json& parameters, std::function<void(const Json&)> done);
// A reply value as text ("%@"); empty when it is missing or null.
std::string valueText(const Json* value);
// The value of a record's key as text; empty when it is missing or null.
std::string recordText(const Json& record, const char* key);
// The first record of a reply's "data", null when there is none.
Json firstRecord(const Json& reply);

}  // namespace nw::older
