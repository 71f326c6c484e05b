/*
 * Maps the JSON of an order confirmation onto typed records and turns goods entries into the
 * product list of an order. The schema tables tie each JSON key to a member. Goods pass from
 * goodsOfArgument, which keeps the dictionaries alone, to productEntries, which reads each one as
 * a record and writes three of its fields out under other keys. The fields of a goods entry stay
 * raw JSON until quantityValue, totalCents or text reads them.
 */
#include "mall/orders/mall/order_records.hpp"

#include "platform/core/values.hpp"

// clang-format off
const nw::ModelSchema& ReceiveinfoModel::modelSchema()
{
    using M = ReceiveinfoModel;
    // A function-local static is built on the first call and lives until the program ends, so
    // callers may keep the returned reference.
    static const nw::ModelSchema schema("ReceiveinfoModel", nullptr, {
        nw::property("addressid", &M::addressid),
        nw::property("receivename", &M::receivename),
        nw::property("mobilephone", &M::mobilephone),
        nw::property("province", &M::province),
        nw::property("city", &M::city),
        nw::property("county", &M::county),
        nw::property("provinceid", &M::provinceid),
        nw::property("cityid", &M::cityid),
        nw::property("countyid", &M::countyid),
        nw::property("address", &M::address),
    });
    return schema;
}

const nw::ModelSchema& RQSureOrderModel::modelSchema()
{
    using M = RQSureOrderModel;
    // The last three members are plain Json, so nested data stays undecoded here; address()
    // decodes the first receiveinfo entry when asked.
    static const nw::ModelSchema schema("RQSureOrderModel", nullptr, {
        nw::property("ordertype", &M::ordertype),
        nw::property("openredpacket", &M::openredpacket),
        nw::property("opencoupon", &M::opencoupon),
        nw::property("openglod", &M::openglod),
        nw::property("userglod", &M::userglod),
        nw::property("familyglod", &M::familyglod),
        nw::property("moneytoglod", &M::moneytoglod),
        nw::property("moneypercentage", &M::moneypercentage),
        nw::property("isGlobal", &M::isGlobal),
        nw::property("tipinfo", &M::tipinfo),
        nw::property("orderfreight", &M::orderfreight),
        nw::property("receiveinfo", &M::receiveinfo),
        nw::property("coupondata", &M::coupondata),
        nw::property("packagedata", &M::packagedata),
    });
    return schema;
}

const nw::ModelSchema& RQSureGoodsBaseClass::modelSchema()
{
    using M = RQSureGoodsBaseClass;
    // dictionaryRepresentation lists the same eight keys by hand, so a key added here has to be
    // added there too or it is missing from what that method writes.
    static const nw::ModelSchema schema("RQSureGoodsBaseClass", nullptr, {
        nw::property("goodsid", &M::goodsid),
        nw::property("pvids", &M::pvids),
        nw::property("quantity", &M::quantity),
        nw::property("totalprice", &M::totalprice),
        nw::property("buyprice", &M::buyprice),
        nw::property("goodsname", &M::goodsname),
        nw::property("attrname", &M::attrname),
        nw::property("goodsimg", &M::goodsimg),
    });
    return schema;
}
// clang-format on

std::shared_ptr<ReceiveinfoModel> RQSureOrderModel::address() const
{
    // The tests must keep this order: the first entry may be indexed only once the value is known
    // to be a non-empty array. Both [] and ["x"] give no address.
    if (!receiveinfo.is_array() || receiveinfo.empty() || !receiveinfo[0].is_object()) return nullptr;
    return nw::modelOfDictionary<ReceiveinfoModel>(receiveinfo[0]);
}

RQSureGoodsBaseClass RQSureGoodsBaseClass::modelObjectWithDictionary(const Json& dictionary)
{
    RQSureGoodsBaseClass entry;
    if (dictionary.is_object()) entry.initWithDictionary(dictionary);
    return entry;
}

Json RQSureGoodsBaseClass::dictionaryRepresentation() const
{
    Json made = Json::object();
    // Null fields are skipped: an entry with goodsid 5 and pvids null comes out with goodsid
    // alone.
    for (const char* key :
         {"goodsid", "pvids", "quantity", "totalprice", "buyprice", "goodsname", "attrname", "goodsimg"})
        if (Json value = valueForKey(key); !value.is_null()) made[key] = std::move(value);
    return made;
}

std::int64_t RQSureGoodsBaseClass::quantityValue() const { return nw::integerValue(quantity); }

nw::money::Cents RQSureGoodsBaseClass::totalCents() const
{
    // A result of 0 can mean a total of zero or one that could not be read; callers cannot tell
    // the two apart.
    return nw::money::centsOfReplyYuan(totalprice).value_or(0);
}

std::string RQSureGoodsBaseClass::text(const Json& value) { return value.is_null() ? "" : nw::description(value); }

namespace nw::orders {

std::vector<Json> goodsOfArgument(const Json& goodsArr)
{
    // A text that fails to parse becomes null and leaves by the same array test as any other wrong
    // value. An array argument is copied, so moving the entries out below does not touch the
    // caller's data.
    Json parsed = goodsArr.is_string()
                      ? NSJSONSerialization::JSONObjectWithData(goodsArr.get_ref<const std::string&>()).value_or(Json())
                      : goodsArr;
    std::vector<Json> goods;
    if (!parsed.is_array()) return goods;
    for (auto& entry : parsed)
        if (entry.is_object()) goods.push_back(std::move(entry));
    return goods;
}

Json productEntries(const std::vector<Json>& goods)
{
    Json entries = Json::array();
    for (const Json& dictionary : goods) {
        // Going through the record means an absent field is still written, as null: goodsid 7 with
        // quantity 2 and no pvids gives productid 7, skuid null, quetity 2.
        const auto entry = RQSureGoodsBaseClass::modelObjectWithDictionary(dictionary);
        entries.push_back({{"productid", entry.goodsid}, {"skuid", entry.pvids}, {"quetity", entry.quantity}});
    }
    return entries;
}

void registerOrderRecords()
{
    registerModelClass<ReceiveinfoModel>();
    registerModelClass<RQSureOrderModel>();
    registerModelClass<RQSureGoodsBaseClass>();
}

}  // namespace nw::orders
