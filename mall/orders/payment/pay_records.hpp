#pragma once
// The pay parameters the servers prepare for one payment.
//
// RQAlipayBaseClass carries an Alipay order's identities, trade number, amount, notify address and
// the merchant's private key (the base64 body of a PKCS #8 key, line breaks ignored). The key is a
// secret: it is never in the record's dictionary, description or archive, and it is wiped when the
// record is wiped or destroyed. RQTbaoPayModel and RQWXinPayModel are the group-buy replies' records
// (the key masked in descriptions).
#include <string>

#include "foundation/models/rq_model.hpp"
#include "platform/core/json.hpp"
#include "platform/core/keyed_archive.hpp"

class RQAlipayBaseClass : public NSCoding {
public:
    std::string seller, partner, subject, totalFee, notifyUrl, body, privateKey, outTradeNo;

    RQAlipayBaseClass() = default;
    RQAlipayBaseClass(const RQAlipayBaseClass&) = default;
    RQAlipayBaseClass& operator=(const RQAlipayBaseClass&) = default;
    ~RQAlipayBaseClass() override { wipe(); }

    // Filled from a reply dictionary (anything else gives an empty record); null counts as missing.
    static RQAlipayBaseClass modelObjectWithDictionary(const Json& dictionary);
    void initWithDictionary(const Json& dictionary);
    // The reply keys with their values, missing ones and the key left out.
    Json dictionaryRepresentation() const;
    std::string description() const;
    // Overwrites and drops the key.
    void wipe();

    // ---- NSCoding (without the key)
    std::string className() const override { return "RQAlipayBaseClass"; }
    void encodeWithCoder(NSCoder& coder) const override;
    void initWithCoder(const NSCoder& coder) override;
};

class RQTbaoPayModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string seller, partner, subject, total_fee, notify_url, body, privateKey, out_trade_no;
};

class RQWXinPayModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string body, notify_url, timestamp, total_fee, noncestr, partner, privateKey, out_trade_no, package, seller,
        prepayid, sign;
};

namespace nw::payment {
void registerPayRecords();
// Overwrites a text's bytes before dropping it.
void wipeText(std::string& text);
// The text under `key` of a payment dictionary: a text as it stands, a number as written (only a
// whole number when `wholeNumbersOnly`), anything else or a missing key "".
std::string payText(const Json& dictionary, const char* key, bool wholeNumbersOnly = false);
}  // namespace nw::payment
