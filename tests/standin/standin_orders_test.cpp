// The mall's orders and the money they move, against the stand-in with its real fixtures and a
// state file, spoken to over HTTP as clients would: numbers are never given twice, a member acts
// on its own orders and addresses alone, parallel calls spend only what is there, an unpaid
// order holds its deductions until it is paid or cancelled, and what cannot be priced is refused.
#include <csignal>
#include <cstdio>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "standin/fixtures.hpp"
#include "standin/state.hpp"
#include "tests/standin/standin_http.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/command.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The fixture member's figures in the fixtures: 495 gold, ¥12.30, and the confirmation's coupons
// (41001 "茶叶专区满减券" 20 off from 100, 41002 "全场通用券" 10 off) and red packet (41011, 5 off).
constexpr long long kFixtureGold = 495;

class StandinOrdersTest : public StandinHttpTest {
protected:
    // One goods line of an order as the confirmation sends it; by default of the goods' first option
    // (the goods above 102 offer "N1" and "N2": 103 "1031" and "1032").
    static Json line(const std::string& goods, const std::string& quantity, std::optional<std::string> sku = {})
    {
        return Json{{"productid", goods}, {"quetity", quantity}, {"skuid", sku.value_or(goods + "1")}};
    }
    // A call posted as a form, as the app posts its orders (a body too long for an address).
    Json post(const std::string& method, const Json& parameters, const std::string& api = "news")
    {
        HttpRequest request;
        request.method = "POST";
        request.url = server->address() + (api == "mall" ? "mall" : "");
        request.body = query(method, parameters).substr(1);
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        return reply(send(request));
    }
    Json order(const std::string& member, const Json& lines, const Json& deductions = Json::object())
    {
        Json given = {{"userid", member}, {"products", lines.dump()}};
        for (const auto& [name, value] : deductions.items()) given[name] = value;
        return first(post("set.onlineshop.createorder", given, "mall"));
    }
    Json act(const std::string& method, const std::string& member, const std::string& number, const Json& more = {})
    {
        Json given = {{"userid", member}, {"orderid", number}, {"ordersid", number}};
        for (const auto& [name, value] : more.items()) given[name] = value;
        return call(method, given, "mall");
    }
    Json orders(const std::string& member)
    {
        return call("get.onlineshop.myorderlist", {{"userid", member}, {"orderstate", "0"}, {"pageIndex", 1}},
                    "mall")["data"];
    }
    // The confirmation's terms for these goods.
    Json terms(const std::string& member, const Json& lines)
    {
        return first(call("get.onlineshop.ordersure", {{"userid", member}, {"products", lines.dump()}}, "mall"));
    }
    static std::vector<std::string> offered(const Json& terms, const char* field, const char* idField)
    {
        std::vector<std::string> ids;
        for (const auto& offer : terms.value(field, Json::array())) ids.push_back(offer[idField].dump());
        return ids;
    }
    long long gold(const std::string& member)
    {
        return std::stoll(first(call("get.member.signlog", {{"userid", member}})).value("userscore", "-1"));
    }
    // `count` calls made at once from threads of their own; their first records in order.
    std::vector<Json> atOnce(int count, const std::function<Json(int)>& one)
    {
        std::vector<Json> replies(static_cast<std::size_t>(count));
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back([&, i] { replies[static_cast<std::size_t>(i)] = first(one(i)); });
        for (auto& thread : threads) thread.join();
        return replies;
    }
    // Whether a write's answer took it (the calls answer 1 or "1").
    static bool ok(const Json& reply)
    {
        const Json state = reply.is_object() ? reply.value("state", Json()) : Json();
        return state == 1 || state == "1";
    }
    static int taken(const std::vector<Json>& replies)
    {
        return static_cast<int>(std::count_if(replies.begin(), replies.end(), ok));
    }
};

TEST_F(StandinOrdersTest, NumbersAreNeverGivenTwiceAndNoOrderReplacesAnother)
{
    const std::string a = registerMember("13700005001"), b = registerMember("13700005002");
    const std::string firstOfA = order(a, Json::array({line("103", "1")}))["orderid"];
    const std::string ofB = order(b, Json::array({line("103", "1")}))["orderid"];
    ASSERT_NE(firstOfA, ofB);
    EXPECT_EQ(first(act("set.onlineshop.ordercancel", a, firstOfA))["state"], 1);
    EXPECT_EQ(first(act("set.onlineshop.orderdelete", a, firstOfA))["state"], 1);
    restart();
    const std::string againOfA = order(a, Json::array({line("103", "2")}))["orderid"];
    EXPECT_NE(againOfA, ofB);
    EXPECT_NE(againOfA, firstOfA);
    // B's order is B's as it was.
    ASSERT_EQ(orders(b).size(), 1u);
    EXPECT_EQ(orders(b)[0]["ordersid"], ofB);
    EXPECT_EQ(first(act("get.onlineshop.myorderdetail", b, ofB))["ordergoods"][0]["buynumber"], 1);

    // Writings too: a favourite taken back leaves its number behind.
    const auto comment = [&](const std::string& words) {
        call("set.discuss.list", {{"userid", a}, {"newsid", "5101"}, {"content", words}});
    };
    call("set.member.collection", {{"userid", a}, {"connectid", "5101"}, {"ShareCollectType", "2"}});
    comment("第一条");
    call("set.delete.collection", {{"userid", a}, {"connectid", "5101"}});
    comment("第二条");
    const Json listed = call("get.discuss.list", {{"newsid", "5101"}, {"pageIndex", 1}})["data"];
    ASSERT_GE(listed.size(), 2u);
    EXPECT_NE(listed[0]["commentid"], listed[1]["commentid"]);
}

