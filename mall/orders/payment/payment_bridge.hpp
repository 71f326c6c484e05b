#pragma once
// Every payment of the app goes through here: an Alipay order signed and handed to the Alipay
// client, or server-prepared WeChat Pay parameters handed to WeChat, and the one result that
// settles it.
//
// One result per payment. The bridge keeps the attempt it handed to a kit last (number, order,
// way, trade number, amount). The first result of that way settles it, whether it comes through
// the Alipay callback, the "AlipayReturn" notification or the "weixinPayReturn" notification; the
// attempt's completion then runs once with "paid" (Alipay "resultStatus" "9000", WeChat "result"
// "1"). A second delivery, a result while none waits, a result of the other way, the callback of
// an earlier attempt and an Alipay result that names another trade number or amount are ignored.
// A new hand-over replaces an attempt still waiting.
//
// An Alipay result that arrives by the return address alone (the "AlipayReturn" notification,
// which any app can cause by opening the address) never counts as paid: it settles the attempt
// with `returnOnly` set and "paid" false, and the screen asks the server for the order's state.
// A kit's success only says the member came back from the payment app: the screens still ask the
// server whether the order is paid.
//
// Nothing is handed over (and no attempt is kept) when the key cannot be read, when WeChat Pay
// parameters name another app than the configured WeChat app id, when WeChat is not installed,
// or when the amount the kit would be given is not the amount shown (payableCents).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "mall/orders/payment/alipay_order.hpp"
#include "platform/core/json.hpp"

class RQAlipayBaseClass;

namespace nw::payment {

enum class PayWay { Alipay = 0, WeChat = 1 };

// What a paying screen says when the pay parameters' amount is not the amount shown.
inline constexpr const char* kAmountsDiffer = "支付金额与订单金额不符，无法支付";

// The text sent as the way of a payment report: "Alipay" or "weixinpay".
const char* payCode(PayWay way);

struct PayAttempt {
    std::uint64_t number = 0;
    std::string order;  // the order or bill number being paid
    PayWay way = PayWay::Alipay;
    std::string amount;  // yuan, as the screen reports it
    std::string tradeNumber;  // the trade number handed to the kit
    std::int64_t cents = 0;   // the amount handed to the kit, in cents
    bool returnOnly = false;  // settled by a return address, not by the kit's own callback
};

class PaymentBridge {
public:
    using Completion = std::function<void(const PayAttempt& attempt, bool paid)>;

    static PaymentBridge& shared();

    // The amount to pay in cents when the kit's amount (the pay parameters' "total_fee", yuan)
    // and the amount shown to the member are both readable, above zero and equal in cents; none
    // otherwise, and then nothing may be paid. WeChat parameters without "total_fee" are checked
    // on the shown amount alone (the kit is given a prepared payment, not an amount).
    static std::optional<std::int64_t> payableCents(const std::string& kitAmount, const std::string& shownAmount);
    static std::optional<std::int64_t> payableCents(const Json& weChatParameters, const std::string& shownAmount);

    // The order text of a mall or reading payment: the record's partner, seller, trade number,
    // amount and notify address, `subject` with '"' and '&' removed, the body "支付宝支付", the fixed
    // service, payment type, character set and time-out, and the provider's site.
    static AlipayOrder alipayOrder(const RQAlipayBaseClass& record, const std::string& subject);

    // Signs the order with the record's key, wipes the key and hands the order to the Alipay
    // client with the configured return scheme. None when the key cannot be read.
    std::optional<PayAttempt> payAlipay(const AlipayOrder& order, RQAlipayBaseClass& record, std::string payOrder,
                                        std::string amount, Completion completion);
    // The same with the merchant key itself (a record of another shape): the key is wiped.
    std::optional<PayAttempt> payAlipay(const AlipayOrder& order, std::string& privateKey, std::string payOrder,
                                        std::string amount, Completion completion);
    // Hands the WeChat Pay parameters (a dictionary) to WeChat.
    std::optional<PayAttempt> payWeChat(const Json& parameters, std::string payOrder, std::string amount,
                                        Completion completion);

    // Results: an Alipay result dictionary (by the callback of attempt `number`, or by the
    // notification without one) and a WeChat result dictionary ({"result": "1"} when paid).
    void alipayResult(const Json& result, std::optional<std::uint64_t> number = std::nullopt);
    void weChatResult(const Json& result);

    const std::optional<PayAttempt>& waiting() const { return waiting_; }
    // Forgets the waiting attempt (tests, sign-out).
    void reset();

private:
    PaymentBridge() = default;
    PayAttempt handOver(PayWay way, std::string payOrder, std::string amount, std::string tradeNumber,
                        std::int64_t cents, Completion completion);
    void observeResults();
    void settle(PayWay way, bool paid, std::optional<std::uint64_t> number, bool returnOnly = false);

    std::optional<PayAttempt> waiting_;
    Completion completion_;
    std::uint64_t last_ = 0;
};

}  // namespace nw::payment
