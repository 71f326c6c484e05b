#pragma once
// Creating a mall order, shared by the confirmation and the identity screen: a one-second notice
// ("提示信息" with the screen's message) over the navigation controller, then "正在提交订单,请稍后。。。"
// over the screen and one POST "set.onlineshop.createorder" with the order's parameters.
//
// The reply (accepted, data[0]): "orderid" is kept whatever the state. State 1: goods that came
// from the cart leave the stored cart (by goods id and chosen options, as many as were ordered); an amount
// due ("OrderPayPrice") not above 0 is settled at once ("get.onlineshop.orderpay", payfee "0",
// paycode "userpay": "付款成功" on state 0 or 1, else "付款失败"); a larger amount opens the payment
// screen with it ("%.2f"); an amount that cannot be read opens the payment screen for the order,
// which reads what is due from the server. Any other state: the reply's "msg" as a toast in the
// centre for a second. In every case, a failed request included, the indicator goes and
// `finished` runs.
//
// An order that replaces an unpaid one of the same confirmation (`replaces`) first cancels that
// one ("set.onlineshop.ordercancel"), which frees its coupon, red packet and gold for the new
// order. A cancel refused (the order is no longer unpaid) still leads to the new order; a failed
// cancel sends nothing more (the unpaid order stays as it was, to be replaced on the next try).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tools/money.hpp"
#include "platform/core/json.hpp"

class UIViewController;

namespace nw::orders {

inline constexpr const char* kNoticeTitle = "提示信息";
inline constexpr const char* kSubmitting = "正在提交订单,请稍后。。。";
inline constexpr double kNoticeSeconds = 1.0;

struct OrderSubmission {
    Json orderDic;
    // The goods entries as the opener handed them; removed from the stored cart when `fromCart`.
    std::vector<Json> goods;
    bool fromCart = false;
    // Told the order id of an accepted reply.
    std::function<void(const std::string& orderID)> onOrderID;
    // Told an order made (state 1) and the amount it leaves to pay (none: it does not read).
    std::function<void(const std::string& orderID, std::optional<money::Cents> due)> onCreated;
    // The unpaid order this one replaces (empty: none), and told once it no longer stands.
    std::string replaces;
    std::function<void()> onReplaced;
    std::function<void()> finished;
};

// The submission of a screen's order: its `orderDic`, the goods, from the cart when the screen
// names cart positions (`shopCartIndex`), the accepted order id kept in its `orderID`.
template <class Screen>
OrderSubmission submissionOf(const std::shared_ptr<Screen>& screen, const std::vector<Json>& goods)
{
    std::weak_ptr<Screen> weak = screen;
    OrderSubmission order;
    order.orderDic = screen->orderDic;
    order.goods = goods;
    order.fromCart = !screen->shopCartIndex.empty();
    order.onOrderID = [weak](const std::string& id) {
        if (auto self = weak.lock()) self->orderID = id;
    };
    return order;
}

// Shows the notice, then sends the order; without a notice ("") the order goes at once. The screen
// is held weakly: a screen gone by then sends nothing.
void submitOrder(const std::shared_ptr<UIViewController>& screen, const std::string& notice, OrderSubmission order);

// Settles an order the deductions paid in full and opens the result page.
void settleZeroDue(const std::shared_ptr<UIViewController>& screen, const std::string& orderID);

// Goes on to pay an order made: settled at once when nothing is due, else the payment screen with
// the amount ("%.2f"), or without one when it does not read (the screen asks the server).
void payOrder(const std::shared_ptr<UIViewController>& screen, const std::string& orderID,
              std::optional<money::Cents> due);

}  // namespace nw::orders