TEST_F(StandinOrdersTest, AnotherMembersOrderOrAddressIsUnknownToAMember)
{
    const std::string owner = registerMember("13700005011"), other = registerMember("13700005012");
    call("set.onlineshop.myaddressdetail",
         {{"userid", owner},
          {"receivename", "江小帆"},
          {"mobilephone", "13700005011"},
          {"address", "江东北路8号"},
          {"isdefault", "1"}},
         "mall");
    const Json address = call("get.onlineshop.myaddresslist", {{"userid", owner}}, "mall")["data"][0];
    const std::string number =
        order(owner, Json::array({line("103", "1")}), {{"addressid", address["addressid"]}})["orderid"];
    const std::string price = first(act("get.onlineshop.myorderdetail", owner, number))["price"];

    // Every call on the order, by the other member: nothing of it shown, nothing done.
    EXPECT_TRUE(act("get.onlineshop.myorderdetail", other, number)["data"].empty());
    for (const char* method : {"get.onlineshop.orderpay", "set.onlineshop.ordercancel", "set.onlineshop.confirmorder",
                               "set.onlineshop.orderrefund", "set.onlineshop.orderdelete"}) {
        SCOPED_TRACE(method);
        const Json reply = first(act(method, other, number, {{"payfee", price}, {"paycode", "alipay"}}));
        EXPECT_NE(reply["state"], 1);
        EXPECT_EQ(reply["msg"], "订单不存在");
    }
    EXPECT_FALSE(
        first(call("get.onlineshop.alipayurl", {{"userid", other}, {"ordersid", number}, {"total_fee", price}}, "mall"))
            .contains("total_fee"));
    EXPECT_EQ(first(call("get.onlineshop.alipayurl", {{"userid", owner}, {"ordersid", number}, {"total_fee", price}},
                         "mall"))["total_fee"],
              price);
    const Json kept = first(act("get.onlineshop.myorderdetail", owner, number));
    EXPECT_EQ(kept["statusinfo"], "待付款");
    EXPECT_EQ(kept["receivename"], "江小帆");
    // Nor may it order to the owner's address.
    EXPECT_NE(order(other, Json::array({line("103", "1")}), {{"addressid", address["addressid"]}})["state"], 1);

    // The address: the other member's deletes (the mall's, the news API's naming it) are refused.
    EXPECT_NE(first(call("set.onlineshop.myaddresslist", {{"userid", other}, {"addressid", address["addressid"]}},
                         "mall"))["state"],
              1);
    EXPECT_NE(first(call("set.useraddress.list", {{"userid", other}, {"uaid", address["addressid"]}}))["state"], 1);
    EXPECT_EQ(call("get.onlineshop.myaddresslist", {{"userid", owner}}, "mall")["data"].size(), 1u);
    EXPECT_EQ(first(call("set.onlineshop.myaddresslist", {{"userid", owner}, {"addressid", address["addressid"]}},
                         "mall"))["state"],
              1);
    EXPECT_TRUE(call("get.onlineshop.myaddresslist", {{"userid", owner}}, "mall")["data"].empty());
    // Gone, it is nobody's to delete.
    EXPECT_NE(first(call("set.onlineshop.myaddresslist",
                         {{"userid", kFixtureMember}, {"addressid", address["addressid"]}}, "mall"))["state"],
              1);

    // A family's members are shown to its members alone.
    const std::string home = first(call("set.homeaccount.add", {{"userid", owner}, {"roleid", "-1"}}))["recode"];
    EXPECT_EQ(first(call("get.homerelation.list", {{"userid", owner}, {"homeid", home}}))["state"], 1);
    const Json asked = first(call("get.homerelation.list", {{"userid", other}, {"homeid", home}}));
    EXPECT_NE(asked["state"], 1);
    EXPECT_FALSE(asked.contains("selfinfo"));
}

TEST_F(StandinOrdersTest, ParallelCallsSpendOnlyWhatIsThere)
{
    // 495 gold buys one 350-gold exchange.
    const auto exchanges = atOnce(20, [&](int) {
        return call("set.order.create",
                    {{"userid", kFixtureMember}, {"products", "[{'productid':'48308','skuid':'0','quetity':'1'}]"}});
    });
    EXPECT_EQ(taken(exchanges), 1);
    EXPECT_EQ(gold(kFixtureMember), kFixtureGold - 350);

    // ¥12.30 pays two withdrawals of ¥5.00.
    const auto withdrawals = atOnce(20, [&](int) {
        return call("update.member.balance", {{"userid", kFixtureMember}, {"account", "5.00"}});
    });
    EXPECT_EQ(taken(withdrawals), 2);
    EXPECT_EQ(first(call("get.member.balance", {{"userid", kFixtureMember}}))["account"], "2.30");

    // One coupon goes to one order (each a different quantity, so none is a repeat of another).
    const auto listed = orders(kFixtureMember).size();
    const auto couponOrders = atOnce(20, [&](int i) {
        return call("set.onlineshop.createorder",
                    {{"userid", kFixtureMember},
                     {"products", Json::array({line("103", std::to_string(i + 1))}).dump()},
                     {"ucid", "41002"}},
                    "mall");
    });
    EXPECT_EQ(taken(couponOrders), 1);
    EXPECT_EQ(orders(kFixtureMember).size(), listed + 1);

    // A day's sign-in counts once.
    const std::string member = registerMember("13700005022");
    const auto signIns = atOnce(20, [&](int) { return call("set.member.signrecord", {{"userid", member}}); });
    EXPECT_EQ(taken(signIns), 1);
    EXPECT_EQ(gold(member), 5);
}

