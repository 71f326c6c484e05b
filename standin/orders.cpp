#include "standin/orders.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/data/database.hpp"
#include "standin/fields.hpp"
#include "standin/fixtures.hpp"
#include "standin/rewards.hpp"
#include "standin/sequence.hpp"
#include "standin/state.hpp"

namespace nw::standin {

namespace {

// The server's words for an order it cannot take, and for one it does not know.
constexpr const char* kOrderInvalid = "订单信息有误";
constexpr const char* kOrderUnknown = "订单不存在";
// Orders are numbered "WM" + the day + the orders' sequence, from here.
constexpr long long kFirstOrder = 50001;
// The most of one goods an order takes.
constexpr long long kMostOfOne = 999;

// Which goods classes (the mall's "get.goods.list" by "classid") a coupon's category covers, by
// a word of its "productclass"; a category no word names covers nothing.
struct CouponCategory {
    const char* word;
    std::vector<long long> classes;
    bool everything = false;
};
const std::vector<CouponCategory>& couponCategories()
{
    static const std::vector<CouponCategory> categories = {
        {"全场通用", {}, true}, {"茶叶", {21, 22}}, {"茶饮", {21, 22}},     {"酒水饮料", {22}}, {"休闲零食", {23}},
        {"粮油", {24, 25, 42}}, {"个护清洁", {41}}, {"家居日用", {33, 41}}, {"数码", {31, 32}},
    };
    return categories;
}

// The goods of an order, priced.
struct Line {
    std::string id;
    std::string sku;
    long long quantity = 0;
    long long price = 0;  // cents, one piece with its option
    Json row;             // as the order's "ordergoods" shows it
};

bool plainId(const std::string& id)
{
    return !id.empty() && id.size() <= 12 && id.find_first_not_of("0123456789") == std::string::npos;
}

// The order states a list of "我的订单" holds, by the list's "orderstate" (0: every order).
bool listHolds(const std::string& orderstate, long long statusid)
{
    if (orderstate.empty() || orderstate == "0") return true;
    if (orderstate == "1") return statusid == 0;
    if (orderstate == "2") return statusid == 1;
    if (orderstate == "3") return statusid == 2 || statusid == 3;
    if (orderstate == "4") return statusid == 4;
    if (orderstate == "5") return statusid == -5 || statusid == -6;
    return false;
}

// The title of an order's first goods, as its money records name it.
std::string firstGoodsTitle(const Json& order)
{
    const auto goods = order.find("ordergoods");
    if (goods == order.end() || !goods->is_array() || goods->empty()) return {};
    return fieldText((*goods)[0], "goodstitle");
}

// The number an order call names.
std::string numberIn(const std::string& method, const Json& given)
{
    const bool bySid = method == "get.onlineshop.myorderdetail" || method == "set.onlineshop.orderrefund";
    const std::string first = fieldText(given, bySid ? "ordersid" : "orderid");
    return first.empty() ? fieldText(given, bySid ? "orderid" : "ordersid") : first;
}

std::string memberIn(const Json& given) { return callMember(given); }

bool named(const std::string& id) { return !id.empty() && id != "0"; }

}  // namespace

std::string productId(const Json& entry)
{
    return fieldText(entry, "productid").empty() ? fieldText(entry, "goodsid") : fieldText(entry, "productid");
}

bool shipsFree(const Json& goods) { return fieldInteger(goods, "isdelivery") == 1; }

std::string yuanText(long long cents)
{
    const bool negative = cents < 0;
    if (negative) cents = -cents;
    const long long whole = cents / 100, part = cents % 100;
    return std::string(negative ? "-" : "") + std::to_string(whole) + "." + (part < 10 ? "0" : "") +
           std::to_string(part);
}

Orders::Orders(Database& database, Rewards& rewards, Fixture fixture, OwnMember ownMember, Addresses addresses,
               Trade trade)
    : db_(database), rewards_(rewards), fixture_(std::move(fixture)), own_(std::move(ownMember)),
      addresses_(std::move(addresses)), trade_(std::move(trade))
{}

bool Orders::createTables()
{
    // What an order holds while unpaid ("held") and spent once paid ("spent", kept so that a
    // passed refund gives it back); "request" is what the order was made of, to know it again.
    return db_.executeUpdate(
        "CREATE TABLE IF NOT EXISTS holds (number TEXT PRIMARY KEY, member TEXT NOT NULL, request TEXT NOT NULL,"
        " coupon TEXT NOT NULL, redpacket TEXT NOT NULL, account TEXT NOT NULL, gold INTEGER NOT NULL,"
        " state TEXT NOT NULL)");
}

std::optional<Orders::Kept> Orders::kept(const std::string& number)
{
    if (number.empty()) return std::nullopt;
    auto rows = db_.executeQuery("SELECT member, record FROM orders WHERE number = ?", {number});
    if (rows.empty()) return std::nullopt;
    Json record = Json::parse(fieldText(rows.front(), "record"), nullptr, false);
    if (!record.is_object()) return std::nullopt;
    return Kept{std::move(record), fieldText(rows.front(), "member")};
}

bool Orders::held(const std::string& member, const std::string& kind, const std::string& id)
{
    const std::string sql = kind == "coupon"
                                ? "SELECT number FROM holds WHERE member = ? AND coupon = ? AND state = 'held'"
                                : "SELECT number FROM holds WHERE member = ? AND redpacket = ? AND state = 'held'";
    return !db_.executeQuery(sql, {member, id}).empty();
}

// ---- the confirmation's offers

namespace {

// The goods classes a goods id is listed in.
std::set<long long> classesOf(const Orders::Fixture& fixture, const std::string& id)
{
    std::set<long long> found;
    std::set<long long> asked;
    for (const auto& category : couponCategories()) {
        for (long long classid : category.classes) {
            if (!asked.insert(classid).second) continue;
            const auto list = fixture("mall", "get.goods.list", Json{{"classid", classid}});
            for (const auto& row : list ? list->value("data", Json::array()) : Json::array()) {
                if (fieldText(row, "goodsid") == id) found.insert(classid);
            }
        }
    }
    return found;
}

// Whether a coupon's category covers goods of these classes.
bool covers(const Json& coupon, const std::set<long long>& classes)
{
    const std::string category = fieldText(coupon, "productclass");
    for (const auto& known : couponCategories()) {
        if (category.find(known.word) == std::string::npos) continue;
        if (known.everything) return true;
        for (long long classid : known.classes) {
            if (classes.count(classid)) return true;
        }
    }
    return false;
}

}  // namespace

void Orders::offer(const Json& given, Json& terms)
{
    const std::string member = memberIn(given);
    if (member.empty() || !terms.is_object()) return;
    const bool own = own_(member);
    const std::string account = rewards_.memberAccount(member);
    terms["userglod"] = rewards_.spendable(account);
    if (auto home = rewards_.homeOf(member)) {
        const std::string family = "home/" + fieldText(*home, "home");
        terms["familyglod"] = fieldText(*home, "master") == member ? rewards_.spendable(family) : -1;
    } else if (own) {
        terms["familyglod"] = -1;
    }
    // The goods confirmed, by class: a coupon is offered for goods of its category.
    std::optional<std::set<long long>> classes;
    const Json products = Json::parse(fieldText(given, "products"), nullptr, false);
    if (products.is_array()) {
        classes.emplace();
        for (const auto& entry : products) classes->merge(classesOf(fixture_, productId(entry)));
    }
    // The fixtures' offers are the fixture member's; what an order used or holds is not offered.
    static const std::tuple<const char*, const char*, const char*> kOffers[] = {{"coupon", "coupondata", "ucid"},
                                                                                {"redpacket", "packagedata", "myrpid"}};
    for (const auto& [kind, field, idField] : kOffers) {
        Json offers = Json::array();
        Json candidates = rewards_.heldCoupons(member, kind, true);
        if (!own) {
            for (const auto& fixed : terms.value(field, Json::array())) {
                if (!rewards_.used(member, kind, fieldText(fixed, idField))) candidates.push_back(fixed);
            }
        }
        for (auto& candidate : candidates) {
            if (held(member, kind, fieldText(candidate, idField))) continue;
            if (std::string(kind) == "coupon" && classes && !covers(candidate, *classes)) continue;
            candidate.erase("state");
            candidate.erase("stateinfo");
            offers.push_back(std::move(candidate));
        }
        terms[field] = std::move(offers);
    }
}

Json Orders::terms(const Json& given)
{
    auto sure = fixture_("mall", "get.onlineshop.ordersure", given);
    Json terms = sure && firstRecord(*sure) ? *firstRecord(*sure) : Json::object();
    offer(given, terms);
    addresses_(memberIn(given), terms);
    return terms;
}

// ---- a new order

std::string Orders::create(const Json& given)
{
    const auto refuse = [](const std::string& message) { return stateReply(0, message).dump(); };
    const std::string member = memberIn(given);
    if (member.empty()) return refuse(kOrderInvalid);
    const Json products = Json::parse(fieldText(given, "products"), nullptr, false);
    if (!products.is_array() || products.empty()) return refuse(kOrderInvalid);

    // The goods, priced from the stand-in's own goods pages (never from what the client sent).
    std::vector<Line> lines;
    long long goodsCents = 0;
    bool freeShipping = true;
    for (const auto& entry : products) {
        if (!entry.is_object()) return refuse(kOrderInvalid);
        Line line;
        line.id = productId(entry);
        line.sku = fieldText(entry, "skuid");
        line.quantity = fieldInteger(entry, fieldText(entry, "quetity").empty() ? "quantity" : "quetity");
        if (!plainId(line.id) || line.quantity <= 0 || line.quantity > kMostOfOne) return refuse(kOrderInvalid);
        auto detail = fixture_("mall", "get.goods.detial", Json{{"goodsid", line.id}});
        const Json* record = detail ? firstRecord(*detail) : nullptr;
        if (!record || fieldText(*record, "goodsid") != line.id) return refuse(kOrderInvalid);
        long long price = fieldCents(*record, "groupprice").value_or(0);
        // The chosen option ("skuid": its values' ids joined by "-", as "12-40"; a web page may
        // name fewer): its values' names for "规格：", and the price the whole choice adds to the
        // goods' own. An order made without one (the group-buy pages send "0") is priced as the goods.
        for (const auto& offered : record->value("hideattr", Json::array())) {
            if (!line.sku.empty() && fieldText(offered, "sgaids") == line.sku)
                price += fieldCents(offered, "price").value_or(0);
        }
        std::string option;
        for (std::size_t at = 0; !line.sku.empty() && at <= line.sku.size();) {
            const std::size_t dash = std::min(line.sku.find('-', at), line.sku.size());
            const std::string pvid = line.sku.substr(at, dash - at);
            for (const auto& attribute : record->value("attrs", Json::array())) {
                if (!attribute.is_object()) continue;
                for (const auto& value : attribute.value("pvs", Json::array())) {
                    if (fieldText(value, "pvid") == pvid)
                        option += (option.empty() ? "" : " ") + fieldText(value, "name");
                }
            }
            at = dash + 1;
        }
        if (price <= 0) return refuse(kOrderInvalid);
        line.price = price;
        goodsCents += price * line.quantity;
        if (!shipsFree(*record)) freeShipping = false;
        const std::string pictures = fieldText(*record, "detailimgs");
        line.row = {{"goodsid", std::stoll(line.id)},
                    {"goodstitle", fieldText(*record, "name")},
                    {"goodsimg", pictures.substr(0, pictures.find(','))},
                    {"buyattrs", option},
                    {"buynumber", line.quantity},
                    {"goodsprices", yuanText(price)},
                    {"isfailure", 0},
                    {"isdownprice", 0},
                    {"goodsurl", "{{base}}/web/mall/goods/" + line.id + ".html"},
                    {"usermessage", fieldText(entry, "remark")}};
        lines.push_back(std::move(line));
    }

    const std::string ucid = fieldText(given, "ucid"), myrpid = fieldText(given, "myrpid");
    const std::string addressid = fieldText(given, "addressid");
    const long long goldUsed = fieldInteger(given, "useglod");
    const bool familyGold = fieldText(given, "goldtype") == "2";
    if (goldUsed < 0 || fieldText(given, "useglod").find_first_not_of("0123456789") != std::string::npos)
        return refuse(kOrderInvalid);

    // What the order is made of: the same again while the first is unpaid is that order.
    std::string request;
    for (const auto& line : lines) request += line.id + ":" + line.sku + ":" + std::to_string(line.quantity) + ";";
    request += "|" + addressid + "|" + (named(ucid) ? ucid : "") + "|" + (named(myrpid) ? myrpid : "") + "|" +
               std::to_string(goldUsed) + "|" + (goldUsed > 0 && familyGold ? "2" : "1");
    const auto created = [&](const std::string& number, long long due) {
        auto fixed = fixture_("mall", "set.onlineshop.createorder", given);
        const Json* first = fixed ? firstRecord(*fixed) : nullptr;
        const std::string message = first && accepted(*fixed) ? fieldText(*first, "msg") : std::string("下单成功");
        return recordReply(Json{{"state", 1}, {"msg", message}, {"orderid", number}, {"OrderPayPrice", due / 100.0}})
            .dump();
    };
    for (const auto& row : db_.executeQuery("SELECT holds.number AS number FROM holds JOIN orders ON orders.number = "
                                            "holds.number WHERE holds.member = ?"
                                            " AND holds.request = ? AND holds.state = 'held' ORDER BY orders.id DESC",
                                            {member, request})) {
        auto again = kept(fieldText(row, "number"));
        if (again && fieldInteger(again->record, "statusid") == 0)
            return created(fieldText(row, "number"), fieldCents(again->record, "price").value_or(0));
    }

    // Shipping, the address and the deductions as the confirmation offers them to this member.
    const Json offered = terms(given);
    const long long freight = freeShipping ? 0 : fieldCents(offered, "orderfreight").value_or(0);
    Json address = Json::object();
    for (const auto& one : offered.value("receiveinfo", Json::array())) {
        if (fieldText(one, "addressid") == addressid) address = one;
    }
    if (named(addressid) && address.empty()) return refuse(kOrderInvalid);
    long long coupon = 0, redPacket = 0, gold = 0;
    if (named(ucid)) {
        std::optional<Json> chosen;
        for (const auto& one : offered.value("coupondata", Json::array())) {
            if (fieldText(one, "ucid") == ucid) chosen = one;
        }
        if (!chosen) return refuse("该优惠券不可用");
        // Its limit counts the goods of its category.
        long long covered = 0;
        for (const auto& line : lines) {
            if (covers(*chosen, classesOf(fixture_, line.id))) covered += line.price * line.quantity;
        }
        coupon = fieldCents(*chosen, "couponprices").value_or(0);
        if (coupon <= 0 || covered < fieldCents(*chosen, "uselimit").value_or(0)) return refuse("该优惠券不可用");
    }
    if (named(myrpid)) {
        for (const auto& one : offered.value("packagedata", Json::array())) {
            if (fieldText(one, "myrpid") == myrpid) redPacket = fieldCents(one, "rpmoney").value_or(0);
        }
        if (redPacket <= 0) return refuse("该红包不可用");
    }
    std::string account = rewards_.memberAccount(member);
    if (goldUsed > 0) {
        if (familyGold) {
            const auto family = rewards_.familyAccount(member);
            if (!family || fieldInteger(offered, "familyglod") < 0) return refuse("金币不足");
            account = *family;
        }
        if (goldUsed > leadingNumber(offered, familyGold ? "familyglod" : "userglod")) return refuse("金币不足");
        gold = goldUsed * 100 / std::max(1LL, fieldInteger(offered, "moneytoglod"));
    }
    const long long due = std::max(0LL, goodsCents + freight - coupon - redPacket - gold);

    const auto sequence = nextInSequence(db_, "orders", kFirstOrder, "orders");
    if (!sequence) return refuse(kOrderInvalid);
    const std::string now = StandinClock::timeNow();
    std::string day = now.substr(0, 10);
    day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
    const std::string number = "WM" + day + std::to_string(*sequence);
    Json goods = Json::array();
    long long count = 0;
    for (const auto& line : lines) {
        goods.push_back(line.row);
        count += line.quantity;
    }
    const Json record{{"ordersid", number},
                      {"userid", member},
                      {"statusid", 0},
                      {"statusinfo", "待付款"},
                      {"statusname", "待付款"},
                      {"price", yuanText(due)},
                      {"orderoriginprice", yuanText(goodsCents)},
                      {"freightprice", yuanText(freight)},
                      {"paymentcouponsprice", yuanText(coupon)},
                      {"paymentredpacketprice", yuanText(redPacket)},
                      {"paymentuserglod", yuanText(gold)},
                      {"number", count},
                      {"receivename", fieldText(address, "receivename")},
                      {"receivemobile", fieldText(address, "mobilephone")},
                      {"receiveaddress", fieldText(address, "province") + fieldText(address, "city") +
                                             fieldText(address, "county") + fieldText(address, "address")},
                      {"receiveinfo", ""},
                      {"paycode", ""},
                      {"orderstime", now},
                      {"paymenttime", ""},
                      {"refundtime", ""},
                      {"otherinfo", "客服电话（9:00-21:00）"},
                      {"servertel", "0571-85100000"},
                      {"paymentnote", ""},
                      {"remark", ""},
                      {"ordergoods", goods},
                      {"sendinfo", ""},
                      {"sendlasttime", ""}};
    // A number is given once: the insert fails rather than replace anything.
    db_.beginTransaction();
    const bool stored =
        db_.executeUpdate("INSERT INTO orders (number, member, record) VALUES (?, ?, ?)",
                          {number, member, record.dump()}) &&
        db_.executeUpdate(
            "INSERT INTO holds (number, member, request, coupon, redpacket, account, gold,"
            " state) VALUES (?, ?, ?, ?, ?, ?, ?, 'held')",
            {number, member, request, named(ucid) ? ucid : "", named(myrpid) ? myrpid : "", account, goldUsed});
    if (!stored) {
        db_.rollback();
        return refuse(kOrderInvalid);
    }
    db_.commit();
    return created(number, due);
}

// ---- calls on an order

std::optional<std::string> Orders::act(const std::string& method, const Json& given)
{
    const std::string member = memberIn(given);
    const std::string number = numberIn(method, given);
    const auto order = kept(number);
    const bool detail = method == "get.onlineshop.myorderdetail";
    const std::string unknown = detail ? recordsReply(Json::array()).dump() : stateReply(0, kOrderUnknown).dump();
    if (!order) {
        // An order of the fixtures' is the fixture member's: answered as the fixtures say.
        if (member.empty() || own_(member) || number.empty()) return unknown;
        auto fixed = fixture_("mall", "get.onlineshop.myorderdetail", Json{{"ordersid", number}});
        const Json* first = fixed ? firstRecord(*fixed) : nullptr;
        if (first && fieldText(*first, "ordersid") == number) return std::nullopt;
        return unknown;
    }
    if (order->member != member) return unknown;
    if (detail) return recordReply(order->record).dump();

    Json record = order->record;
    const long long status = fieldInteger(record, "statusid");
    // The answer of a call done: the fixture's words for it.
    const auto done = [&](const char* fallback) {
        auto fixed = fixture_("mall", method, given);
        const Json* first = fixed ? firstRecord(*fixed) : nullptr;
        const std::string message = first && accepted(*fixed) ? fieldText(*first, "msg") : std::string(fallback);
        return stateReply(1, message).dump();
    };
    // Each write changes the order only from the state its check saw.
    const auto move = [&](long long from) {
        return db_.executeUpdate("UPDATE orders SET record = ? WHERE number = ? AND member = ? AND"
                                 " json_extract(record, '$.statusid') = ?",
                                 {record.dump(), number, member, from}) &&
               db_.changes() == 1;
    };
    if (method == "get.onlineshop.orderpay") {
        if (status != 0) return stateReply(-1, "订单已支付").dump();
        const auto paid = fieldCents(given, "payfee");
        if (!paid || *paid != fieldCents(record, "price").value_or(0))
            return stateReply(-1, "支付金额与订单不符").dump();
        record["statusid"] = 1;
        record["statusinfo"] = record["statusname"] = "待发货";
        record["paycode"] = fieldText(given, "paycode");
        record["paymenttime"] = StandinClock::timeNow();
        auto hold = db_.executeQuery(
            "SELECT coupon, redpacket, account, gold FROM holds WHERE number = ? AND state = 'held'", {number});
        db_.beginTransaction();
        bool paidOut = move(0);
        if (paidOut && !hold.empty()) {
            const Json& h = hold.front();
            if (const long long gold = fieldInteger(h, "gold"); gold > 0)
                paidOut = rewards_.changeGold(member, fieldText(h, "account"), -gold, "商城抵扣");
            if (paidOut && !fieldText(h, "coupon").empty())
                rewards_.markUsed(member, "coupon", fieldText(h, "coupon"), true);
            if (paidOut && !fieldText(h, "redpacket").empty())
                rewards_.markUsed(member, "redpacket", fieldText(h, "redpacket"), true);
            paidOut = paidOut && db_.executeUpdate("UPDATE holds SET state = 'spent' WHERE number = ?", {number});
        }
        if (!paidOut) {
            db_.rollback();
            return stateReply(-1, "金币不足").dump();
        }
        trade_(member, -fieldCents(record, "price").value_or(0), "商城消费", firstGoodsTitle(record));
        db_.commit();
        return done("支付成功");
    }
    if (method == "set.onlineshop.ordercancel") {
        if (status != 0) return stateReply(-1, "该订单不能取消").dump();
        record["statusid"] = -1;
        record["statusinfo"] = record["statusname"] = "已取消";
        db_.beginTransaction();
        if (!move(0)) {
            db_.rollback();
            return stateReply(-1, "该订单不能取消").dump();
        }
        // What it held is free again.
        db_.executeUpdate("DELETE FROM holds WHERE number = ?", {number});
        db_.commit();
        return done("订单已取消");
    }
    if (method == "set.onlineshop.confirmorder") {
        if (status != 2 && status != 3) return stateReply(-1, "该订单不能确认收货").dump();
        record["statusid"] = 4;
        record["statusinfo"] = record["statusname"] = "待评价";
        if (!move(status)) return stateReply(-1, "该订单不能确认收货").dump();
        return done("确认收货成功");
    }
    if (method == "set.onlineshop.orderrefund") {
        if (status < 1 || status > 4) return stateReply(-1, "该订单不能申请退款").dump();
        record["statusid"] = -5;
        record["statusinfo"] = record["statusname"] = "退款中";
        record["refundtime"] = StandinClock::timeNow();
        record["refundat"] = StandinClock::now();
        if (!move(status)) return stateReply(-1, "该订单不能申请退款").dump();
        return done("退款申请已提交");
    }
    if (method == "set.onlineshop.orderdelete") {
        db_.beginTransaction();
        db_.executeUpdate("DELETE FROM orders WHERE number = ? AND member = ?", {number, member});
        const bool gone = db_.changes() == 1;
        // An unpaid order deleted holds nothing any more.
        db_.executeUpdate("DELETE FROM holds WHERE number = ? AND state = 'held'", {number});
        db_.commit();
        return gone ? done("订单已删除") : unknown;
    }
    return std::nullopt;
}

std::optional<std::string> Orders::answer(const std::string& method, const Json& given)
{
    if (method == "set.onlineshop.createorder") return create(given);
    static const char* const kActions[] = {"get.onlineshop.myorderdetail", "get.onlineshop.orderpay",
                                           "set.onlineshop.ordercancel",   "set.onlineshop.confirmorder",
                                           "set.onlineshop.orderrefund",   "set.onlineshop.orderdelete"};
    if (std::find(std::begin(kActions), std::end(kActions), method) != std::end(kActions)) return act(method, given);
    return std::nullopt;
}

void Orders::settle(const std::string& method, const Json& given, Json& reply, bool& changed, bool scripted)
{
    if (scripted || !reply.is_object()) return;
    const std::string member = memberIn(given);
    if (method == "get.onlineshop.ordersure") {
        if (Json* first = firstRecord(reply)) {
            offer(given, *first);
            changed = true;
        }
        return;
    }
    // The payment kits' parameters ask for the order's own amount.
    if (method == "get.onlineshop.alipayurl" || method == "get.onlineshop.wxpayurl") {
        const std::string number = fieldText(given, "ordersid");
        auto order = kept(number);
        Json* first = firstRecord(reply);
        // A number the stand-in never gave is the fixture member's order of the fixtures, or none.
        const auto fixed = order || member.empty() || own_(member)
                               ? std::nullopt
                               : fixture_("mall", "get.onlineshop.myorderdetail", Json{{"ordersid", number}});
        const Json* known = fixed ? firstRecord(*fixed) : nullptr;
        if (!order && (!known || number.empty() || fieldText(*known, "ordersid") != number)) {
            reply = stateReply(0, kOrderUnknown);
            changed = true;
            return;
        }
        if (!order || !first || !first->contains("total_fee")) return;
        // Another's order is not one to pay.
        if (order->member != member) {
            reply = stateReply(0, kOrderUnknown);
            changed = true;
            return;
        }
        (*first)["total_fee"] = order->record["price"];
        changed = true;
        return;
    }
    if (method != "get.onlineshop.myorderlist" || member.empty() || !reply.contains("data") ||
        !reply["data"].is_array())
        return;
    for (const char* name : {"pageIndex", "pageindex", "PageIndex"}) {
        if (given.contains(name) && fieldInteger(given, name) > 1) return;
    }
    const std::string orderstate = fieldText(given, "orderstate");
    Json rows = Json::array();
    // Newest made first (the orders' ids follow their making), before the paper's older rows.
    for (const auto& row : db_.executeQuery("SELECT record FROM orders WHERE member = ? ORDER BY id DESC", {member})) {
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (record.is_object() && listHolds(orderstate, fieldInteger(record, "statusid"))) rows.push_back(record);
    }
    if (rows.empty()) return;
    const long long added = static_cast<long long>(rows.size());
    for (auto& record : reply["data"]) rows.push_back(std::move(record));
    reply["data"] = std::move(rows);
    if (reply.contains("total")) reply["total"] = fieldInteger(reply, "total") + added;
    changed = true;
}

void Orders::completeRefunds()
{
    const auto rows =
        db_.executeQuery("SELECT number, member, record FROM orders WHERE json_extract(record, '$.statusid') = -5 AND"
                         " json_extract(record, '$.refundat') <= ?",
                         {StandinClock::now() - kRefundSeconds});
    for (const auto& row : rows) {
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (!record.is_object()) continue;
        const std::string number = fieldText(row, "number"), member = fieldText(row, "member");
        record["statusid"] = -6;
        record["statusinfo"] = record["statusname"] = "已退款";
        db_.beginTransaction();
        db_.executeUpdate("UPDATE orders SET record = ? WHERE number = ? AND json_extract(record, '$.statusid') = -5",
                          {record.dump(), number});
        if (db_.changes() != 1) {
            db_.rollback();
            continue;
        }
        trade_(member, fieldCents(record, "price").value_or(0), "商城退款", firstGoodsTitle(record));
        // The gold and the red packet it spent come back; the coupon stays used.
        for (const auto& spent : db_.executeQuery(
                 "SELECT redpacket, account, gold FROM holds WHERE number = ? AND state = 'spent'", {number})) {
            if (const long long gold = fieldInteger(spent, "gold"); gold > 0)
                rewards_.changeGold(member, fieldText(spent, "account"), gold, "商城退款");
            if (!fieldText(spent, "redpacket").empty())
                rewards_.markUsed(member, "redpacket", fieldText(spent, "redpacket"), false);
        }
        db_.executeUpdate("UPDATE holds SET state = 'returned' WHERE number = ?", {number});
        db_.commit();
    }
}

}  // namespace nw::standin
