#include "standin/orders.hpp"

#include <algorithm>
#include <map>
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
// How many pages of a fixtures' order list are read at most when looking through all of them.
constexpr long long kMaxFixturePages = 20;
// The most of one goods an order takes.
constexpr long long kMostOfOne = 999;
// Older orders are numbered "TG" + the day + the orders' sequence.
constexpr const char* kOlderPrefix = "TG";
// A paid older order's consumption code: "6188" and the codes' sequence in two groups of four
// ("6188 5000 0001"), from above the fixtures' codes; good for this many days.
constexpr long long kFirstConsumeCode = 50000001;
constexpr long long kConsumeDays = 30;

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

// Whether an order is closed, so that its member may delete it: received or done (4, 5),
// cancelled (-1, -2) or refunded (the mall's -6, the older mall's -4). The states the lists
// offer no delete for (unpaid, paid, on its way, a refund pending) are not.
bool closed(long long status)
{
    return status == 4 || status == 5 || status == -1 || status == -2 || status == -4 || status == -6;
}

// An option choice ("skuid": the ids of its values joined by "-") as one text whatever the order
// of its parts ("40-13" is "13-40"); none when a part is no id.
std::optional<std::string> optionKey(const std::string& sku)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= sku.size();) {
        const std::size_t dash = std::min(sku.find('-', at), sku.size());
        std::string part = sku.substr(at, dash - at);
        if (!plainId(part)) return std::nullopt;
        parts.push_back(std::move(part));
        at = dash + 1;
    }
    std::sort(parts.begin(), parts.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string key;
    for (const auto& part : parts) key += (key.empty() ? "" : "-") + part;
    return key;
}

// Today as an order number writes it: "20261216".
std::string numberDay()
{
    std::string day = StandinClock::timeNow().substr(0, 10);
    day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
    return day;
}

bool named(const std::string& id) { return !id.empty() && id != "0"; }

std::string consumeCode(long long number)
{
    // Past eight digits the first group grows rather than a code come round again.
    std::string digits = std::to_string(number);
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    return "6188 " + digits.substr(0, digits.size() - 4) + " " + digits.substr(digits.size() - 4);
}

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

std::optional<std::vector<OlderEntry>> olderProducts(const std::string& products)
{
    std::vector<OlderEntry> found;
    if (products.empty() || products.front() != '[' || products.back() != ']') return std::nullopt;
    for (std::size_t open = products.find('{'); open != std::string::npos; open = products.find('{', open + 1)) {
        if (found.size() == kMostEntries) return std::nullopt;
        const auto close = products.find('}', open);
        if (close == std::string::npos) return std::nullopt;
        const std::string entry = products.substr(open, close - open);
        const auto value = [&entry](const std::string& key) -> std::optional<std::string> {
            const std::string marker = "'" + key + "':'";
            const auto at = entry.find(marker);
            if (at == std::string::npos) return std::nullopt;
            const auto start = at + marker.size();
            const auto end = entry.find('\'', start);
            if (end == std::string::npos) return std::string();
            return entry.substr(start, end - start);
        };
        OlderEntry one;
        one.id = value("productid").value_or("");
        if (!plainId(one.id)) return std::nullopt;
        one.sku = value("skuid").value_or("");
        if (const auto given = value("quetity")) {
            one.quantity = fieldInteger(Json{{"n", *given}}, "n");
            if (one.quantity < 1 || one.quantity > kMostOfOne) return std::nullopt;
        }
        found.push_back(std::move(one));
    }
    if (found.empty()) return std::nullopt;
    return found;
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
               " state TEXT NOT NULL)") &&
           // The older mall's orders, apart from the mall's (whose lists they are not in).
           db_.executeUpdate("CREATE TABLE IF NOT EXISTS olderorders (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " number TEXT NOT NULL UNIQUE, member TEXT NOT NULL, record TEXT NOT NULL)") &&
           // Orders deleted, of either mall: gone for good, the fixtures' among them.
           db_.executeUpdate(
               "CREATE TABLE IF NOT EXISTS deletedorders (number TEXT PRIMARY KEY, member TEXT NOT NULL)");
}