TEST_F(StandinOrdersTest, AnUnpaidOrderHoldsItsDeductionsUntilPaidOrCancelled)
{
    const Json tea = Json::array({line("101", "1", "12-40")});
    const Json deductions = {{"ucid", "41002"}, {"myrpid", "41011"}, {"useglod", std::to_string(kFixtureGold)}};
    const Json made = order(kFixtureMember, tea, deductions);
    ASSERT_EQ(made["state"], 1);
    const auto nothingLeft = [&] {
        const Json now = terms(kFixtureMember, tea);
        EXPECT_EQ(now["userglod"], 0);
        EXPECT_EQ(offered(now, "coupondata", "ucid"), std::vector<std::string>{"41001"});
        EXPECT_TRUE(offered(now, "packagedata", "myrpid").empty());
    };
    nothingLeft();
    // Another order may use only what is not held.
    const Json mug = Json::array({line("103", "1")});
    EXPECT_EQ(order(kFixtureMember, mug, {{"useglod", "1"}})["msg"], "金币不足");
    EXPECT_EQ(order(kFixtureMember, mug, {{"ucid", "41002"}})["msg"], "该优惠券不可用");
    EXPECT_EQ(order(kFixtureMember, mug, {{"myrpid", "41011"}})["msg"], "该红包不可用");
    EXPECT_FALSE(
        ok(first(call("set.order.create", {{"userid", kFixtureMember},
                                           {"products", "[{'productid':'48301','skuid':'0','quetity':'1'}]"}}))));

    // Cancelled, all of it is free again; ordered again and paid, exactly what it held is spent.
    EXPECT_EQ(first(act("set.onlineshop.ordercancel", kFixtureMember, made["orderid"]))["state"], 1);
    EXPECT_EQ(terms(kFixtureMember, tea)["userglod"], kFixtureGold);
    EXPECT_EQ(offered(terms(kFixtureMember, tea), "packagedata", "myrpid"), std::vector<std::string>{"41011"});
    const Json paid = order(kFixtureMember, tea, deductions);
    ASSERT_EQ(paid["state"], 1);
    const Json detail = first(act("get.onlineshop.myorderdetail", kFixtureMember, paid["orderid"]));
    // 168 - 10 coupon - 5 red packet - 4.95 gold.
    EXPECT_EQ(detail["price"], "148.05");
    EXPECT_EQ(first(act("get.onlineshop.orderpay", kFixtureMember, paid["orderid"],
                        {{"payfee", detail["price"]}, {"paycode", "alipay"}}))["state"],
              1);
    EXPECT_EQ(gold(kFixtureMember), 0);
    nothingLeft();

    // A refund, once the paper passes it (a minute later, here after a restart), gives back the
    // gold and the red packet; the coupon stays used.
    EXPECT_EQ(first(act("set.onlineshop.orderrefund", kFixtureMember, paid["orderid"]))["state"], 1);
    restart(standin::StandinClock::now() + 2 * standin::kRefundSeconds);
    EXPECT_EQ(first(act("get.onlineshop.myorderdetail", kFixtureMember, paid["orderid"]))["statusinfo"], "已退款");
    EXPECT_EQ(gold(kFixtureMember), kFixtureGold);
    const Json after = terms(kFixtureMember, tea);
    EXPECT_EQ(offered(after, "packagedata", "myrpid"), std::vector<std::string>{"41011"});
    EXPECT_EQ(offered(after, "coupondata", "ucid"), std::vector<std::string>{"41001"});
}

TEST_F(StandinOrdersTest, CouponsApplyToTheGoodsOfTheirCategory)
{
    // The coupon centre's "母婴用品" coupon (12 off from 69), taken: offered on nothing here.
    ASSERT_EQ(first(call("set.onlineshop.coupon", {{"userid", kFixtureMember}, {"couponid", "9108"}}, "mall"))["state"],
              1);
    const Json tea = Json::array({line("101", "1", "12-40")});
    const auto onTea = offered(terms(kFixtureMember, tea), "coupondata", "ucid");
    EXPECT_EQ(onTea, (std::vector<std::string>{"41001", "41002"}));
    const Json held = call("get.onlineshop.mycoupon", {{"userid", kFixtureMember}, {"usestate", 1}}, "mall")["data"][0];
    ASSERT_EQ(held["productclass"], "母婴用品");
    EXPECT_EQ(order(kFixtureMember, tea, {{"ucid", held["ucid"].dump()}})["msg"], "该优惠券不可用");
    // The tea coupon is not offered on mugs alone.
    EXPECT_EQ(offered(terms(kFixtureMember, Json::array({line("103", "1")})), "coupondata", "ucid"),
              std::vector<std::string>{"41002"});
}

TEST_F(StandinOrdersTest, WhatCannotBePricedOrKeptIsRefused)
{
    struct Case {
        const char* what;
        const char* method;
        Json given;
        const char* message;
    };
    const auto products = [](const Json& lines) { return lines.dump(); };
    const Case cases[] = {
        {"none of it",
         "set.onlineshop.createorder",
         {{"products", products(Json::array({line("103", "0")}))}},
         "订单信息有误"},
        {"less than none",
         "set.onlineshop.createorder",
         {{"products", products(Json::array({line("103", "-3")}))}},
         "订单信息有误"},
        {"five thousand",
         "set.onlineshop.createorder",
         {{"products", products(Json::array({line("103", "5000")}))}},
         "订单信息有误"},
        {"unknown goods",
         "set.onlineshop.createorder",
         {{"products", products(Json::array({line("999", "1")}))}},
         "订单信息有误"},
        {"products not JSON", "set.onlineshop.createorder", {{"products", "[{productid:103"}}, "订单信息有误"},
        // 41001 takes 20 off tea from 100: a ¥32 tea does not reach it.
        {"under the coupon's limit",
         "set.onlineshop.createorder",
         {{"products", products(Json::array({line("119", "1")}))}, {"ucid", "41001"}},
         "该优惠券不可用"},
        {"older order of none",
         "set.order.create",
         {{"products", "[{'productid':'8807','skuid':'0','quetity':'0'}]"}},
         "订单信息有误"},
        {"older order unreadable", "set.order.create", {{"products", "8807"}}, "订单信息有误"},
    };
    const auto before = orders(kFixtureMember).size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json given = c.given;
        given["userid"] = kFixtureMember;
        const bool mall = std::string(c.method).find("onlineshop") != std::string::npos;
        const Json reply = first(call(c.method, given, mall ? "mall" : "news"));
        EXPECT_FALSE(ok(reply));
        EXPECT_EQ(reply["msg"], c.message);
    }
    EXPECT_EQ(orders(kFixtureMember).size(), before);
}

TEST_F(StandinOrdersTest, ARegisteredMemberHasAnIdNoFixtureMemberAnswers)
{
    const std::string member = registerMember("13700005031");
    EXPECT_NE(member, "10099");
    EXPECT_NE(member, kFixtureMember);
    call("set.onlineshop.myaddressdetail",
         {{"userid", member}, {"receivename", "新读者"}, {"mobilephone", "13700005031"}, {"address", "河堤路1号"}},
         "mall");
    // The fixture login 13912340000 answers 10099, whose addresses are none of the new member's.
    const std::string fixtureLogin =
        first(call("set.member.login", {{"username", "13912340000"}, {"password", "xin2026"}}))["userid"].dump();
    EXPECT_EQ(fixtureLogin, "10099");
    const Json addresses = call("get.onlineshop.myaddresslist", {{"userid", fixtureLogin}}, "mall");
    for (const auto& address : addresses["data"]) EXPECT_NE(address["receivename"], "新读者");
}

