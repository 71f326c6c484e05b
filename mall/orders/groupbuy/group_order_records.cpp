/*
 * Describes the order records to the model layer and translates an order's state number into
 * texts, buttons, actions and page states. The state arrives as text, RQOrderListModel::state()
 * makes it a number, and the switches below take it from there. orderButtons chooses what a button
 * says, while click1Action and click2Action choose what it does, so a change to one state has to
 * be made in both places.
 */
#include "mall/orders/groupbuy/group_order_records.hpp"

#include "platform/core/values.hpp"

// clang-format off
const nw::ModelSchema& Orderitem::modelSchema()
{
    // Built on the first call and shared from then on. Orderitem derives straight from nw::Model,
    // so it passes no parent schema, while the other records chain to RQModel's. The strings are
    // the keys of the record, so their spelling matters even where it looks odd.
    static const nw::ModelSchema schema("Orderitem", nullptr, {
        nw::property("BuyCount", &Orderitem::BuyCount),
        nw::property("ProductPic", &Orderitem::ProductPic),
        nw::property("actualprice", &Orderitem::actualprice),
        nw::property("isHomeGoldChange", &Orderitem::isHomeGoldChange),
        nw::property("ProductName", &Orderitem::ProductName),
        nw::property("ProductID", &Orderitem::ProductID),
        nw::property("MarketPrice", &Orderitem::MarketPrice),
    });
    return schema;
}

const nw::ModelSchema& RQOrderListModel::modelSchema()
{
    // OrderItem stays raw Json in the record; its first entry becomes an Orderitem only when
    // line() is called.
    static const nw::ModelSchema schema("RQOrderListModel", &RQModel::modelSchema(), {
        nw::property("orderstate", &RQOrderListModel::orderstate),
        nw::property("productamount", &RQOrderListModel::productamount),
        nw::property("freight", &RQOrderListModel::freight),
        nw::property("orderid", &RQOrderListModel::orderid),
        nw::property("mshopid", &RQOrderListModel::mshopid),
        nw::property("OrderItem", &RQOrderListModel::OrderItem),
        nw::property("orderamount", &RQOrderListModel::orderamount),
        nw::property("createtime", &RQOrderListModel::createtime),
        nw::property("paystate", &RQOrderListModel::paystate),
        nw::property("shippingstate", &RQOrderListModel::shippingstate),
        nw::property("refersh", &RQOrderListModel::refersh),
        nw::property("Paycode", &RQOrderListModel::Paycode),
        nw::property("OrderShip", &RQOrderListModel::OrderShip),
        nw::property("Isuse", &RQOrderListModel::Isuse),
        nw::property("Receivetel", &RQOrderListModel::Receivetel),
        nw::property("Payname", &RQOrderListModel::Payname),
        nw::property("CouponSN", &RQOrderListModel::CouponSN),
        nw::property("Receivename", &RQOrderListModel::Receivename),
        nw::property("Receivepostcode", &RQOrderListModel::Receivepostcode),
        nw::property("Shippiing", &RQOrderListModel::Shippiing),
        nw::property("Isinvoice", &RQOrderListModel::Isinvoice),
        nw::property("InvoiceTitle", &RQOrderListModel::InvoiceTitle),
        nw::property("CouponEndDate", &RQOrderListModel::CouponEndDate),
        nw::property("Receiveaddress", &RQOrderListModel::Receiveaddress),
        nw::property("InvoiceFee", &RQOrderListModel::InvoiceFee),
    });
    return schema;
}

const nw::ModelSchema& RQPayStateModel::modelSchema()
{
    static const nw::ModelSchema schema("RQPayStateModel", &RQModel::modelSchema(), {
        nw::property("state", &RQPayStateModel::state),
        nw::property("msg", &RQPayStateModel::msg),
        nw::property("recode", &RQPayStateModel::recode),
        nw::property("userid", &RQPayStateModel::userid),
        nw::property("gift", &RQPayStateModel::gift),
    });
    return schema;
}

