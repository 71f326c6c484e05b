#include "mall/orders/payment/pay_records.hpp"

#include <openssl/crypto.h>

#include <utility>

#include "foundation/models/record_of.hpp"
#include "platform/core/values.hpp"
#include "platform/data/model.hpp"

namespace {

// (property, reply key) of the record's texts other than the key.
using AlipayText = std::string RQAlipayBaseClass::*;
constexpr std::pair<AlipayText, const char*> kAlipayTexts[] = {
    {&RQAlipayBaseClass::seller, "seller"},           {&RQAlipayBaseClass::partner, "partner"},
    {&RQAlipayBaseClass::subject, "subject"},         {&RQAlipayBaseClass::totalFee, "total_fee"},
    {&RQAlipayBaseClass::notifyUrl, "notify_url"},    {&RQAlipayBaseClass::body, "body"},
    {&RQAlipayBaseClass::outTradeNo, "out_trade_no"},
};

}  // namespace

RQAlipayBaseClass RQAlipayBaseClass::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::recordOfDictionary<RQAlipayBaseClass>(dictionary);
}

void RQAlipayBaseClass::initWithDictionary(const Json& dictionary)
{
    if (!dictionary.is_object()) return;
    for (const auto& [member, key] : kAlipayTexts) this->*member = nw::payment::payText(dictionary, key);
    wipe();
    privateKey = nw::payment::payText(dictionary, "privateKey");
}

Json RQAlipayBaseClass::dictionaryRepresentation() const
{
    Json dictionary = Json::object();
    for (const auto& [member, key] : kAlipayTexts)
        if (!(this->*member).empty()) dictionary[key] = this->*member;
    return dictionary;
}

std::string RQAlipayBaseClass::description() const { return dictionaryRepresentation().dump(); }

void RQAlipayBaseClass::wipe() { nw::payment::wipeText(privateKey); }

void RQAlipayBaseClass::encodeWithCoder(NSCoder& coder) const
{
    for (const auto& [member, key] : kAlipayTexts) coder.encodeObject(Json(this->*member), key);
}

void RQAlipayBaseClass::initWithCoder(const NSCoder& coder)
{
    for (const auto& [member, key] : kAlipayTexts) this->*member = coder.decodeStringForKey(key);
}

// clang-format off
const nw::ModelSchema& RQTbaoPayModel::modelSchema()
{
    static const nw::ModelSchema schema("RQTbaoPayModel", &RQModel::modelSchema(), {
        nw::property("seller", &RQTbaoPayModel::seller),
        nw::property("partner", &RQTbaoPayModel::partner),
        nw::property("subject", &RQTbaoPayModel::subject),
        nw::property("total_fee", &RQTbaoPayModel::total_fee),
        nw::property("notify_url", &RQTbaoPayModel::notify_url),
        nw::property("body", &RQTbaoPayModel::body),
        nw::property("privateKey", &RQTbaoPayModel::privateKey).masked(),
        nw::property("out_trade_no", &RQTbaoPayModel::out_trade_no),
    });
    return schema;
}

const nw::ModelSchema& RQWXinPayModel::modelSchema()
{
    static const nw::ModelSchema schema("RQWXinPayModel", &RQModel::modelSchema(), {
        nw::property("body", &RQWXinPayModel::body),
        nw::property("notify_url", &RQWXinPayModel::notify_url),
        nw::property("timestamp", &RQWXinPayModel::timestamp),
        nw::property("total_fee", &RQWXinPayModel::total_fee),
        nw::property("noncestr", &RQWXinPayModel::noncestr),
        nw::property("partner", &RQWXinPayModel::partner),
        nw::property("privateKey", &RQWXinPayModel::privateKey).masked(),
        nw::property("out_trade_no", &RQWXinPayModel::out_trade_no),
        nw::property("package", &RQWXinPayModel::package),
        nw::property("seller", &RQWXinPayModel::seller),
        nw::property("prepayid", &RQWXinPayModel::prepayid),
        nw::property("sign", &RQWXinPayModel::sign),
    });
    return schema;
}

// clang-format on

namespace nw::payment {

void registerPayRecords()
{
    registerModelClass<RQTbaoPayModel>();
    registerModelClass<RQWXinPayModel>();
}

void wipeText(std::string& text)
{
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

std::string payText(const Json& dictionary, const char* key, bool wholeNumbersOnly)
{
    const Json* value = objectForKey(dictionary, key);
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (wholeNumbersOnly ? value->is_number_integer() : value->is_number()) return value->dump();
    return "";
}

}  // namespace nw::payment