TEST_F(StandinOrdersTest, OrdersListNewestMadeFirstAndARepeatIsTheUnpaidOrder)
{
    const std::string member = registerMember("13700005041");
    const Json mugs = Json::array({line("103", "2")});
    const Json older = order(member, mugs);
    const Json newer = order(member, Json::array({line("118", "1")}));
    // The same confirmation sent again (back from the payment) is the unpaid order, not a second one.
    const Json again = order(member, mugs);
    EXPECT_EQ(again["state"], 1);
    EXPECT_EQ(again["orderid"], older["orderid"]);
    EXPECT_EQ(again["OrderPayPrice"], older["OrderPayPrice"]);
    EXPECT_EQ(orders(member).size(), 2u);
    // Paying the older one leaves the newer first.
    EXPECT_EQ(first(act("get.onlineshop.orderpay", member, older["orderid"],
                        {{"payfee", "59.80"}, {"paycode", "alipay"}}))["state"],
              1);
    EXPECT_EQ(orders(member)[0]["ordersid"], newer["orderid"]);
    // Paid, it is no longer repeated: the same goods again are a new order.
    EXPECT_NE(order(member, mugs)["orderid"], older["orderid"]);
}

// The older mall's group-buy and merchant orders ("set.order.create" of goods that are no gold goods).
TEST_F(StandinOrdersTest, OlderGroupBuyOrdersArePricedKeptNumberedAndListed)
{
    const std::string a = registerMember("13700005061"), b = registerMember("13700005062");
    const auto older = [&](const std::string& member, const std::string& goods, const std::string& merchant,
                           int quantity) {
        return first(call("set.order.create", {{"userid", member},
                                               {"merchantid", merchant},
                                               {"ordertype", "3"},
                                               {"products", "[{'productid':'" + goods + "','skuid':'0','quetity':'" +
                                                                std::to_string(quantity) + "'}]"}}));
    };
    // The tea of the group-buy page (¥9.90) three times, the merchant's dumplings (¥19.90) once.
    const Json ofA = older(a, "8807", "3107", 3), ofB = older(b, "46201", "46501", 1);
    ASSERT_TRUE(ok(ofA));
    ASSERT_TRUE(ok(ofB));
    EXPECT_EQ(ofA["orderamount"], "29.70");
    EXPECT_EQ(ofB["orderamount"], "19.90");
    EXPECT_NE(ofA["orderid"], ofB["orderid"]);
    const Json again = older(a, "8807", "3107", 1);
    EXPECT_EQ(again["orderamount"], "9.90");
    EXPECT_NE(again["orderid"], ofA["orderid"]);
    // Goods without a page, and options a group-buy goods does not offer, are no order.
    EXPECT_EQ(older(a, "8899", "3107", 1)["msg"], "订单信息有误");
    EXPECT_EQ(first(call("set.order.create",
                         {{"userid", a}, {"products", "[{'productid':'8807','skuid':'13','quetity':'1'}]"}}))["msg"],
              "订单信息有误");

    // Each member's list shows its own, newest first; the other's is unknown to it.
    const auto listed = [&](const std::string& member, const std::string& tab) {
        std::vector<std::string> numbers;
        const Json rows =
            call("get.order.list", {{"userid", member}, {"orderstate", tab}, {"picwidth", "160"}})["data"];
        for (const auto& row : rows) numbers.push_back(row.value("orderid", ""));
        return numbers;
    };
    EXPECT_EQ(listed(a, ""), (std::vector<std::string>{again["orderid"], ofA["orderid"]}));
    EXPECT_EQ(listed(b, ""), std::vector<std::string>{ofB["orderid"]});
    const Json detail = first(call("get.order.detial", {{"orderid", ofA["orderid"]}}));
    EXPECT_EQ(detail["orderamount"], "29.70");
    EXPECT_EQ(detail["OrderItem"][0]["BuyCount"], "3");
    // The line's prices are of its three pieces, as the fixtures' orders give them (the app pays
    // and refunds a line's "actualprice"; it once asked 9.90 for three cups).
    EXPECT_EQ(detail["OrderItem"][0]["actualprice"], "29.70");
    EXPECT_EQ(detail["OrderItem"][0]["MarketPrice"], "45.00");
    EXPECT_EQ(detail["OrderItem"][0]["ProductName"], "湖畔茶楼 招牌奶茶 一杯");
    EXPECT_TRUE(call("get.order.detial", {{"orderid", ofA["orderid"]}, {"userid", b}})["data"].empty());
    EXPECT_EQ(first(call("set.order.cancel", {{"orderid", ofA["orderid"]}, {"userid", b}}))["msg"], "订单不存在");

    // Paid at its own amount (the pay parameters ask for it), it moves to "未消费".
    EXPECT_EQ(
        first(call("get.tb.payuri", {{"userid", a}, {"ordersid", ofA["orderid"]}, {"total_fee", "1.00"}}))["total_fee"],
        "29.70");
    EXPECT_FALSE(ok(first(call("get.order.pay", {{"userid", a}, {"orderid", ofA["orderid"]}, {"payfee", "9.90"}}))));
    EXPECT_TRUE(ok(first(call("get.order.pay", {{"userid", a}, {"orderid", ofA["orderid"]}, {"payfee", "29.70"}}))));
    EXPECT_EQ(listed(a, "3"), std::vector<std::string>{ofA["orderid"]});
    EXPECT_EQ(listed(a, "0"), std::vector<std::string>{again["orderid"]});
    // Paid, it is not deleted; its refund pending, neither; refunded, it is.
    const Json number = ofA["orderid"];
    EXPECT_FALSE(ok(first(call("set.order.delete", {{"userid", a}, {"orderid", number}}))));
    EXPECT_TRUE(ok(first(call("set.order.refundapply", {{"uid", a}, {"orderid", number}, {"money", "9.90"}}))));
    EXPECT_FALSE(ok(first(call("set.order.delete", {{"userid", a}, {"orderid", number}}))));
    restart(standin::StandinClock::now() + 2 * standin::kRefundSeconds);
    EXPECT_EQ(first(call("get.order.detial", {{"orderid", number}}))["orderstate"], "-4");
    EXPECT_TRUE(ok(first(call("set.order.delete", {{"userid", a}, {"orderid", number}}))));
    EXPECT_EQ(listed(a, ""), std::vector<std::string>{again["orderid"]});
}

