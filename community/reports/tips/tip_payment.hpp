#pragma once
// How a tip is paid, apart from the screens (the payment bridge settles its result): the Alipay
// order of a tip and the amount as the tip pages write it.
#include <string>

#include "community/reports/models/tip_records.hpp"
#include "foundation/tools/money.hpp"
#include "mall/orders/payment/alipay_order.hpp"
#include "platform/core/json.hpp"

namespace nw::reports {

enum class TipWay : long { Alipay = 0, WeChat = 1 };

// The order text of a tip: the server's partner, seller, order number, amount and notify address,
// the subject "Tarnwick-订单" + the order number, the body "支付宝支付", the fixed service, payment
// type, character set and time-out, and the provider's site (`showURL`).
nw::payment::AlipayOrder tipAlipayOrder(const QJAlipay& record, const std::string& showURL);

// The amount as the result page and the tip list write it: "￥" and the yuan in shortest form
// (1800 → "￥18", 850 → "￥8.5").
std::string tipAmountText(nw::money::Cents cents);

}  // namespace nw::reports
