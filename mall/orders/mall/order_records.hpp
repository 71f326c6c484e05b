#pragma once
// The records of the mall order confirmation: the server's offer for the goods about to be ordered
// ("get.onlineshop.ordersure", its first "data" entry), its delivery address, and one goods entry
// as the cart, buy-now or a web page hands it over (numbers and texts both occur in its fields).
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "platform/data/model.hpp"

class ReceiveinfoModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t addressid = 0;
    std::string receivename, mobilephone, province, city, county;
    std::int64_t provinceid = 0, cityid = 0, countyid = 0;
    std::string address;
};

class RQSureOrderModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t ordertype = 0;
    std::int64_t openredpacket = 0, opencoupon = 0, openglod = 0;
    std::int64_t userglod = 0;
    std::int64_t familyglod = 0;  // -1 counts as 0
    double moneytoglod = 0;       // gold per yuan
    double moneypercentage = 0;   // share of the goods total gold may pay
    std::int64_t isGlobal = 0;    // 1: cross-border goods
    std::string tipinfo;          // HTML
    std::int64_t orderfreight = 0;
    Json receiveinfo, coupondata, packagedata;

    // The first `receiveinfo` entry; none when the member has no address.
    std::shared_ptr<ReceiveinfoModel> address() const;
};

class RQSureGoodsBaseClass : public nw::Model {
    NW_MODEL_SCHEMA
public:
    // As they stand in the dictionary (numbers or texts).
    Json goodsid, pvids, quantity, totalprice, buyprice, goodsname, attrname, goodsimg;

    // A dictionary gives its eight keys (null counts as absent); anything else an empty entry.
    static RQSureGoodsBaseClass modelObjectWithDictionary(const Json& dictionary);
    // The set keys only.
    Json dictionaryRepresentation() const;

    std::int64_t quantityValue() const;
    // The line total in cents; 0 when it does not read as an amount.
    nw::money::Cents totalCents() const;
    // A field as shown: a text as it is, a number in its shortest form, nothing as "".
    static std::string text(const Json& value);
};

namespace nw::orders {

// The goods handed to the confirmation: an array of dictionaries, or its JSON text (a web page's
// "ordergoods"); anything else, or text that does not parse as an array, gives no goods.
std::vector<Json> goodsOfArgument(const Json& goodsArr);

// One product entry per goods entry: "productid", "skuid", "quetity" as they stand.
Json productEntries(const std::vector<Json>& goods);

void registerOrderRecords();

}  // namespace nw::orders