// Guards the address a member picks: the confirmation listed a member's addresses in stored order
// whatever "addressid" named, so the app showed, and ordered to, the first. For a new member with
// two addresses and for the fixture member with a default of its own (before the fixtures'), the
// named address leads the confirmation and the order ships there; none named, the default leads.
TEST_F(StandinOrdersTest, TheConfirmationAndItsOrderShipToTheAddressNamed)
{
    const auto addAddress = [&](const std::string& member, const std::string& name, const char* isDefault) {
        call("set.onlineshop.myaddressdetail",
             {{"userid", member},
              {"receivename", name},
              {"mobilephone", "13700005091"},
              {"province", "浙江省"},
              {"city", "杭州市"},
              {"county", "上城区"},
              {"address", "解放路 1 号"},
              {"isdefault", isDefault}},
             "mall");
        const Json kept = call("get.onlineshop.myaddresslist", {{"userid", member}}, "mall");
        for (const auto& address : kept.value("data", Json::array()))
            if (address.value("receivename", "") == name) return address["addressid"].dump();
        ADD_FAILURE() << name << " was not kept";
        return std::string();
    };
    const std::string member = registerMember("13700005091");
    const std::string home = addAddress(member, "江小帆", "1"), office = addAddress(member, "周明远", "0");
    const std::string fixtureOwn = addAddress(kFixtureMember, "林晓", "1");
    const Json tea = Json::array({line("101", "1", "12-40")});
    struct Case {
        std::string member, named, leads, receiver;
    } cases[] = {
        {member, "0", home, "江小帆"},
        {member, office, office, "周明远"},
        {member, home, home, "江小帆"},
        {kFixtureMember, "0", fixtureOwn, "林晓"},
        {kFixtureMember, "502", "502", "周明远"},
        {kFixtureMember, "503", "503", "林晓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member + " naming " + c.named);
        const Json confirmation =
            first(call("get.onlineshop.ordersure",
                       {{"userid", c.member}, {"products", tea.dump()}, {"addressid", c.named}}, "mall"));
        ASSERT_FALSE(confirmation["receiveinfo"].empty());
        EXPECT_EQ(confirmation["receiveinfo"][0]["addressid"].dump(), c.leads);
        // The order the app makes of it names the first address, and is sent there.
        const Json made = order(c.member, tea, {{"addressid", c.leads}});
        ASSERT_EQ(made["state"], 1);
        EXPECT_EQ(first(act("get.onlineshop.myorderdetail", c.member, made["orderid"]))["receivename"], c.receiver);
        EXPECT_EQ(first(act("set.onlineshop.ordercancel", c.member, made["orderid"]))["state"], 1);
    }
    // Another member's address is not the member's to name: the default leads, and no order goes there.
    const Json other =
        first(call("get.onlineshop.ordersure",
                   {{"userid", kFixtureMember}, {"products", tea.dump()}, {"addressid", office}}, "mall"));
    EXPECT_EQ(other["receiveinfo"][0]["addressid"].dump(), fixtureOwn);
    EXPECT_NE(order(kFixtureMember, tea, {{"addressid", office}})["state"], 1);
}

// Guards the consumption code of a paid group-buy order: paid, it was "未消费" with an empty
// "CouponSN", so the member had nothing to show at the shop. Each paid order gets a code of its
// own in the fixtures' form ("6188 dddd dddd"), with its validity, in the list and the detail,
// also when two members pay at once and after a restart; an unpaid order has none.
TEST_F(StandinOrdersTest, APaidGroupBuyOrderHasAConsumptionCodeOfItsOwn)
{
    const std::string a = registerMember("13700005071"), b = registerMember("13700005072");
    const auto older = [&](const std::string& member) {
        return first(call("set.order.create",
                          {{"userid", member},
                           {"merchantid", "3107"},
                           {"products", "[{'productid':'8807','skuid':'0','quetity':'1'}]"}}))["orderid"]
            .get<std::string>();
    };
    const auto pay = [&](const std::string& member, const std::string& number) {
        return call("get.order.pay", {{"userid", member}, {"orderid", number}, {"payfee", "9.90"}});
    };
    const auto detail = [&](const std::string& number) {
        return first(call("get.order.detial", {{"orderid", number}}));
    };
    // The fixtures' codes: four digits, then two groups of four.
    const auto inForm = [](const std::string& code) {
        return code.size() == 14 && code.rfind("6188 ", 0) == 0 && code[9] == ' ' &&
               code.substr(5, 4).find_first_not_of("0123456789") == std::string::npos &&
               code.substr(10).find_first_not_of("0123456789") == std::string::npos;
    };
    for (const char* fixed : {"TG2026121642102", "TG2026121642103", "46002"})
        EXPECT_TRUE(inForm(detail(fixed).value("CouponSN", ""))) << fixed;

    const std::string unpaid = older(a);
    EXPECT_EQ(detail(unpaid)["CouponSN"], "");
    const std::vector<std::string> numbers = {older(a), older(b), older(a), older(b)};
    const auto paid = atOnce(4, [&](int i) { return pay(i % 2 == 0 ? a : b, numbers[static_cast<std::size_t>(i)]); });
    EXPECT_EQ(taken(paid), 4);
    restart();
    const std::string late = older(b);
    ASSERT_TRUE(ok(first(pay(b, late))));

    std::set<std::string> codes;
    for (const auto& number : {numbers[0], numbers[1], numbers[2], numbers[3], late}) {
        SCOPED_TRACE(number);
        const Json shown = detail(number);
        EXPECT_EQ(shown["orderstate"], "3");
        const std::string code = shown.value("CouponSN", "");
        EXPECT_TRUE(inForm(code)) << code;
        EXPECT_EQ(shown.value("CouponEndDate", "").size(), 19u);
        codes.insert(code);
        // The list shows the order with the same code.
        const std::string member = number == numbers[0] || number == numbers[2] ? a : b;
        bool listed = false;
        const Json rows = call("get.order.list", {{"userid", member}, {"orderstate", "3"}});
        for (const auto& row : rows.value("data", Json::array()))
            if (row.value("orderid", "") == number) listed = row.value("CouponSN", "") == code;
        EXPECT_TRUE(listed);
    }
    EXPECT_EQ(codes.size(), 5u);
    EXPECT_EQ(detail(unpaid)["CouponSN"], "");
}

// An order's option is one its goods offer, its parts in any order; anything else is no order.
TEST_F(StandinOrdersTest, AnOptionIsOneTheGoodsOffer)
{
    const std::string member = registerMember("13700005071");
    // Goods 101 is ¥168.00; its option 13-40 (500g, 简装) adds ¥150.00.
    for (const char* sku : {"13-40", "40-13"}) {
        SCOPED_TRACE(sku);
        const Json made = order(member, Json::array({line("101", "1", sku)}));
        ASSERT_TRUE(ok(made));
        const Json detail = first(act("get.onlineshop.myorderdetail", member, made["orderid"]));
        EXPECT_EQ(detail["price"], "318.00");
        EXPECT_EQ(detail["ordergoods"][0]["buyattrs"], "500g 简装");
        EXPECT_TRUE(ok(first(act("set.onlineshop.ordercancel", member, made["orderid"]))));
    }
    for (const char* sku : {"13", "13-40-x", "8-13-40", "13-41", "", "0", "13--40", "13-40-13"}) {
        SCOPED_TRACE(sku);
        EXPECT_EQ(order(member, Json::array({line("101", "1", sku)}))["msg"], "订单信息有误");
    }
    EXPECT_TRUE(orders(member).size() == 2u);
}

// A repeated order is known by its fields: no text of one order's fields is another order.
TEST_F(StandinOrdersTest, ARepeatIsKnownByItsFieldsNotByJoinedText)
{
    const std::string member = registerMember("13700005081");
    const Json two = Json::array({line("101", "1", "12-40"), line("102", "1", "7")});
    const Json made = order(member, two);
    ASSERT_TRUE(ok(made));
    // One line whose option reads as the rest of the first order's lines.
    const Json joined = order(member, Json::array({line("101", "1", "12-40:1;102:7")}));
    EXPECT_NE(joined.value("orderid", Json()), made["orderid"]);
    EXPECT_FALSE(ok(joined));

    // Gold "暂不使用": goldtype "0" uses none of the "useglod" the page still sends, and the order
    // is the same order whatever that says.
    const Json mugs = Json::array({line("103", "1")});
    const Json noGold = order(kFixtureMember, mugs, {{"goldtype", "0"}, {"useglod", "495"}});
    ASSERT_TRUE(ok(noGold));
    EXPECT_EQ(first(act("get.onlineshop.myorderdetail", kFixtureMember, noGold["orderid"]))["price"], "29.90");
    EXPECT_EQ(terms(kFixtureMember, mugs)["userglod"], kFixtureGold);
    EXPECT_EQ(order(kFixtureMember, mugs, {{"goldtype", "0"}, {"useglod", "12"}})["orderid"], noGold["orderid"]);
    EXPECT_EQ(order(kFixtureMember, mugs, {{"goldtype", "0"}, {"useglod", "0"}})["orderid"], noGold["orderid"]);
}

// A call's work is bounded before it waits for the lock: an order or confirmation of more entries
// than the app sends is refused at once, and a call beside it is answered meanwhile.
TEST_F(StandinOrdersTest, AnOrderLargerThanTheAppSendsIsRefusedAtOnce)
{
    Json many = Json::array();
    for (int i = 0; i < 16000; ++i) {
        Json entry = line("103", "1");
        entry["remark"] = "请尽快发货";
        many.push_back(std::move(entry));
    }
    ASSERT_GT(many.dump().size(), 1000000u);
    Json confirmation;
    std::thread large([&] {
        confirmation =
            post("get.onlineshop.ordersure", {{"userid", kFixtureMember}, {"products", many.dump()}}, "mall");
    });
    // The balance beside it is answered (each call here waits 10 s at most).
    const Json balance = first(call("get.member.balance", {{"userid", kFixtureMember}}));
    large.join();
    EXPECT_EQ(balance["account"], "12.30");
    EXPECT_FALSE(ok(first(confirmation)));
    EXPECT_EQ(first(confirmation)["msg"], "订单信息有误");

    // 4,000 lines of one piece each are no order of 4,000 pieces; nor is the older mall's.
    Json pieces = Json::array();
    for (int i = 0; i < 4000; ++i) pieces.push_back(line("103", "1"));
    EXPECT_EQ(first(post("set.onlineshop.createorder", {{"userid", kFixtureMember}, {"products", pieces.dump()}},
                         "mall"))["msg"],
              "订单信息有误");
    std::string older = "[";
    for (int i = 0; i < 4000; ++i)
        older += std::string(i ? "," : "") + "{'productid':'8807','skuid':'0','quetity':'1'}";
    EXPECT_EQ(first(post("set.order.create", {{"userid", kFixtureMember}, {"products", older + "]"}}))["msg"],
              "订单信息有误");
    // Lines of the same goods and option are one line before its most of 999: 100 lines of 10 are
    // 1,000 of one goods.
    Json tens = Json::array();
    for (int i = 0; i < 100; ++i) tens.push_back(line("103", "10"));
    EXPECT_EQ(order(kFixtureMember, tens)["msg"], "订单信息有误");
    const Json two = order(kFixtureMember, Json::array({line("103", "1"), line("103", "2")}));
    ASSERT_TRUE(ok(two));
    const Json goods = first(act("get.onlineshop.myorderdetail", kFixtureMember, two["orderid"]))["ordergoods"];
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0]["buynumber"], 3);
    EXPECT_EQ(orders(kFixtureMember)[0]["ordersid"], two["orderid"]);
}

