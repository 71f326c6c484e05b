#include "community/reports/tips/tip_payment.hpp"

#include "platform/core/values.hpp"

namespace nw::reports {

namespace {

constexpr const char* kTipSubject = "Tarnwick-订单";

// A result value that must equal `expected`: the text itself or the same integer.
bool resultIs(const Json& result, const char* key, const std::string& expected)
{
    const Json* value = nw::objectForKey(result, key);
    if (!value) return false;
    if (value->is_string()) return value->get<std::string>() == expected;
    if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>()) == expected;
    return false;
}

}  // namespace

TipOrders::Order TipOrders::handOver(TipWay way, nw::money::Cents amount)
{
    waiting_ = Order{way, amount, ++last_};
    return *waiting_;
}

std::optional<TipOrders::Order> TipOrders::settle(TipWay way, std::optional<std::uint64_t> number)
{
    if (!waiting_ || waiting_->way != way) return std::nullopt;
    if (number && *number != waiting_->number) return std::nullopt;
    auto order = waiting_;
    waiting_.reset();
    return order;
}

bool alipayPaid(const Json& result) { return resultIs(result, "resultStatus", "9000"); }

bool weChatPaid(const Json& result) { return resultIs(result, "result", "1"); }

nw::payment::AlipayOrder tipAlipayOrder(const QJAlipay& record, const std::string& showURL)
{
    return nw::payment::appOrder(record.partner, record.seller, record.out_trade_no, kTipSubject + record.out_trade_no,
                                 record.total_fee, record.notify_url, showURL);
}

std::string tipAmountText(nw::money::Cents cents) { return "￥" + nw::money::yuanText(cents); }

}  // namespace nw::reports
