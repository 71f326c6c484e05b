#pragma once
// The mall's orders as the stand-in keeps them, in the state's SQLite store: the one place that
// judges an order call.
// - "set.onlineshop.createorder": the goods are priced from the stand-in's own goods pages (the
//   chosen option, the quantity 1 to 999), shipping as the goods say, and the deductions the
//   confirmation offers this member: a coupon of the goods' category reaching its limit, a red
//   packet and gold. Anything it cannot price or keep is refused ("订单信息有误", or the words of
//   the deduction that is not there); an accepted order gets a number of the orders' sequence.
//   The same order sent again while the first is unpaid (same goods, options, address and
//   deductions) is answered with that order, so that a member back from the payment pays it.
// - holds: an unpaid order holds its coupon, red packet and gold; another order is offered only
//   what is not held; paying spends what the order holds; cancelling releases it; a passed
//   refund gives the gold and red packet back;
// - detail, payment, cancellation (while unpaid), receipt (while on its way), refund (once paid)
//   and deletion act on the named member's own order only: another's, or a number the stand-in
//   never gave, is answered as an unknown order. Each check and its write are one statement.
// - lists: the member's orders, newest made first, before the paper's rows.
// The older mall's group-buy and merchant orders ("set.order.create" of the news API, other than
// a gold exchange) are judged the same way: priced from the goods pages ("salePirce"), kept,
// numbered from the orders' sequence, listed ("get.order.list") and shown ("get.order.detial")
// to their member, paid ("get.order.pay" with their amount; a paid order gets its consumption code,
// "CouponSN", from a sequence of its own, with its "CouponEndDate"), cancelled while unpaid,
// refunded once paid and deleted once closed.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw {
class Database;
}

namespace nw::standin {

class Rewards;

// The goods id of an order's product entry: the confirmation sends "productid", older callers
// "goodsid".
std::string productId(const Json& entry);
// The mall's one freight rule, for the goods page, the confirmation, the order and its detail: an
// order whose goods all ship free ("isdelivery" 1, the goods page's "运费：包邮") pays no freight;
// any other pays the confirmation's "orderfreight".
bool shipsFree(const Json& goods);
// Cents as the paper writes yuan: "12.30".
std::string yuanText(long long cents);

// The most entries an order or a confirmation carries: more than the app ever sends. A call with
// more is refused before it is judged (the gate's table, calls.cpp, bounds "products" at it).
inline constexpr std::size_t kMostEntries = 100;

// One entry of an older order's "products" ("[{'productid':'48302','skuid':'0','quetity':'1'}]").
struct OlderEntry {
    std::string id;
    std::string sku;
    long long quantity = 1;
};
// The entries of an older order's "products" (a quantity 1 to 999, one when the entry names
// none); none when an entry is not of that shape, or there are more than kMostEntries.
std::optional<std::vector<OlderEntry>> olderProducts(const std::string& products);

class Orders {
public:
    // The fixture answer to (api, call name, parameters), parsed; none when there is none.
    using Fixture =
        std::function<std::optional<Json>(const std::string& api, const std::string& method, const Json& given)>;
    // Whether the state made this member (its data starts empty).
    using OwnMember = std::function<bool(const std::string& id)>;
    // Puts the member's addresses into an order confirmation's "receiveinfo", the one whose id is
    // `named` (the call's "addressid") first.
    using Addresses = std::function<void(const std::string& member, const std::string& named, Json& terms)>;
    // Writes a payment (cents below 0) or a refund into the member's money records.
    using Trade = std::function<void(const std::string& member, long long cents, const std::string& source,
                                     const std::string& title)>;

    Orders(Database& database, Rewards& rewards, Fixture fixture, OwnMember ownMember, Addresses addresses,
           Trade trade);

    // Makes the tables; false when the store refuses.
    bool createTables();

