#include "community/reports/models/tip_records.hpp"

const nw::ModelSchema& QJReporterAwardMe::modelSchema()
{
    static const nw::ModelSchema schema("QJReporterAwardMe", &QJModel::modelSchema(), {
        nw::property("ordersid", &QJReporterAwardMe::ordersid),
        nw::property("userid", &QJReporterAwardMe::userid),
        nw::property("username", &QJReporterAwardMe::username),
        nw::property("reporterid", &QJReporterAwardMe::reporterid),
        nw::property("reportername", &QJReporterAwardMe::reportername),
        nw::property("reporterportrait", &QJReporterAwardMe::reporterportrait),
        nw::property("newsid", &QJReporterAwardMe::newsid),
        nw::property("newsname", &QJReporterAwardMe::newsname),
        nw::property("reward", &QJReporterAwardMe::reward),
        nw::property("createtime", &QJReporterAwardMe::createtime),
    });
    return schema;
}

const nw::ModelSchema& QJWeixinPay::modelSchema()
{
    static const nw::ModelSchema schema("QJWeixinPay", &QJModel::modelSchema(), {
        nw::property("partner", &QJWeixinPay::partner),
        nw::property("seller", &QJWeixinPay::seller),
        nw::property("privateKey", &QJWeixinPay::privateKey).masked(),
        nw::property("body", &QJWeixinPay::body),
        nw::property("notify_url", &QJWeixinPay::notify_url),
        nw::property("out_trade_no", &QJWeixinPay::out_trade_no),
        nw::property("total_fee", &QJWeixinPay::total_fee),
        nw::property("timestamp", &QJWeixinPay::timestamp),
        nw::property("prepayid", &QJWeixinPay::prepayid),
        nw::property("noncestr", &QJWeixinPay::noncestr),
        nw::property("package", &QJWeixinPay::package),
        nw::property("sign", &QJWeixinPay::sign),
    });
    return schema;
}

const nw::ModelSchema& QJAlipay::modelSchema()
{
    static const nw::ModelSchema schema("QJAlipay", &QJModel::modelSchema(), {
        nw::property("partner", &QJAlipay::partner),
        nw::property("seller", &QJAlipay::seller),
        nw::property("out_trade_no", &QJAlipay::out_trade_no),
        nw::property("subject", &QJAlipay::subject),
        nw::property("body", &QJAlipay::body),
        nw::property("total_fee", &QJAlipay::total_fee),
        nw::property("notify_url", &QJAlipay::notify_url),
        nw::property("privateKey", &QJAlipay::privateKey).masked(),
    });
    return schema;
}

namespace nw::reports {

void registerTipRecords()
{
    registerModelClass<QJReporterAwardMe>();
    registerModelClass<QJWeixinPay>();
    registerModelClass<QJAlipay>();
}

}  // namespace nw::reports