const nw::ModelSchema& RQOrderInfoModel::modelSchema()
{
    // Here state is text, whereas RQPayStateModel holds it as an integer, so the two replies can't
    // be tested for success with the same comparison.
    static const nw::ModelSchema schema("RQOrderInfoModel", &RQModel::modelSchema(), {
        nw::property("state", &RQOrderInfoModel::state),
        nw::property("msg", &RQOrderInfoModel::msg),
        nw::property("orderid", &RQOrderInfoModel::orderid),
        nw::property("orderamount", &RQOrderInfoModel::orderamount),
        nw::property("goodsid", &RQOrderInfoModel::goodsid),
        nw::property("Orderfreight", &RQOrderInfoModel::Orderfreight),
    });
    return schema;
}
// clang-format on

Orderitem RQOrderListModel::line() const
{
    // Parses anew on each call and returns a separate object: changing it doesn't alter the order,
    // and a caller needing several fields should keep the result. With no first entry the fields
    // stay empty strings.
    Orderitem item;
    if (const Json* first = nw::objectAtIndex(OrderItem, 0)) item.initWithDictionary(*first);
    return item;
}

long RQOrderListModel::state() const { return static_cast<long>(nw::integerValue(orderstate)); }

namespace nw::groupbuy {

namespace {

constexpr const char* kButtonRed = "#ee0c00";
constexpr const char* kButtonYellow = "#ffbc00";
constexpr const char* kButtonGrey = "#999999";
constexpr const char* kButtonDark = "#333333";
constexpr const char* kButtonWhite = "#ffffff";
// Not a colour but a signal: RQOrderCell2 tests for the empty background and draws an outlined
// button without passing it to hex.
constexpr const char* kClear = "";

}  // namespace

std::string stateText(const std::string& orderstate)
{
    if (orderstate.empty()) return "";
    switch (nw::integerValue(orderstate)) {
    // Text without a number also reads as 0, so a digit is required before the order is called
    // unpaid: "0" gives the text, "abc" gives an empty one.
    case 0: return orderstate.find_first_of("0123456789") == std::string::npos ? "" : "未付款";
    case 1: return "等待确认收款";
    case 3: return "待消费";
    case 4: return "待评价";
    case 5: return "交易成功";
    case -1: return "交易关闭";
    case -3: return "退款中";
    case -4: return "退款成功";
    default: return "";
    }
}

// The values are matched to the struct by position: title, background, title colour, enabled,
// second button shown, second title. The first three are all strings, so swapping two would still
// compile.
std::optional<OrderButtons> orderButtons(long state)
{
    switch (state) {
    case 0: return OrderButtons{"付款", kButtonRed, kButtonWhite, true, true, "取消订单"};
    case 3: return OrderButtons{"退款", kButtonYellow, kButtonWhite, true, false, ""};
    case 4: return OrderButtons{"评价", kButtonRed, kButtonWhite, true, true, "删除订单"};
    case 5:
    case -1:
    case -4: return OrderButtons{"删除订单", kClear, kButtonDark, true, false, ""};
    case -3: return OrderButtons{"退款", kButtonGrey, kButtonWhite, false, false, ""};
    default: return std::nullopt;
    }
}

// State 0 reaches pay through the default. State -3 would too, but orderButtons disables its
// button.
long click1Action(long state)
{
    switch (state) {
    case -4:
    case -1:
    case 5: return deleteOrder;
    case 3: return refundOrder;
    case 4: return commentOrder;
    default: return payOrder;
    }
}

// Only states 0 and 4 show a second button, so the delete branch serves state 4.
long click2Action(long state) { return state == 0 ? cancelOrder : deleteOrder; }

// Unpaid orders move from 0 to -1 because 0 is the shared result for the rest, among them
// completed (5), closed (-1) and refunded (-4).
long displayState(long orderstate)
{
    switch (orderstate) {
    case 0: return -1;
    case 3: return 1;
    case 4: return 2;
    case -3: return 4;
    default: return 0;
    }
}

void registerGroupOrderRecords()
{
    nw::registerModelClass<Orderitem>();
    nw::registerModelClass<RQOrderListModel>();
    nw::registerModelClass<RQPayStateModel>();
    nw::registerModelClass<RQOrderInfoModel>();
}

}  // namespace nw::groupbuy
