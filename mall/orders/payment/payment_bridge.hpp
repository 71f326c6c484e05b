#pragma once
// Every payment of the app goes through here: an Alipay order signed and handed to the Alipay
// client, or server-prepared WeChat Pay parameters handed to WeChat, and the one result that
// settles it.
//
// One result per payment. The bridge keeps the attempt it handed to a kit last (number, order,
// way, amount). The first result of that way settles it, whether it comes through the Alipay
// callback, the "AlipayReturn" notification or the "weixinPayReturn" notification; the attempt's
// completion then runs once with "paid" (Alipay "resultStatus" "9000", WeChat "result" "1"). A
// second delivery, a result while none waits, a result of the other way and the callback of an
// earlier attempt are ignored. A new hand-over replaces an attempt still waiting.
//
// A kit's success only says the member came back from the payment app: the screens still ask the
// server whether the order is paid.
//
// Nothing is handed over (and no attempt is kept) when the key cannot be read, when WeChat Pay
// parameters name another app than the configured WeChat app id, or when WeChat is not installed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "mall/orders/payment/alipay_order.hpp"
#include "platform/core/json.hpp"

class RQAlipayBaseClass;

namespace nw::payment {

enum class PayWay { Alipay = 0, WeChat = 1 };

// The text sent as the way of a payment report: "Alipay" or "weixinpay".
const char* payCode(PayWay way);

struct PayAttempt {
    std::uint64_t number = 0;
    std::string order;  // the order or bill number being paid
    PayWay way = PayWay::Alipay;
    std::string amount;  // yuan, as the screen reports it
};

class PaymentBridge {
public:
    using Completion = std::function<void(const PayAttempt& attempt, bool paid)>;

    static PaymentBridge& shared();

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
    PayAttempt handOver(PayWay way, std::string payOrder, std::string amount, Completion completion);
    void observeResults();
    void settle(PayWay way, bool paid, std::optional<std::uint64_t> number);

    std::optional<PayAttempt> waiting_;
    Completion completion_;
    std::uint64_t last_ = 0;
};

}  // namespace nw::payment