std::string Orders::doneReply(const std::string& api, const std::string& method, const Json& given,
                              const char* fallback)
{
    auto fixed = fixture_(api, method, given);
    const Json* first = fixed ? firstRecord(*fixed) : nullptr;
    const std::string message = first && accepted(*fixed) ? fieldText(*first, "msg") : std::string(fallback);
    return stateReply(1, message).dump();
}

bool Orders::holds(bool older, const std::string& member, const std::string& number, bool fixtureMember)
{
    if (const auto order = older ? keptOlder(number) : kept(number)) return order->member == member;
    return fixtureMember && !deleted(number) && fixtureOrder(older, number).has_value();
}

bool Orders::deleted(const std::string& number)
{
    return !db_.executeQuery("SELECT number FROM deletedorders WHERE number = ?", {number}).empty();
}

std::optional<Json> Orders::fixtureOrder(bool older, const std::string& number)
{
    if (number.empty()) return std::nullopt;
    const auto fixed = older ? fixture_("news", "get.order.detial", Json{{"orderid", number}})
                             : fixture_("mall", "get.onlineshop.myorderdetail", Json{{"ordersid", number}});
    const Json* first = fixed ? firstRecord(*fixed) : nullptr;
    if (!first || !first->is_object() || fieldText(*first, older ? "orderid" : "ordersid") != number)
        return std::nullopt;
    return *first;
}

std::optional<std::string> Orders::fixtureRefusal(bool older, const std::string& method, const Json& given)
{
    auto fixed = fixture_(older ? "news" : "mall", method, given);
    const Json* first = fixed ? firstRecord(*fixed) : nullptr;
    if (!first || fieldInteger(*first, "state") == 1) return std::nullopt;
    return fixed->dump();
}

std::optional<Orders::Kept> Orders::adopt(bool older, const std::string& member, Json record)
{
    const std::string number = fieldText(record, older ? "orderid" : "ordersid");
    record["userid"] = member;
    // Kept in the table of made orders, whose ids the order numbers must not follow.
    startSequence(db_, "orders", kFirstOrder, "orders");
    if (!db_.executeUpdate(older ? "INSERT OR IGNORE INTO olderorders (number, member, record) VALUES (?, ?, ?)"
                                 : "INSERT OR IGNORE INTO orders (number, member, record) VALUES (?, ?, ?)",
                           {number, member, record.dump()}))
        return std::nullopt;
    auto order = older ? keptOlder(number) : kept(number);
    if (!order || order->member != member) return std::nullopt;
    return order;
}

bool Orders::forget(const std::string& number, const std::string& member)
{
    return db_.executeUpdate("INSERT OR IGNORE INTO deletedorders (number, member) VALUES (?, ?)", {number, member});
}

std::optional<Orders::Kept> Orders::kept(const std::string& number) { return keptIn("orders", number); }

std::optional<Orders::Kept> Orders::keptOlder(const std::string& number) { return keptIn("olderorders", number); }

