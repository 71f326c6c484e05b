/*
 * Maps a tip's server record onto the shared app order and writes tip amounts as text, with no
 * state kept between calls.
 */
#include "community/reports/tips/tip_payment.hpp"

namespace nw::reports {

namespace {

constexpr const char* kTipSubject = "Tarnwick-订单";

}  // namespace

nw::payment::AlipayOrder tipAlipayOrder(const QJAlipay& record, const std::string& showURL)
{
    return nw::payment::appOrder(record.partner, record.seller, record.out_trade_no, kTipSubject + record.out_trade_no,
                                 record.total_fee, record.notify_url, showURL);
}

std::string tipAmountText(nw::money::Cents cents) { return "￥" + nw::money::yuanText(cents); }

}  // namespace nw::reports
