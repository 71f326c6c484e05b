/*
 * Turns order replies into typed records and maps an order's state number to its footer. Each
 * record's schema ties names to members, and goods and shipment lists stay stored as Json until
 * goods() or latestFirst() builds typed records from them. The list's order cleans its goods while
 * loading, whereas the details and shipment records leave that to those calls. footerLook,
 * rightAction and leftAction are separate switches over the same state number, so a change to one
 * state has to be carried through the three of them.
 */
#include "mall/orders/mall/order_list_records.hpp"

#include <algorithm>

#include "foundation/models/record_of.hpp"
#include "foundation/tools/money.hpp"
#include "platform/core/values.hpp"

// clang-format off
const nw::ModelSchema& RQMyOrderOrdergoods::modelSchema()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new field needs both a member in the class and an entry here.
    static const nw::ModelSchema schema("RQMyOrderOrdergoods", nullptr, {
        nw::property("isdownprice", &RQMyOrderOrdergoods::isdownprice),
        nw::property("goodsimg", &RQMyOrderOrdergoods::goodsimg),
        nw::property("buynumber", &RQMyOrderOrdergoods::buynumber),
        nw::property("goodsprices", &RQMyOrderOrdergoods::goodsprices),
        nw::property("buyattrs", &RQMyOrderOrdergoods::buyattrs),
        nw::property("goodstitle", &RQMyOrderOrdergoods::goodstitle),
        nw::property("goodsurl", &RQMyOrderOrdergoods::goodsurl),
        nw::property("goodsid", &RQMyOrderOrdergoods::goodsid),
        nw::property("isfailure", &RQMyOrderOrdergoods::isfailure),
    });
    return schema;
}

const nw::ModelSchema& RQMyOrderBaseClass::modelSchema()
{
    // ordergoods is declared as plain Json, so the schema does not check its elements;
    // initWithDictionary does that after the base class has filled the record.
    static const nw::ModelSchema schema("RQMyOrderBaseClass", nullptr, {
        nw::property("number", &RQMyOrderBaseClass::number),
        nw::property("ordergoods", &RQMyOrderBaseClass::ordergoods),
        nw::property("ordersid", &RQMyOrderBaseClass::ordersid),
        nw::property("price", &RQMyOrderBaseClass::price),
        nw::property("statusid", &RQMyOrderBaseClass::statusid),
        nw::property("statusinfo", &RQMyOrderBaseClass::statusinfo),
    });
    return schema;
}

const nw::ModelSchema& OrdergoodsModel::modelSchema()
{
    // Close to the list's goods schema but not interchangeable with it: this one has usermessage
    // and no isdownprice, and its buynumber, goodsid and isfailure are integers where the list's
    // are doubles.
    static const nw::ModelSchema schema("OrdergoodsModel", nullptr, {
        nw::property("goodsimg", &OrdergoodsModel::goodsimg),
        nw::property("goodsurl", &OrdergoodsModel::goodsurl),
        nw::property("buynumber", &OrdergoodsModel::buynumber),
        nw::property("goodsprices", &OrdergoodsModel::goodsprices),
        nw::property("buyattrs", &OrdergoodsModel::buyattrs),
        nw::property("goodstitle", &OrdergoodsModel::goodstitle),
        nw::property("usermessage", &OrdergoodsModel::usermessage),
        nw::property("goodsid", &OrdergoodsModel::goodsid),
        nw::property("isfailure", &OrdergoodsModel::isfailure),
    });
    return schema;
}

