/*
 * Checks that the amount a payment kit would take equals the amount shown, hands the order to
 * Alipay or WeChat, and pairs the hand-over with the one result that settles it. Both pay calls go
 * from payableCents to handOver, which numbers the attempt and keeps it, with its completion, in
 * waiting_ and completion_. Results come in by the Alipay callback or by notification and meet in
 * settle, which clears that state before it runs the completion. One attempt waits at a time, so a
 * new hand-over takes the place of the old one.
 */
#include "mall/orders/payment/payment_bridge.hpp"

#include <utility>

#include "foundation/tools/money.hpp"
#include "mall/orders/payment/pay_records.hpp"
#include "mall/orders/payment/wx_api_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/vendor/alipay.hpp"
#include "platform/vendor/kit_settings.hpp"

namespace nw::payment {

namespace {

constexpr const char* kAlipayReturnNotification = "AlipayReturn";

// Results and parameters give their texts, and whole numbers as written.
std::string resultText(const Json& result, const char* key) { return nw::payment::payText(result, key, true); }

}  // namespace

// The screens send this text to the server with their payment reports, so the spelling, capital
// letter included, is part of the request.
const char* payCode(PayWay way) { return way == PayWay::WeChat ? "weixinpay" : "Alipay"; }

PaymentBridge& PaymentBridge::shared()
{
    static PaymentBridge bridge;
    return bridge;
}

// Amounts are compared as whole cents, not as texts: two amounts that both read as 1250 match,
// while 1250 against 1251, zero, or a text that cannot be read gives none.
std::optional<std::int64_t> PaymentBridge::payableCents(const std::string& kitAmount, const std::string& shownAmount)
{
    const auto kit = nw::money::centsOfReplyYuanText(kitAmount);
    const auto shown = nw::money::centsOfReplyYuanText(shownAmount);
    if (!kit || !shown || *kit <= 0 || *kit != *shown) return std::nullopt;
    return kit;
}

// A fee that is present is brought to cents and written back as yuan, say 1250 to "12.50", so that
// the text overload decides. A missing or null fee compares the shown amount with itself, which
// leaves just the tests for readable and above zero.
std::optional<std::int64_t> PaymentBridge::payableCents(const Json& weChatParameters, const std::string& shownAmount)
{
    const Json* fee = nw::objectForKey(weChatParameters, "total_fee");
    if (fee && !fee->is_null()) {
        const auto kit = nw::money::centsOfReplyYuan(*fee);
        if (!kit) return std::nullopt;
        return payableCents(nw::money::yuanTextTwoDecimals(*kit), shownAmount);
    }
    return payableCents(shownAmount, shownAmount);
}

AlipayOrder PaymentBridge::alipayOrder(const RQAlipayBaseClass& record, const std::string& subject)
{
    return appOrder(record.partner, record.seller, record.outTradeNo, subject, record.totalFee, record.notifyUrl,
                    nw::KitSettings::current().alipayShowURL);
}

// The key field goes on by reference, so the wipe reaches the caller's record. A caller that wants
// to try again must pass a copy.
std::optional<PayAttempt> PaymentBridge::payAlipay(const AlipayOrder& order, RQAlipayBaseClass& record,
                                                   std::string payOrder, std::string amount, Completion completion)
{
    return payAlipay(order, record.privateKey, std::move(payOrder), std::move(amount), std::move(completion));
}

std::optional<PayAttempt> PaymentBridge::payAlipay(const AlipayOrder& order, std::string& privateKey,
                                                   std::string payOrder, std::string amount, Completion completion)
{
    // The amount is settled before the key is used, so an order with a refused amount is not
    // signed. The wipe below runs on the refused paths too.
    const auto cents = payableCents(order.amount, amount);
    auto text = cents ? signedOrderText(order, privateKey) : std::nullopt;
    // The key served this one signature.
    wipeText(privateKey);
    if (!cents) {
        NSLog("payment: the Alipay amount is not the amount shown; nothing was paid");
        return std::nullopt;
    }
    if (!text) {
        NSLog("payment: the Alipay order could not be signed; nothing was paid");
        return std::nullopt;
    }
    // The attempt is recorded before the client is called, so a result that comes back at once
    // finds it waiting. The callback holds the number by value: once attempt 2 waits, a late
    // result for attempt 1 matches nothing in settle.
    const PayAttempt attempt =
        handOver(PayWay::Alipay, std::move(payOrder), std::move(amount), order.tradeNO, *cents, std::move(completion));
    AlipayClient::defaultService().payOrder(
        *text, nw::KitSettings::current().alipayReturnScheme,
        [number = attempt.number](const Json& result) { PaymentBridge::shared().alipayResult(result, number); });
    return attempt;
}

std::optional<PayAttempt> PaymentBridge::payWeChat(const Json& parameters, std::string payOrder, std::string amount,
                                                   Completion completion)
{
    const auto cents = payableCents(parameters, amount);
    if (!cents) {
        NSLog("payment: the WeChat Pay amount is not the amount shown; nothing was paid");
        return std::nullopt;
    }
    // Here the attempt is recorded after the send, so a request that was not sent leaves an
    // earlier waiting attempt as it was.
    if (!WXApiManager::payWXInfo(parameters)) return std::nullopt;
    return handOver(PayWay::WeChat, std::move(payOrder), std::move(amount), resultText(parameters, "out_trade_no"),
                    *cents, std::move(completion));
}

PayAttempt PaymentBridge::handOver(PayWay way, std::string payOrder, std::string amount, std::string tradeNumber,
                                   std::int64_t cents, Completion completion)
{
    observeResults();
    // Numbers start at 1 and go up by one. An attempt still waiting is overwritten here, and its
    // completion is dropped without being run.
    waiting_ = PayAttempt{++last_, std::move(payOrder), way, std::move(amount), std::move(tradeNumber), cents};
    completion_ = std::move(completion);
    return *waiting_;
}

void PaymentBridge::observeResults()
{
    // Observed afresh with every hand-over, so that a cleared centre does not lose the results.
    auto& center = NSNotificationCenter::defaultCenter();
    // Removing first keeps one observer for each name; otherwise a second hand-over would have the
    // results delivered twice.
    center.removeObserver(this);
    center.addObserver(
        this, [](const NSNotification& notification) { PaymentBridge::shared().alipayResult(notification.userInfo); },
        kAlipayReturnNotification);
    center.addObserver(
        this, [](const NSNotification& notification) { PaymentBridge::shared().weChatResult(notification.userInfo); },
        WXApiManager::kReturnNotification);
}

void PaymentBridge::alipayResult(const Json& result, std::optional<std::uint64_t> number)
{
    if (waiting_ && waiting_->way == PayWay::Alipay) {
        // A result that names its trade must name the one waiting, at its amount.
        const std::string named = resultText(result, "result");
        const auto trade = alipayTextField(named, "out_trade_no");
        const auto fee = alipayTextField(named, "total_fee");
        const bool otherTrade = trade && *trade != waiting_->tradeNumber;
        // A fee that cannot be read has no cents and so counts as different. With 1250 waiting, a
        // fee of 1251 cents is ignored and the attempt goes on waiting. A field that the result
        // does not name is not compared.
        const bool otherAmount = fee && nw::money::centsOfReplyYuanText(*fee) != waiting_->cents;
        if (otherTrade || otherAmount) {
            NSLog("payment: a result for another trade or amount was ignored");
            return;
        }
    }
    // Only the kit's own callback can say paid; a bare return address makes the screen ask.
    const bool returnOnly = !number.has_value();
    settle(PayWay::Alipay, !returnOnly && resultText(result, "resultStatus") == kAlipayPaid, number, returnOnly);
}

void PaymentBridge::weChatResult(const Json& result)
{
    settle(PayWay::WeChat, resultText(result, "result") == "1", {});
}

void PaymentBridge::settle(PayWay way, bool paid, std::optional<std::uint64_t> number, bool returnOnly)
{
    // The way must match, and so must the number when there is one. Notifications carry none and
    // settle whichever attempt of their way is waiting.
    if (!waiting_ || waiting_->way != way || (number && *number != waiting_->number)) {
        NSLog("payment: a result that no waiting payment owns was ignored");
        return;
    }
    // State is moved out and cleared before the completion runs, so the completion may start a new
    // payment without losing it, and a second delivery finds nothing waiting.
    PayAttempt attempt = std::move(*waiting_);
    attempt.returnOnly = returnOnly;
    waiting_.reset();
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(attempt, paid);
}

// The completion is dropped, not run. last_ is kept, so a callback from before the reset cannot
// share its number with a later attempt.
void PaymentBridge::reset()
{
    waiting_.reset();
    completion_ = nullptr;
}

}  // namespace nw::payment
