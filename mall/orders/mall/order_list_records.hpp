#pragma once
// The mall's order records.
//
// RQMyOrderBaseClass is one order of the order list ("get.onlineshop.myorderlist"), with its goods
// entries RQMyOrderOrdergoods. "ordergoods" is kept as an array of goods dictionaries: one
// dictionary sent in place of the array counts as one entry, and elements that are not
// dictionaries are dropped. The state number `statusid` decides the footer of the order in the
// list (footerLook) and what its two controls do (rightAction, leftAction).
//
// RQOrderDetailModel and OrdergoodsModel are the order details ("get.onlineshop.myorderdetail"),
// RQOrderLogisticsModel and WuliumsgModel its shipment ("get.onlineshop.orderlogistics").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/data/model.hpp"

class RQMyOrderOrdergoods : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t isdownprice = 0;
    std::string goodsimg;
    double buynumber = 0;
    double goodsprices = 0;
    std::string buyattrs, goodstitle, goodsurl;
    double goodsid = 0;
    double isfailure = 0;
};

class RQMyOrderBaseClass : public nw::Model {
    NW_MODEL_SCHEMA
public:
    double number = 0;
    Json ordergoods = Json::array();  // goods dictionaries
    std::string ordersid;
    double price = 0;
    double statusid = 0;
    std::string statusinfo;

    static RQMyOrderBaseClass modelObjectWithDictionary(const Json& dictionary);
    void initWithDictionary(const Json& dictionary) override;
    Json dictionaryRepresentation() const { return dictionary(); }

    std::vector<RQMyOrderOrdergoods> goods() const;
    // The state number as the list acts on it, truncated towards zero.
    long state() const { return static_cast<long>(statusid); }
    // The amount with two decimals ("12.50"), read without rounding through a binary fraction.
    std::string priceText() const;
};

class OrdergoodsModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string goodsimg, goodsurl;
    std::int64_t buynumber = 0;
    double goodsprices = 0;
    std::string buyattrs, goodstitle, usermessage;
    std::int64_t goodsid = 0;
    std::int64_t isfailure = 0;
};

class RQOrderDetailModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string receiveaddress, receiveinfo, ordersid;
    double freightprice = 0;
    std::string otherinfo, servertel;
    Json ordergoods = Json::array();
    std::string refundtime, paymenttime, statusinfo, orderstime;
    double price = 0;
    // Missing is not the same as empty: only an empty "sendinfo" hides the logistics row.
    std::optional<std::string> sendinfo;
    std::string sendlasttime, receivemobile, paymentnote, paycode, receivename, remark;
    std::int64_t number = 0;
    std::int64_t statusid = 0;
    double orderoriginprice = 0, paymentredpacketprice = 0, paymentcouponsprice = 0, paymentuserglod = 0;

    std::vector<OrdergoodsModel> goods() const;
};

class WuliumsgModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string AcceptTime, AcceptStation;
};

class RQOrderLogisticsModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t sendstate = 0;
    std::optional<std::string> logisticscompany, cardnumber;
    Json wuliumsg = Json::array();

    // The trace latest first: the reply lists it oldest first.
    std::vector<WuliumsgModel> latestFirst() const;
};

namespace nw::orders {

// What a footer control of a mall order does.
enum class OrderAction { none, pay, cancel, refund, confirmReceipt, logistics, evaluate, deleteOrder };

// The footer of an order in the list, by its state number: the right-hand control's text and
// colours and the left button. None for a state the list does not know: the row keeps what it
// showed.
struct FooterLook {
    std::string rightText;
    std::string textColour, background, border;  // "#rrggbb"
    bool leftShown = false;
    std::string leftText;
};
std::optional<FooterLook> footerLook(long state);
OrderAction rightAction(long state);
OrderAction leftAction(long state);

// An action reply's first record: its "msg" (empty when it is not a text) and its "state" read as
// an integer.
std::string messageOf(const Json& record);
long stateOf(const Json& record);

// Registers the order records with the model registry (for archives).
void registerOrderListRecords();

}  // namespace nw::orders