const nw::ModelSchema& RQOrderDetailModel::modelSchema()
{
    // sendinfo is bound to an optional member, which keeps a missing value apart from an empty
    // text; turning it into a plain string would lose that difference.
    static const nw::ModelSchema schema("RQOrderDetailModel", nullptr, {
        nw::property("receiveaddress", &RQOrderDetailModel::receiveaddress),
        nw::property("receiveinfo", &RQOrderDetailModel::receiveinfo),
        nw::property("ordersid", &RQOrderDetailModel::ordersid),
        nw::property("freightprice", &RQOrderDetailModel::freightprice),
        nw::property("otherinfo", &RQOrderDetailModel::otherinfo),
        nw::property("servertel", &RQOrderDetailModel::servertel),
        nw::property("ordergoods", &RQOrderDetailModel::ordergoods),
        nw::property("refundtime", &RQOrderDetailModel::refundtime),
        nw::property("paymenttime", &RQOrderDetailModel::paymenttime),
        nw::property("statusinfo", &RQOrderDetailModel::statusinfo),
        nw::property("orderstime", &RQOrderDetailModel::orderstime),
        nw::property("price", &RQOrderDetailModel::price),
        nw::property("sendinfo", &RQOrderDetailModel::sendinfo),
        nw::property("sendlasttime", &RQOrderDetailModel::sendlasttime),
        nw::property("receivemobile", &RQOrderDetailModel::receivemobile),
        nw::property("paymentnote", &RQOrderDetailModel::paymentnote),
        nw::property("paycode", &RQOrderDetailModel::paycode),
        nw::property("receivename", &RQOrderDetailModel::receivename),
        nw::property("remark", &RQOrderDetailModel::remark),
        nw::property("number", &RQOrderDetailModel::number),
        nw::property("statusid", &RQOrderDetailModel::statusid),
        nw::property("orderoriginprice", &RQOrderDetailModel::orderoriginprice),
        nw::property("paymentredpacketprice", &RQOrderDetailModel::paymentredpacketprice),
        nw::property("paymentcouponsprice", &RQOrderDetailModel::paymentcouponsprice),
        nw::property("paymentuserglod", &RQOrderDetailModel::paymentuserglod),
    });
    return schema;
}

const nw::ModelSchema& WuliumsgModel::modelSchema()
{
    // These two names start with capitals, unlike those of the other records, and have to keep
    // that spelling to match their members' entries.
    static const nw::ModelSchema schema("WuliumsgModel", nullptr, {
        nw::property("AcceptTime", &WuliumsgModel::AcceptTime),
        nw::property("AcceptStation", &WuliumsgModel::AcceptStation),
    });
    return schema;
}

const nw::ModelSchema& RQOrderLogisticsModel::modelSchema()
{
    // wuliumsg is stored in the order it arrives; latestFirst turns a copy of it round.
    static const nw::ModelSchema schema("RQOrderLogisticsModel", nullptr, {
        nw::property("sendstate", &RQOrderLogisticsModel::sendstate),
        nw::property("logisticscompany", &RQOrderLogisticsModel::logisticscompany),
        nw::property("cardnumber", &RQOrderLogisticsModel::cardnumber),
        nw::property("wuliumsg", &RQOrderLogisticsModel::wuliumsg),
    });
    return schema;
}
// clang-format on