// An exchange is of one gold goods; deductions hold and spend only what the price needs.
TEST_F(StandinOrdersTest, AnExchangeIsOfOneGoodsAndDeductionsStopAtThePrice)
{
    // Two 350-gold goods with 495 gold: no exchange, the gold as it was.
    const Json both =
        first(call("set.order.create", {{"userid", kFixtureMember},
                                        {"products", "[{'productid':'48308','skuid':'0','quetity':'1'},"
                                                     "{'productid':'48318','skuid':'0','quetity':'1'}]"}}));
    EXPECT_FALSE(ok(both));
    EXPECT_EQ(gold(kFixtureMember), kFixtureGold);
    // Nor gold goods beside others.
    EXPECT_FALSE(
        ok(first(call("set.order.create", {{"userid", kFixtureMember},
                                           {"products", "[{'productid':'8807','skuid':'0','quetity':'1'},"
                                                        "{'productid':'48308','skuid':'0','quetity':'1'}]"}}))));
    EXPECT_EQ(gold(kFixtureMember), kFixtureGold);

    // ¥15.80 of goods less the 10 coupon and the 5 red packet leaves ¥0.80: 80 of the 495 gold
    // asked pay it, and only those are held and spent.
    const Json cheap = Json::array({line("117", "1")});
    const Json made =
        order(kFixtureMember, cheap, {{"ucid", "41002"}, {"myrpid", "41011"}, {"useglod", "495"}, {"goldtype", "1"}});
    ASSERT_TRUE(ok(made));
    const Json detail = first(act("get.onlineshop.myorderdetail", kFixtureMember, made["orderid"]));
    EXPECT_EQ(detail["price"], "0.00");
    EXPECT_EQ(detail["paymentuserglod"], "0.80");
    EXPECT_EQ(terms(kFixtureMember, cheap)["userglod"], kFixtureGold - 80);
    EXPECT_TRUE(ok(first(
        act("get.onlineshop.orderpay", kFixtureMember, made["orderid"], {{"payfee", "0.00"}, {"paycode", "alipay"}}))));
    EXPECT_EQ(gold(kFixtureMember), kFixtureGold - 80);
}