std::optional<Orders::Kept> Orders::keptIn(const char* table, const std::string& number)
{
    if (number.empty()) return std::nullopt;
    auto rows = db_.executeQuery(std::string("SELECT member, record FROM ") + table + " WHERE number = ?", {number});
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

// The goods classes each goods id is listed in, read once for a call.
using GoodsClasses = std::map<std::string, std::set<long long>>;
GoodsClasses goodsClasses(const Orders::Fixture& fixture)
{
    GoodsClasses found;
    std::set<long long> asked;
    for (const auto& category : couponCategories()) {
        for (long long classid : category.classes) {
            if (!asked.insert(classid).second) continue;
            const auto list = fixture("mall", "get.goods.list", Json{{"classid", classid}});
            for (const auto& row : list ? list->value("data", Json::array()) : Json::array())
                found[fieldText(row, "goodsid")].insert(classid);
        }
    }
    return found;
}

std::set<long long> classesOf(const GoodsClasses& classes, const std::string& id)
{
    const auto it = classes.find(id);
    return it == classes.end() ? std::set<long long>() : it->second;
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
    const std::string member = callMember(given);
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
        const GoodsClasses listed = goodsClasses(fixture_);
        for (const auto& entry : products) classes->merge(classesOf(listed, productId(entry)));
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
    addresses_(callMember(given), fieldText(given, "addressid"), terms);
    return terms;
}

// ---- a new order

std::string Orders::create(const Json& given)
{
    const auto refuse = [](const std::string& message) { return stateReply(0, message).dump(); };
    const std::string member = callMember(given);
    if (member.empty()) return refuse(kOrderInvalid);
    const Json products = Json::parse(fieldText(given, "products"), nullptr, false);
    if (!products.is_array() || products.empty() || products.size() > kMostEntries) return refuse(kOrderInvalid);

    // The goods, priced from the stand-in's own goods pages (never from what the client sent),
    // each page read once. Lines of the same goods and option are one line.
    std::map<std::string, std::optional<Json>> pages;
    std::vector<Line> lines;
    for (const auto& entry : products) {
        if (!entry.is_object()) return refuse(kOrderInvalid);
        const std::string id = productId(entry);
        const long long quantity = fieldInteger(entry, fieldText(entry, "quetity").empty() ? "quantity" : "quetity");
        if (!plainId(id) || quantity <= 0 || quantity > kMostOfOne) return refuse(kOrderInvalid);
        auto page = pages.find(id);
        if (page == pages.end()) {
            auto detail = fixture_("mall", "get.goods.detial", Json{{"goodsid", id}});
            const Json* record = detail ? firstRecord(*detail) : nullptr;
            std::optional<Json> found;
            if (record && fieldText(*record, "goodsid") == id) found = *record;
            page = pages.emplace(id, std::move(found)).first;
        }
        if (!page->second) return refuse(kOrderInvalid);
        const Json& record = *page->second;
        // The chosen option ("skuid": its values' ids joined by "-", in any order) is one the goods
        // offer ("hideattr"), or none for goods that offer none (the group-buy pages send "0").
        const std::string sku = fieldText(entry, "skuid");
        const Json offers = record.value("hideattr", Json::array());
        const Json* chosen = nullptr;
        const auto key = optionKey(sku);
        for (const auto& offered : offers) {
            if (key && !offered.is_null() && optionKey(fieldText(offered, "sgaids")) == key) chosen = &offered;
        }
        if (offers.empty() ? !(sku.empty() || sku == "0") : chosen == nullptr) return refuse(kOrderInvalid);
        const std::string optionId = chosen ? *key : std::string();
        auto same = std::find_if(lines.begin(), lines.end(),
                                 [&](const Line& line) { return line.id == id && line.sku == optionId; });
        if (same != lines.end()) {
            same->quantity += quantity;
            if (same->quantity > kMostOfOne) return refuse(kOrderInvalid);
            continue;
        }
        Line line;
        line.id = id;
        line.sku = optionId;
        line.quantity = quantity;
        // The price the whole choice adds to the goods' own, and its values' names for "规格：".
        long long price = fieldCents(record, "groupprice").value_or(0);
        if (chosen) price += fieldCents(*chosen, "price").value_or(0);
        std::string option;
        for (std::size_t at = 0; !optionId.empty() && at <= optionId.size();) {
            const std::size_t dash = std::min(optionId.find('-', at), optionId.size());
            const std::string pvid = optionId.substr(at, dash - at);
            for (const auto& attribute : record.value("attrs", Json::array())) {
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
        const std::string pictures = fieldText(record, "detailimgs");
        line.row = {{"goodsid", std::stoll(id)},
                    {"goodstitle", fieldText(record, "name")},
                    {"goodsimg", pictures.substr(0, pictures.find(','))},
                    {"buyattrs", option},
                    {"buynumber", 0},
                    {"goodsprices", yuanText(price)},
                    {"isfailure", 0},
                    {"isdownprice", 0},
                    {"goodsurl", "{{base}}/web/mall/goods/" + id + ".html"},
                    {"usermessage", fieldText(entry, "remark")}};
        lines.push_back(std::move(line));
    }
    long long goodsCents = 0;
    bool freeShipping = true;
    for (auto& line : lines) {
        line.row["buynumber"] = line.quantity;
        goodsCents += line.price * line.quantity;
        if (!shipsFree(*pages[line.id])) freeShipping = false;
    }

    const std::string ucid = fieldText(given, "ucid"), myrpid = fieldText(given, "myrpid");
    const std::string addressid = fieldText(given, "addressid");
    // Gold "暂不使用" (goldtype "0") uses none, whatever "useglod" still says.
    const std::string goldType = fieldText(given, "goldtype");
    const bool noGold = goldType == "0";
    long long goldUsed = noGold ? 0 : fieldInteger(given, "useglod");
    const bool familyGold = goldType == "2";
    if (!noGold && (goldUsed < 0 || fieldText(given, "useglod").find_first_not_of("0123456789") != std::string::npos))
        return refuse(kOrderInvalid);

    // What the order is made of, field by field: the same again while the first is unpaid is that
    // order.
    Json made = Json::array();
    for (const auto& line : lines) made.push_back(Json::array({line.id, line.sku, line.quantity}));
    Json fields{{"goods", made}, {"address", addressid}, {"gold", goldUsed}, {"family", goldUsed > 0 && familyGold}};
    fields["coupon"] = named(ucid) ? ucid : "";
    fields["redpacket"] = named(myrpid) ? myrpid : "";
    const std::string request = fields.dump();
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
        const GoodsClasses listed = goodsClasses(fixture_);
        for (const auto& line : lines) {
            if (covers(*chosen, classesOf(listed, line.id))) covered += line.price * line.quantity;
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
    // Each deduction takes at most what is left of the price: a coupon and a red packet count up
    // to it, and the gold held and spent is only what pays the rest.
    long long left = goodsCents + freight;
    coupon = std::min(coupon, left);
    left -= coupon;
    redPacket = std::min(redPacket, left);
    left -= redPacket;
    std::string account = rewards_.memberAccount(member);
    if (goldUsed > 0) {
        if (familyGold) {
            const auto family = rewards_.familyAccount(member);
            if (!family || fieldInteger(offered, "familyglod") < 0) return refuse("金币不足");
            account = *family;
        }
        if (goldUsed > leadingNumber(offered, familyGold ? "familyglod" : "userglod")) return refuse("金币不足");
        const long long rate = std::max(1LL, fieldInteger(offered, "moneytoglod"));
        // The gold that pays what is left, at most: rounded up to whole gold.
        goldUsed = std::min(goldUsed, (left * rate + 99) / 100);
        gold = std::min(left, goldUsed * 100 / rate);
    }
    const long long due = left - gold;

    const auto sequence = nextInSequence(db_, "orders", kFirstOrder, "orders");
    if (!sequence) return refuse(kOrderInvalid);
    const std::string now = StandinClock::timeNow();
    const std::string number = "WM" + numberDay() + std::to_string(*sequence);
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
            {number, member, request, named(ucid) ? ucid : "", redPacket > 0 ? myrpid : "", account, goldUsed});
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
    return keepingFixtureOrdersDone(false, numberIn(method, given), [&] { return actOn(method, given); });
}

std::optional<std::string> Orders::keepingFixtureOrdersDone(bool older, const std::string& number,
                                                            const std::function<std::optional<std::string>()>& call)
{
    const bool keptBefore = (older ? keptOlder(number) : kept(number)).has_value();
    auto answer = call();
    if (keptBefore) return answer;
    // A fixture order taken in for a call that did nothing to it is the fixtures' again.
    const Json reply = answer ? Json::parse(*answer, nullptr, false) : Json();
    const Json* first = firstRecord(reply);
    if (!first || fieldInteger(*first, "state") != 1)
        db_.executeUpdate(older ? "DELETE FROM olderorders WHERE number = ?" : "DELETE FROM orders WHERE number = ?",
                          {number});
    return answer;
}

std::optional<std::string> Orders::actOn(const std::string& method, const Json& given)
{
    const std::string member = callMember(given);
    const std::string number = numberIn(method, given);
    auto order = kept(number);
    const bool detail = method == "get.onlineshop.myorderdetail";
    const std::string unknown = detail ? recordsReply(Json::array()).dump() : stateReply(0, kOrderUnknown).dump();
    if (order && order->member != member) return unknown;
    // An order of the fixtures' is the fixture member's: read as the fixtures say, and kept as its
    // own once it acts on it.
    const auto fixed = order && detail ? std::nullopt : fixtureOrder(false, number);
    if (!order) {
        if (member.empty() || own_(member) || !fixed || deleted(number)) return unknown;
        if (detail) return std::nullopt;
    }
    if (detail) return recordReply(order->record).dump();
    // What the paper refuses for an order of its own stands (a payment it has not confirmed).
    if (fixed) {
        if (auto refused = fixtureRefusal(false, method, given)) return refused;
        if (!order) order = adopt(false, member, *fixed);
    }
    if (!order) return unknown;

    Json record = order->record;
    const long long status = fieldInteger(record, "statusid");
    const auto done = [&](const char* fallback) { return doneReply("mall", method, given, fallback); };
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
        // Only a closed order goes: received, cancelled or refunded. One unpaid, paid, on its way or
        // with a refund pending is still the paper's business.
        if (!closed(status)) return stateReply(-1, "该订单不能删除").dump();
        db_.beginTransaction();
        db_.executeUpdate(
            "DELETE FROM orders WHERE number = ? AND member = ? AND json_extract(record, '$.statusid') = ?",
            {number, member, status});
        if (db_.changes() != 1 || !forget(number, member)) {
            db_.rollback();
            return unknown;
        }
        // An unpaid order deleted holds nothing any more.
        db_.executeUpdate("DELETE FROM holds WHERE number = ? AND state = 'held'", {number});
        db_.commit();
        return done("订单已删除");
    }
    return std::nullopt;
}

// ---- the older mall's orders

namespace {

// The older list's tabs by "orderstate" ("" every order, "-3" the refunds).
bool olderListHolds(const std::string& orderstate, long long state)
{
    if (orderstate.empty()) return true;
    if (orderstate == "-3") return state == -3 || state == -4;
    return orderstate == std::to_string(state);
}

}  // namespace

std::string Orders::createOlder(const Json& given, const std::vector<OlderEntry>& entries)
{
    const auto refuse = [](const std::string& message) { return stateReply(0, message).dump(); };
    const std::string member = callMember(given);
    if (member.empty()) return refuse(kOrderInvalid);
    // Each goods priced from its page ("salePirce"), read once; the same goods twice is one line.
    struct OlderLine {
        std::string id;
        long long quantity = 0;
        long long price = 0;
        Json goods;
    };
    std::vector<OlderLine> lines;
    for (const auto& entry : entries) {
        // Group-buy goods offer no options: "0" or none.
        if (!entry.sku.empty() && entry.sku != "0") return refuse(kOrderInvalid);
        auto same =
            std::find_if(lines.begin(), lines.end(), [&](const OlderLine& line) { return line.id == entry.id; });
        if (same != lines.end()) {
            same->quantity += entry.quantity;
            if (same->quantity > kMostOfOne) return refuse(kOrderInvalid);
            continue;
        }
        auto detail = fixture_("news", "get.goods.detial", Json{{"goodid", entry.id}});
        const Json* goods = detail ? firstRecord(*detail) : nullptr;
        if (!goods || fieldText(*goods, "id") != entry.id) return refuse(kOrderInvalid);
        const long long price = fieldCents(*goods, "salePirce").value_or(0);
        if (price <= 0) return refuse(kOrderInvalid);
        lines.push_back({entry.id, entry.quantity, price, *goods});
    }
    long long total = 0;
    Json items = Json::array();
    for (const auto& line : lines) {
        total += line.price * line.quantity;
        // As in the fixtures' group-buy orders, a line's prices are of all its pieces: the app pays
        // and refunds a line's "actualprice".
        const auto market = fieldCents(line.goods, "marketPrice");
        items.push_back(Json{{"ProductName", fieldText(line.goods, "name")},
                             {"ProductPic", fieldText(line.goods, "indexpic")},
                             {"actualprice", yuanText(line.price * line.quantity)},
                             {"MarketPrice", market ? yuanText(*market * line.quantity) : ""},
                             {"BuyCount", std::to_string(line.quantity)},
                             {"ProductID", line.id},
                             {"isHomeGoldChange", "0"}});
    }
    const auto sequence = nextInSequence(db_, "orders", kFirstOrder, "orders");
    if (!sequence) return refuse(kOrderInvalid);
    const std::string number = kOlderPrefix + numberDay() + std::to_string(*sequence);
    const std::string shop = fieldText(lines.front().goods, "sid");
    const Json record{{"orderid", number},
                      {"userid", member},
                      {"orderstate", "0"},
                      {"sid", shop},
                      {"mshopid", shop},
                      {"createtime", StandinClock::timeNow()},
                      {"orderamount", yuanText(total)},
                      {"productamount", yuanText(total)},
                      {"freight", "0"},
                      {"paystate", "0"},
                      {"shippingstate", "0"},
                      {"CouponSN", ""},
                      {"intro", fieldText(lines.front().goods, "intro")},
                      {"OrderItem", items}};
    if (!db_.executeUpdate("INSERT INTO olderorders (number, member, record) VALUES (?, ?, ?)",
                           {number, member, record.dump()}))
        return refuse(kOrderInvalid);
    return recordReply(Json{{"state", "1"},
                            {"msg", "下单成功"},
                            {"orderid", number},
                            {"orderamount", yuanText(total)},
                            {"goodsid", lines.front().id},
                            {"Orderfreight", "0"}})
        .dump();
}

std::optional<std::string> Orders::actOlder(const std::string& method, const Json& given)
{
    return keepingFixtureOrdersDone(true, fieldText(given, "orderid"), [&] { return actOnOlder(method, given); });
}

std::optional<std::string> Orders::actOnOlder(const std::string& method, const Json& given)
{
    const std::string number = fieldText(given, "orderid");
    auto order = keptOlder(number);
    const std::string member = callMember(given);
    // An order of the fixtures' is read as the fixtures say; the fixture member's is kept as its
    // own once it acts on it (the gate lets no one else's through).
    const bool reading = method == "get.order.detial";
    const auto fixed = reading || (order && order->member != member) ? std::nullopt : fixtureOrder(true, number);
    if (!order && (reading || member.empty() || own_(member) || !fixed || deleted(number))) return std::nullopt;
    // What the paper refuses for an order of its own stands.
    if (fixed) {
        if (auto refused = fixtureRefusal(true, method, given)) return refused;
        if (!order) order = adopt(true, member, *fixed);
    }
    if (!order) return std::nullopt;
    const std::string unknown = stateReply(0, kOrderUnknown).dump();
    if (method == "get.order.detial") {
        // The pay screen asks by the number alone; a member named must be the order's.
        if (!member.empty() && member != order->member)
            return Json{{"verification", 0}, {"msg", kOrderUnknown}, {"data", Json::array()}}.dump();
        return recordReply(order->record).dump();
    }
    if (member != order->member) return unknown;
    Json record = order->record;
    const long long state = fieldInteger(record, "orderstate");
    const auto done = [&](const char* fallback) { return doneReply("news", method, given, fallback); };
    // Each write changes the order only from the state its check saw.
    const auto move = [&](long long from, long long to) {
        record["orderstate"] = std::to_string(to);
        return db_.executeUpdate("UPDATE olderorders SET record = ? WHERE number = ? AND member = ? AND"
                                 " json_extract(record, '$.orderstate') = ?",
                                 {record.dump(), number, member, std::to_string(from)}) &&
               db_.changes() == 1;
    };
    if (method == "get.order.pay") {
        if (state != 0) return stateReply(0, "订单已支付").dump();
        const auto paid = fieldCents(given, "payfee");
        if (!paid || *paid != fieldCents(record, "orderamount").value_or(0))
            return stateReply(0, "支付金额与订单不符").dump();
        record["paystate"] = "1";
        record["paytime"] = StandinClock::timeNow();
        // The code the member shows at the shop: its own number, good for the goods' 30 days.
        const auto code = nextInSequence(db_, "consumecodes", kFirstConsumeCode);
        if (!code) return stateReply(0, kOrderInvalid).dump();
        record["CouponSN"] = consumeCode(*code);
        record["CouponEndDate"] = fillTimes("{{now+" + std::to_string(kConsumeDays * 86400) + "}}", StandinClock::now(),
                                            StandinClock::timeZone())
                                      .substr(0, 10) +
                                  " 23:59:59";
        db_.beginTransaction();
        // Paid, a group-buy is "未消费" until used.
        if (!move(0, 3)) {
            db_.rollback();
            return stateReply(0, "订单已支付").dump();
        }
        trade_(member, -*paid, "团购消费", fieldText(record["OrderItem"][0], "ProductName"));
        db_.commit();
        auto fixed = fixture_("news", method, given);
        if (fixed && accepted(*fixed)) return fixed->dump();
        return done("付款成功");
    }
    if (method == "set.order.cancel") {
        if (state != 0 || !move(0, -1)) return stateReply(0, "该订单不能取消").dump();
        return done("订单已取消");
    }
    if (method == "set.order.refundapply") {
        record["refundat"] = StandinClock::now();
        if (state != 3 || !move(3, -3)) return stateReply(0, "该订单不能申请退款").dump();
        return done("退款申请已提交");
    }
    if (method == "set.order.delete") {
        if (!closed(state)) return stateReply(0, "该订单不能删除").dump();
        db_.beginTransaction();
        db_.executeUpdate("DELETE FROM olderorders WHERE number = ? AND member = ? AND json_extract(record, "
                          "'$.orderstate') = ?",
                          {number, member, std::to_string(state)});
        if (db_.changes() != 1 || !forget(number, member)) {
            db_.rollback();
            return unknown;
        }
        db_.commit();
        return done("删除成功");
    }
    return std::nullopt;
}

std::optional<std::string> Orders::answerOlder(const std::string& method, const Json& given)
{
    if (method == "set.order.create") {
        // A gold exchange is the rewards'; an older order of goods it cannot read is refused there.
        const auto entries = olderProducts(fieldText(given, "products"));
        if (!entries || rewards_.isExchange(given)) return std::nullopt;
        return createOlder(given, *entries);
    }
    static const char* const kActions[] = {"get.order.detial", "get.order.pay", "set.order.cancel",
                                           "set.order.refundapply", "set.order.delete"};
    if (std::find(std::begin(kActions), std::end(kActions), method) != std::end(kActions))
        return actOlder(method, given);
    return std::nullopt;
}

void Orders::settleOlder(const std::string& method, const Json& given, Json& reply, bool& changed, bool scripted)
{
    if (scripted || !reply.is_object()) return;
    const std::string member = callMember(given);
    // The pay kits' parameters ask for the order's own amount.
    if (method == "get.tb.payuri" || method == "get.wx.payuri") {
        const std::string number = fieldText(given, "ordersid");
        auto order = keptOlder(number);
        Json* first = firstRecord(reply);
        // A number the stand-in never gave is the fixture member's order of the fixtures, or none.
        if (!order && !holds(true, member, number, !member.empty() && !own_(member))) {
            reply = stateReply(0, kOrderUnknown);
            changed = true;
            return;
        }
        if (!order || !first || !first->contains("total_fee")) return;
        if (order->member != member) {
            reply = stateReply(0, kOrderUnknown);
        } else {
            (*first)["total_fee"] = order->record["orderamount"];
        }
        changed = true;
        return;
    }
    // The member's own orders head the first page of a list of them (a merchant's list and the
    // exchanges' are others').
    if (method != "get.order.list" || member.empty() || given.contains("merchantid") ||
        fieldText(given, "ordertype") == "7" || !reply.contains("data") || !reply["data"].is_array())
        return;
    listKept(true, member, given, reply, changed);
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
    const std::string member = callMember(given);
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
        if (!order && !holds(false, member, number, !member.empty() && !own_(member))) {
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
    listKept(false, member, given, reply, changed);
}

void Orders::listKept(bool older, const std::string& member, const Json& given, Json& reply, bool& changed)
{
    const char* const key = older ? "orderid" : "ordersid";
    const std::string orderstate = fieldText(given, "orderstate");
    const auto listed = [&](const Json& record) {
        return older ? olderListHolds(orderstate, fieldInteger(record, "orderstate"))
                     : listHolds(orderstate, fieldInteger(record, "statusid"));
    };
    // What the state keeps for the member (deleted orders as none), newest kept first.
    std::set<std::string> keptNumbers;
    std::vector<std::pair<std::string, Json>> shown;
    for (const auto& row :
         db_.executeQuery(older ? "SELECT number, record FROM olderorders WHERE member = ? ORDER BY id DESC"
                                : "SELECT number, record FROM orders WHERE member = ? ORDER BY id DESC",
                          {member})) {
        keptNumbers.insert(fieldText(row, "number"));
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (record.is_object() && listed(record)) shown.emplace_back(fieldText(row, "number"), std::move(record));
    }
    for (const auto& row : db_.executeQuery("SELECT number FROM deletedorders WHERE member = ?", {member}))
        keptNumbers.insert(fieldText(row, "number"));
    if (keptNumbers.empty()) return;

    // The orders of every page of the fixtures' list.
    std::string pageName = "pageIndex";
    long long page = 1;
    for (const char* name : {"pageIndex", "pageindex", "PageIndex"}) {
        if (given.contains(name)) {
            pageName = name;
            page = std::max(1LL, fieldInteger(given, name));
        }
    }
    std::set<std::string> fixtureNumbers;
    for (long long each = 1; each <= kMaxFixturePages; ++each) {
        Json asked = given;
        asked[pageName] = each;
        const auto fixed =
            fixture_(older ? "news" : "mall", older ? "get.order.list" : "get.onlineshop.myorderlist", asked);
        const auto rows = fixed ? fixed->find("data") : Json::const_iterator{};
        if (!fixed || rows == fixed->end() || !rows->is_array() || rows->empty()) break;
        for (const auto& row : *rows) fixtureNumbers.insert(fieldText(row, key));
    }
    // A fixture order the member acted on keeps its place, as it is now, while the list still
    // holds it; the others kept head the first page.
    std::map<std::string, Json> inPlace;
    Json first = Json::array();
    for (auto& [number, record] : shown) {
        if (fixtureNumbers.count(number) > 0)
            inPlace.emplace(number, std::move(record));
        else
            first.push_back(std::move(record));
    }
    Json& data = reply["data"];
    Json rows = page == 1 ? std::move(first) : Json::array();
    for (auto& row : data) {
        const std::string number = fieldText(row, key);
        if (keptNumbers.count(number) == 0) {
            rows.push_back(std::move(row));
        } else if (auto now = inPlace.find(number); now != inPlace.end()) {
            rows.push_back(now->second);
        }
    }
    if (reply.contains("total")) {
        // Every page counts the same: the fixtures' orders less those gone from the list, and
        // the kept ones at its head.
        const auto gone = std::count_if(fixtureNumbers.begin(), fixtureNumbers.end(), [&](const std::string& number) {
            return keptNumbers.count(number) > 0 && inPlace.count(number) == 0;
        });
        reply["total"] = fieldInteger(reply, "total") - static_cast<long long>(gone) +
                         static_cast<long long>(shown.size() - inPlace.size());
    }
    data = std::move(rows);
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
    // The older mall's: "收到申请退款" (-3) becomes "退款完成" (-4).
    for (const auto& row : db_.executeQuery("SELECT number, member, record FROM olderorders WHERE"
                                            " json_extract(record, '$.orderstate') = '-3' AND"
                                            " json_extract(record, '$.refundat') <= ?",
                                            {StandinClock::now() - kRefundSeconds})) {
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (!record.is_object()) continue;
        const std::string number = fieldText(row, "number"), member = fieldText(row, "member");
        record["orderstate"] = "-4";
        db_.beginTransaction();
        db_.executeUpdate("UPDATE olderorders SET record = ? WHERE number = ? AND json_extract(record, "
                          "'$.orderstate') = '-3'",
                          {record.dump(), number});
        if (db_.changes() != 1) {
            db_.rollback();
            continue;
        }
        trade_(member, fieldCents(record, "orderamount").value_or(0), "团购退款",
               fieldText(record["OrderItem"][0], "ProductName"));
        db_.commit();
    }
}

}  // namespace nw::standin