namespace {

// The dictionaries of a reply's list: one dictionary counts as a list of one, other elements and
// values give nothing.
Json dictionariesOf(const Json& value)
{
    // Null, a number or a text passes both branches and leaves the array empty, so callers can
    // loop over the result without checking what was sent.
    Json out = Json::array();
    if (value.is_object()) {
        out.push_back(value);
    } else if (value.is_array()) {
        // Order is kept and other elements are skipped: a dictionary, a 5 and another dictionary
        // give two entries.
        for (const auto& element : value)
            if (element.is_object()) out.push_back(element);
    }
    return out;
}

// Works for a record type that can be default-constructed and filled by initWithDictionary. The
// input passes through dictionariesOf first, so each record is filled from a dictionary and a
// missing list gives an empty vector.
template <class T> std::vector<T> recordsOf(const Json& array)
{
    std::vector<T> records;
    for (const auto& element : dictionariesOf(array)) {
        T record;
        record.initWithDictionary(element);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

RQMyOrderBaseClass RQMyOrderBaseClass::modelObjectWithDictionary(const Json& dictionary)
{
    return nw::recordOfDictionary<RQMyOrderBaseClass>(dictionary);
}

void RQMyOrderBaseClass::initWithDictionary(const Json& dictionary)
{
    // Anything but a dictionary leaves the record as it was, with its defaults if it is new.
    if (!dictionary.is_object()) return;
    nw::Model::initWithDictionary(dictionary);
    Json entries = Json::array();
    // Passes each goods entry through a typed record and back, so the stored dictionaries have the
    // form the goods schema writes. This comes after the base call, which would otherwise put the
    // raw list back over the cleaned one. A missing key is read as null and gives no goods.
    for (const auto& goods :
         recordsOf<RQMyOrderOrdergoods>(dictionary.contains("ordergoods") ? dictionary["ordergoods"] : Json()))
        entries.push_back(goods.dictionary());
    ordergoods = std::move(entries);
}

// Builds new records on each call, so changing one of them does not change ordergoods.
std::vector<RQMyOrderOrdergoods> RQMyOrderBaseClass::goods() const
{
    return recordsOf<RQMyOrderOrdergoods>(ordergoods);
}

// A price that cannot be read as cents is shown as zero. A price of 12.5 becomes 1250 cents and
// then "12.50".
std::string RQMyOrderBaseClass::priceText() const
{
    return nw::money::yuanTextTwoDecimals(nw::money::centsOfReplyYuan(Json(price)).value_or(0));
}

// This class has no loading step of its own for ordergoods, so the filtering happens here: one
// dictionary in place of the list counts as one entry.
std::vector<OrdergoodsModel> RQOrderDetailModel::goods() const { return recordsOf<OrdergoodsModel>(ordergoods); }

std::vector<WuliumsgModel> RQOrderLogisticsModel::latestFirst() const
{
    // Relies on the order of the reply and compares no AcceptTime, so entries sent out of order
    // stay out of order.
    auto entries = recordsOf<WuliumsgModel>(wuliumsg);
    std::reverse(entries.begin(), entries.end());
    return entries;
}

namespace nw::orders {

namespace {

constexpr const char* kLookRed = "#ee0c00";
constexpr const char* kLookYellow = "#ffbc00";
constexpr const char* kLookGrey = "#999999";
constexpr const char* kLookWhite = "#ffffff";
constexpr const char* kBlack = "#000000";
constexpr const char* kBorderGrey = "#cccccc";  // 0.8 grey

}  // namespace

std::optional<FooterLook> footerLook(long state)
{
    // The values follow FooterLook's member order: right text, text colour, background, border,
    // left shown, left text. States with leftShown true are the ones for which leftAction gives an
    // action.
    switch (state) {
    case 0: return FooterLook{"付款", kLookWhite, kLookRed, kLookRed, true, "取消订单"};
    case 1: return FooterLook{"退款", kLookWhite, kLookYellow, kLookYellow, false, ""};
    case 2:
    case 3: return FooterLook{"确定收货", kLookWhite, kLookRed, kLookRed, true, "查看物流"};
    case 4: return FooterLook{"评价", kLookWhite, kLookRed, kLookRed, true, "删除订单"};
    // Same text as state 1 but in grey, and rightAction gives none for -5, so the control is a
    // label without an action.
    case -5: return FooterLook{"退款", kLookWhite, kLookGrey, kLookGrey, false, ""};
    // These states share a single delete control; its background is white, so the grey border
    // marks its edge.
    case 5:
    case -1:
    case -2:
    case -3:
    case -4:
    case -6: return FooterLook{"删除订单", kBlack, kLookWhite, kBorderGrey, false, ""};
    default: return std::nullopt;
    }
}

// Has to agree with the text footerLook gives the right-hand control. Unknown states and -5 give
// none.
OrderAction rightAction(long state)
{
    switch (state) {
    case 0: return OrderAction::pay;
    case 1: return OrderAction::refund;
    case 2:
    case 3: return OrderAction::confirmReceipt;
    case 4: return OrderAction::evaluate;
    case 5:
    case -1:
    case -2:
    case -3:
    case -4:
    case -6: return OrderAction::deleteOrder;
    default: return OrderAction::none;
    }
}

// Deleting moves between the controls: in state 4 it is the left one, because the right one
// evaluates, while in state 5 it is the right one and the left is hidden.
OrderAction leftAction(long state)
{
    switch (state) {
    case 0: return OrderAction::cancel;
    case 2:
    case 3: return OrderAction::logistics;
    case 4: return OrderAction::deleteOrder;
    default: return OrderAction::none;
    }
}

std::string messageOf(const Json& record)
{
    // Checks both that the key was found and that it holds a text, as get<std::string> on another
    // kind of value would fail.
    const Json* message = nw::objectForKey(record, "msg");
    return message && message->is_string() ? message->get<std::string>() : std::string();
}

long stateOf(const Json& record) { return static_cast<long>(nw::integerValue(nw::objectForKey(record, "state"))); }

// Lists the six record classes defined above; a new record that is to be archived needs its own
// line.
void registerOrderListRecords()
{
    nw::registerModelClass<RQMyOrderOrdergoods>();
    nw::registerModelClass<RQMyOrderBaseClass>();
    nw::registerModelClass<OrdergoodsModel>();
    nw::registerModelClass<RQOrderDetailModel>();
    nw::registerModelClass<WuliumsgModel>();
    nw::registerModelClass<RQOrderLogisticsModel>();
}

}  // namespace nw::orders
