#pragma once
// The records of the tips to reporters: one tip of the member's list, and the order parameters
// of a WeChat Pay or Alipay tip, carried to the tip screen as they came. The order parameters are
// never cached, and their keys are masked in descriptions.
#include <cstdint>
#include <string>

#include "foundation/models/qj_model.hpp"
#include "foundation/tools/money.hpp"

class QJReporterAwardMe : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string ordersid;
    std::int64_t userid = 0;
    std::string username;
    std::int64_t reporterid = 0;
    std::string reportername, reporterportrait;
    std::int64_t newsid = 0;
    std::string newsname;
    // The amount in yuan as the reply wrote it ("8.8"); read into cents by rewardCents().
    std::string reward;
    std::string createtime;

    // The amount in whole cents; 0 when the reply gave none that can be read.
    nw::money::Cents rewardCents() const { return nw::money::centsOfReplyYuanText(reward).value_or(0); }
};

class QJWeixinPay : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string partner, seller, privateKey, body, notify_url, out_trade_no, total_fee, timestamp, prepayid, noncestr,
        package, sign;
};

class QJAlipay : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string partner, seller, out_trade_no, subject, body, total_fee, notify_url, privateKey;
};

namespace nw::reports {
void registerTipRecords();
}  // namespace nw::reports
