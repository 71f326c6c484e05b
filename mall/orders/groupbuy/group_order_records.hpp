#pragma once
// The newer group-buy orders as "get.order.list" and "get.order.detial" send them: RQOrderListModel
// (one order; its lines in "OrderItem", of which the screens read the first) and Orderitem (one
// line), and RQPayStateModel, the record of the order actions' replies ("state" 1 is success, and
// "msg").
//
// The order states and what the list and the state page make of them:
//   state  text          buttons of the list (button1 / button2)   state page opened with
//   0      "未付款"       "付款" red / "取消订单"                      -1 ("去付款")
//   1      "等待确认收款"
//   3      "待消费"       "退款" yellow                               1
//   4      "待评价"       "评价" red / "删除订单"                      2 ("去评价")
//   5      "交易成功"     "删除订单"
//   -1     "交易关闭"     "删除订单"
//   -3     "退款中"       "退款" grey, disabled                       4
//   -4     "退款成功"     "删除订单"
// Any other state has the empty text and leaves a reused button row as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/models/rq_model.hpp"
#include "platform/data/model.hpp"

class Orderitem : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string BuyCount, ProductPic, actualprice, isHomeGoldChange, ProductName, ProductID, MarketPrice;
};

class RQOrderListModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string orderstate, productamount, freight, orderid, mshopid;
    Json OrderItem = Json::array();
    std::string orderamount, createtime, paystate, shippingstate;
    bool refersh = false;
    std::string Paycode, OrderShip;
    std::int64_t Isuse = 0;
    std::string Receivetel, Payname, CouponSN, Receivename, Receivepostcode, Shippiing;
    std::int64_t Isinvoice = 0;
    std::string InvoiceTitle, CouponEndDate, Receiveaddress, InvoiceFee;

    // The first line (empty when the order has none).
    Orderitem line() const;
    long state() const;
};

class RQPayStateModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t state = 0;
    std::string msg, recode, userid, gift;
};

// A created order ("set.order.create"): "state" 1 when created, its id and amount due.
class RQOrderInfoModel : public RQModel {
    NW_MODEL_SCHEMA
public:
    std::string state, msg, orderid, orderamount, goodsid, Orderfreight;
};

namespace nw::groupbuy {

// The state's text; empty for a state the client does not know.
std::string stateText(const std::string& orderstate);

// The list's button row for a state; none leaves the row as it was.
struct OrderButtons {
    std::string title1, background1, titleColour1;
    bool enabled1 = true;
    bool shown2 = false;
    std::string title2;
};
std::optional<OrderButtons> orderButtons(long state);

// What a tap asks of the list: 0 pay, 1 cancel, 2 refund, 3 delete, 4 evaluate.
enum OrderActionType : long { payOrder = 0, cancelOrder = 1, refundOrder = 2, deleteOrder = 3, commentOrder = 4 };
long click1Action(long state);
long click2Action(long state);

// The state page's display state for an order state: -1 unpaid, 1 to consume, 2 to evaluate, 4
// refunding, 0 any other.
long displayState(long orderstate);

void registerGroupOrderRecords();

}  // namespace nw::groupbuy
