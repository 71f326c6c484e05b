#pragma once
// How a tip is paid, apart from the screens: which order a payment result belongs to, when a
// result means paid, and the Alipay order of a tip.
//
// One result per order: the screen hands one order at a time to a payment kit and keeps its way
// and amount. The first result of that way after the hand-over settles the order and closes it;
// a second delivery of the same result (the Alipay callback and the "AlipayReturn" notification
// both arrive), the callback of an earlier order and any result while no order waits are
// ignored. Paid means "resultStatus" "9000" (Alipay) or "result" "1" (WeChat Pay); anything else,
// "8000" (still processing) among it, is not paid.
#include <cstdint>
#include <optional>
#include <string>

#include "community/reports/models/tip_records.hpp"
#include "foundation/tools/money.hpp"
#include "mall/orders/payment/alipay_order.hpp"
#include "platform/core/json.hpp"

namespace nw::reports {

enum class TipWay : long { Alipay = 0, WeChat = 1 };

class TipOrders {
public:
    struct Order {
        TipWay way = TipWay::Alipay;
        nw::money::Cents amount = 0;
        std::uint64_t number = 0;
    };

    // A new order with the kit: it replaces one still waiting.
    Order handOver(TipWay way, nw::money::Cents amount);
    // The waiting order that a result of that way settles (closing it); with `number`, only when
    // it is that order's result. None: the result is ignored.
    std::optional<Order> settle(TipWay way, std::optional<std::uint64_t> number = std::nullopt);
    const std::optional<Order>& waiting() const { return waiting_; }

private:
    std::optional<Order> waiting_;
    std::uint64_t last_ = 0;
};

bool alipayPaid(const Json& result);
bool weChatPaid(const Json& result);

// The order text of a tip: the server's partner, seller, order number, amount and notify address,
// the subject "Tarnwick-订单" + the order number, the body "支付宝支付", the fixed service, payment
// type, character set and time-out, and the provider's site (`showURL`).
nw::payment::AlipayOrder tipAlipayOrder(const QJAlipay& record, const std::string& showURL);

// The amount as the result page and the tip list write it: "￥" and the yuan in shortest form
// (1800 → "￥18", 850 → "￥8.5").
std::string tipAmountText(nw::money::Cents cents);

}  // namespace nw::reports