// An order is deleted once closed: received, cancelled or refunded, never while paid, on its way
// or with its refund pending.
TEST_F(StandinOrdersTest, OnlyAClosedOrderIsDeleted)
{
    const std::string member = registerMember("13700005091");
    const Json unpaid = order(member, Json::array({line("103", "1")}));
    ASSERT_TRUE(ok(unpaid));
    EXPECT_FALSE(ok(first(act("set.onlineshop.orderdelete", member, unpaid["orderid"]))));
    EXPECT_TRUE(ok(first(
        act("get.onlineshop.orderpay", member, unpaid["orderid"], {{"payfee", "29.90"}, {"paycode", "alipay"}}))));
    EXPECT_FALSE(ok(first(act("set.onlineshop.orderdelete", member, unpaid["orderid"]))));
    EXPECT_TRUE(ok(first(act("set.onlineshop.orderrefund", member, unpaid["orderid"]))));
    const Json refusal = first(act("set.onlineshop.orderdelete", member, unpaid["orderid"]));
    EXPECT_FALSE(ok(refusal));
    EXPECT_EQ(refusal["msg"], "该订单不能删除");
    // The refund still passes, and shows in the member's records.
    restart(standin::StandinClock::now() + 2 * standin::kRefundSeconds);
    EXPECT_EQ(first(act("get.onlineshop.myorderdetail", member, unpaid["orderid"]))["statusinfo"], "已退款");
    const Json records = call("get.member.tradrecords", {{"userid", member}, {"pageindex", 1}})["data"];
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].value("source", ""), "商城退款");
    EXPECT_TRUE(ok(first(act("set.onlineshop.orderdelete", member, unpaid["orderid"]))));
    EXPECT_TRUE(orders(member).empty());

    // A cancelled order goes.
    const Json cancelled = order(member, Json::array({line("103", "2")}));
    EXPECT_TRUE(ok(first(act("set.onlineshop.ordercancel", member, cancelled["orderid"]))));
    EXPECT_TRUE(ok(first(act("set.onlineshop.orderdelete", member, cancelled["orderid"]))));
}

// Guards what the fixture member does to the fixtures' own orders: a cancel, receipt or payment
// answered "done" while the lists and the page went on showing the order as it was. Acted on, the
// order is the member's own from then on: its lists, tabs, count and page show what was done, a
// second try is refused, a delete removes it, and the next order made keeps its number.
TEST_F(StandinOrdersTest, WhatTheFixtureMemberDoesToAFixtureOrderStays)
{
    const auto numbers = [&](const std::string& tab, long long page = 1) {
        const Json reply = call("get.onlineshop.myorderlist",
                                {{"userid", kFixtureMember}, {"orderstate", tab}, {"pageIndex", page}}, "mall");
        std::vector<std::string> found;
        for (const auto& row : reply["data"]) found.push_back(row.value("ordersid", ""));
        return std::make_pair(found, reply.value("total", Json()));
    };
    const auto statusOf = [&](const std::string& number) {
        return first(act("get.onlineshop.myorderdetail", kFixtureMember, number)).value("statusinfo", "");
    };
    const auto all = numbers("0"), unpaid = numbers("1"), receiving = numbers("3");
    ASSERT_EQ(all.first.front(), "WM2026121642001");
    ASSERT_EQ(unpaid.first.front(), "WM2026121642001");

    EXPECT_EQ(first(act("set.onlineshop.ordercancel", kFixtureMember, "WM2026121642001"))["msg"], "订单已取消");
    EXPECT_EQ(statusOf("WM2026121642001"), "已取消");
    EXPECT_EQ(first(act("set.onlineshop.ordercancel", kFixtureMember, "WM2026121642001"))["msg"], "该订单不能取消");
    const auto afterCancel = numbers("0");
    EXPECT_EQ(std::count(afterCancel.first.begin(), afterCancel.first.end(), "WM2026121642001"), 1);
    EXPECT_EQ(afterCancel.second, all.second);
    const auto unpaidAfter = numbers("1");
    EXPECT_EQ(std::count(unpaidAfter.first.begin(), unpaidAfter.first.end(), "WM2026121642001"), 0);
    EXPECT_EQ(unpaidAfter.second, unpaid.second.get<long long>() - 1);

    // A receipt moves the order to the reviews' tab; the second page of the list is the fixtures'
    // without it either.
    EXPECT_TRUE(ok(first(act("set.onlineshop.confirmorder", kFixtureMember, "WM2026121642003"))));
    EXPECT_EQ(statusOf("WM2026121642003"), "待评价");
    const auto reviews = numbers("4");
    EXPECT_EQ(reviews.first.front(), "WM2026121642003");
    const auto receivingAfter = numbers("3");
    EXPECT_EQ(std::count(receivingAfter.first.begin(), receivingAfter.first.end(), "WM2026121642003"), 0);
    EXPECT_EQ(receivingAfter.second, receiving.second.get<long long>() - 1);
    const auto second = numbers("0", 2);
    for (const char* number : {"WM2026121642001", "WM2026121642003"})
        EXPECT_EQ(std::count(second.first.begin(), second.first.end(), number), 0) << number;
    EXPECT_EQ(second.second, all.second);

    // Deleted, the cancelled order is gone from every list and page.
    EXPECT_TRUE(ok(first(act("set.onlineshop.orderdelete", kFixtureMember, "WM2026121642001"))));
    const auto afterDelete = numbers("0");
    EXPECT_EQ(std::count(afterDelete.first.begin(), afterDelete.first.end(), "WM2026121642001"), 0);
    EXPECT_EQ(afterDelete.second, all.second.get<long long>() - 1);
    EXPECT_TRUE(act("get.onlineshop.myorderdetail", kFixtureMember, "WM2026121642001")["data"].empty());
    // Another member still cannot act on the fixtures' orders.
    const std::string other = registerMember("13700005095");
    EXPECT_FALSE(ok(first(act("set.onlineshop.confirmorder", other, "WM2026121642003"))));
    const std::string made = order(other, Json::array({line("103", "1")})).value("orderid", "");
    EXPECT_EQ(made.substr(made.size() > 5 ? made.size() - 5 : 0), "50001") << made;

    // The older mall's: a cancel of the fixtures' unpaid group-buy order shows in its list and page.
    const auto older = [&](const std::string& tab) {
        std::vector<std::string> found;
        const Json reply =
            call("get.order.list", {{"userid", kFixtureMember}, {"orderstate", tab}, {"picwidth", "160"}});
        for (const auto& row : reply["data"])
            found.push_back(row.value("orderid", "") + " " + row.value("orderstate", ""));
        return found;
    };
    const auto olderUnpaid = older("0");
    ASSERT_NE(std::find(olderUnpaid.begin(), olderUnpaid.end(), "46001 0"), olderUnpaid.end());
    EXPECT_TRUE(ok(first(call("set.order.cancel", {{"userid", kFixtureMember}, {"orderid", "46001"}}))));
    const auto olderAll = older("");
    EXPECT_EQ(std::count_if(olderAll.begin(), olderAll.end(),
                            [](const std::string& row) { return row.rfind("46001 ", 0) == 0; }),
              1);
    EXPECT_EQ(older("0").size(), olderUnpaid.size() - 1);
    EXPECT_EQ(first(call("get.order.detial", {{"orderid", "46001"}})).value("orderstate", ""), "-1");
}