    // The answer of an order call the state keeps (or refuses); none leaves the call to the
    // fixtures (an order of the fixtures' own).
    std::optional<std::string> answer(const std::string& method, const Json& given);
    // The same for the older mall's orders (news API); none leaves the call to the others (a
    // gold exchange, an order of the fixtures').
    std::optional<std::string> answerOlder(const std::string& method, const Json& given);
    // Puts what the state keeps into the answers that show orders: the member's list, the
    // confirmation's offers, the payment kits' amounts. A scripted answer keeps its rows.
    void settle(const std::string& method, const Json& given, Json& reply, bool& changed, bool scripted);
    // The same for the older mall's lists and pay parameters (news API).
    void settleOlder(const std::string& method, const Json& given, Json& reply, bool& changed, bool scripted);
    // Refunds the paper has had time to pass (see kRefundSeconds): "退款中" orders become
    // "已退款", the money shows in the member's records, the gold and red packet come back.
    void completeRefunds();
    // Whether an order (`older`: of the older mall) is the member's: one the state keeps for it,
    // or, for a fixture member (`fixtureMember`), one the fixtures' order pages show.
    bool holds(bool older, const std::string& member, const std::string& number, bool fixtureMember);

private:
    Database& db_;
    Rewards& rewards_;
    Fixture fixture_;
    OwnMember own_;
    Addresses addresses_;
    Trade trade_;

    struct Kept {
        Json record;
        std::string member;
    };
    // The answer of a call done on an order: the fixture's words for it, else `fallback`.
    std::string doneReply(const std::string& api, const std::string& method, const Json& given, const char* fallback);
    std::optional<Kept> kept(const std::string& number);
    // The fixtures' order `record` kept from now on as the fixture member's own, so that what the
    // member does to it stays; none when the store refuses.
    std::optional<Kept> adopt(bool older, const std::string& member, Json record);
    // The fixtures' record of the order `number` (`older`: of the older mall), if they have it.
    std::optional<Json> fixtureOrder(bool older, const std::string& number);
    // The fixtures' own answer to a call on one of their orders, when it refuses.
    std::optional<std::string> fixtureRefusal(bool older, const std::string& method, const Json& given);
    // Whether the order `number` was deleted (it is gone for good).
    bool deleted(const std::string& number);
    // Keeps a deleted order's number as gone for good (a fixture order is not listed or read again).
    bool forget(const std::string& number, const std::string& member);
    // A page of the member's order list (`older`: the older mall's) with the orders kept for it:
    // first on the first page, and in place of the fixtures' rows of the same orders on every page.
    void listKept(bool older, const std::string& member, const Json& given, Json& reply, bool& changed);
    std::optional<Kept> keptOlder(const std::string& number);
    // An order kept in `table` (one of the two tables above, never a caller's text).
    std::optional<Kept> keptIn(const char* table, const std::string& number);
    // The confirmation's terms for this call: the fixture's, with this member's addresses and
    // the deductions it can still use on these goods.
    Json terms(const Json& given);
    void offer(const Json& given, Json& terms);
    // Whether an unpaid order holds a coupon or red packet.
    bool held(const std::string& member, const std::string& kind, const std::string& id);
    std::string create(const Json& given);
    // The answer to a call on an order, if it is the member's (an order of the fixtures the
    // fixture member changes is kept as its own from then on); otherwise the answer to give (an
    // unknown order), or none for an order of the fixtures' read as they have it.
    std::optional<std::string> act(const std::string& method, const Json& given);
    std::optional<std::string> actOn(const std::string& method, const Json& given);
    // Runs a call on the order `number`; a fixture order it took in and left as it was goes back
    // to the fixtures.
    std::optional<std::string> keepingFixtureOrdersDone(bool older, const std::string& number,
                                                        const std::function<std::optional<std::string>()>& call);
    std::string createOlder(const Json& given, const std::vector<OlderEntry>& entries);
    std::optional<std::string> actOlder(const std::string& method, const Json& given);
    std::optional<std::string> actOnOlder(const std::string& method, const Json& given);
};

}  // namespace nw::standin