// The mall's address delete always names the member; one that names none removes nothing.
TEST_F(StandinOrdersTest, TheMallsAddressDeleteNamesItsMember)
{
    const std::string owner = registerMember("13700005101");
    call("set.onlineshop.myaddressdetail",
         {{"userid", owner}, {"receivename", "江小帆"}, {"mobilephone", "13700005101"}, {"address", "江东北路8号"}},
         "mall");
    const Json address = call("get.onlineshop.myaddresslist", {{"userid", owner}}, "mall")["data"][0];
    EXPECT_FALSE(ok(first(call("set.onlineshop.myaddresslist", {{"addressid", address["addressid"]}}, "mall"))));
    EXPECT_EQ(call("get.onlineshop.myaddresslist", {{"userid", owner}}, "mall")["data"].size(), 1u);
    EXPECT_TRUE(ok(
        first(call("set.onlineshop.myaddresslist", {{"userid", owner}, {"addressid", address["addressid"]}}, "mall"))));
}

// The stand-in program as scripts/run starts it, on a state file; stopped (SIGTERM, as Ctrl-C or
// the end of a run stops it) when it goes.
class StandinProgram {
public:
    explicit StandinProgram(const std::filesystem::path& state)
    {
        const std::string command = "echo $$; exec env NEARWELL_REQUEST_KEY=" + std::string(StandinHttpTest::kKey) +
                                    " " + shellQuote(NEARWELL_STANDIN_PROGRAM) + " --port 0 --push-port 0 --state " +
                                    shellQuote(state.string()) + " 2>/dev/null";
        pipe_ = popen(command.c_str(), "r");
        if (!pipe_) return;
        const std::string pid = line();
        root = line();
        if (!pid.empty()) pid_ = std::stoi(pid);
    }
    ~StandinProgram()
    {
        if (pid_ > 0) kill(pid_, SIGTERM);
        if (pipe_) pclose(pipe_);
    }
    StandinProgram(const StandinProgram&) = delete;
    StandinProgram& operator=(const StandinProgram&) = delete;

    // "http://127.0.0.1:PORT/", empty when it did not start.
    std::string root;

private:
    std::string line()
    {
        char buffer[256];
        if (!fgets(buffer, sizeof buffer, pipe_)) return {};
        std::string text = buffer;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    FILE* pipe_ = nullptr;
    int pid_ = 0;
};

TEST_F(StandinOrdersTest, TheProgramStartedAgainOnItsStateFileKeepsMembersOrdersAndNumbers)
{
    const auto file = scratch() / "program-state.sqlite";
    std::string member, number;
    {
        StandinProgram program(file);
        ASSERT_FALSE(program.root.empty());
        callAt(program.root, "set.sms.sendcode", {{"mobile", "13700005051"}, {"type", "0"}});
        const std::string code = standinSmsCodeAt(program.root, "13700005051");
        member = first(callAt(program.root, "set.member.register",
                              {{"mobile", "13700005051"}, {"code", code}, {"password", "pw2026"}}))["userid"]
                     .dump();
        number = first(callAt(program.root, "set.onlineshop.createorder",
                              {{"userid", member}, {"products", Json::array({line("103", "1")}).dump()}, {"ucid", ""}},
                              "mall"))["orderid"];
        ASSERT_FALSE(number.empty());
    }
    StandinProgram again(file);
    ASSERT_FALSE(again.root.empty());
    EXPECT_EQ(
        first(callAt(again.root, "set.member.login", {{"username", "13700005051"}, {"password", "pw2026"}}))["userid"]
            .dump(),
        member);
    EXPECT_EQ(first(callAt(again.root, "get.onlineshop.myorderdetail", {{"userid", member}, {"ordersid", number}},
                           "mall"))["statusinfo"],
              "待付款");
    const std::string next =
        first(callAt(again.root, "set.onlineshop.createorder",
                     {{"userid", member}, {"products", Json::array({line("103", "3")}).dump()}}, "mall"))["orderid"];
    EXPECT_NE(next, number);
    EXPECT_FALSE(next.empty());
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
