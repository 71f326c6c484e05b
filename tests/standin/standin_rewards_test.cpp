// What the stand-in keeps of a member's rewards: sign-ins by day, one gold balance spent by
// exchanges and raised by sign-ins and comments, coupons held and used, and family accounts, all
// of it still there when the state opens again on the same file. The fixtures here are small
// answers of the shape the real ones have.
#include <chrono>
#include <map>
#include <set>

#include "standin/state.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The explicit Json::array keeps a one-record answer a list of one row, which is what first()
// below indexes into.
Json envelope(Json record) { return Json{{"verification", 1}, {"total", 1}, {"data", Json::array({std::move(record)})}}; }
Json list(Json records)
{
    // The count is read before the rows are moved into the answer, so total matches the number of
    // rows, 0 for an empty list.
    const auto total = static_cast<long long>(records.size());
    return Json{{"verification", 1}, {"total", total}, {"data", std::move(records)}};
}

// Each test drives a StandinState through call(), which takes the state's own answer or falls back
// on a fixture and then has the state settle the text. Two kinds of member appear: 10086, who
// starts from what the fixtures say, and members made by registerMember(), who start with nothing.
// Expected values that differ from the fixtures therefore show that the state replaced them.
class StandinRewardsTest : public PlatformTest {
protected:
    // The fixture answers by call name; "get.goods.detial" and "get.goods.list" by their id and list.
    std::map<std::string, Json> fixtures = {
        {"set.sms.sendcode", envelope({{"state", 1}, {"msg", "验证码已发送"}})},
        {"set.member.register", envelope({{"state", 1}, {"msg", "注册成功"}, {"userid", 10099}})},
        {"get.member.information",
         envelope({{"userid", 10086}, {"userName", "晚报读者"}, {"priceNum", "35.50"}, {"isSigned", "0"}, {"createhomeid", "880"},
                   {"homeid", "0"}, {"isMemberOfHomeAccount", "0"}, {"isHomeAccountMaster", "0"}, {"HomeGold", "0"}})},
        {"get.member.signlog",
         envelope({{"dayandyear", "1999年1月"}, {"userscore", "500"}, {"homescore", "120"}, {"todaysigned", 0}, {"daylist", Json::array()}})},
        {"set.member.signrecord", envelope({{"state", 1}, {"SignInScore", "5"}, {"msg", "签到成功"}})},
        {"get.member.scorelog", list(Json::array({Json{{"usetime", "2026-12-15 21:40:05"}, {"Score", "-20.00"}, {"Source", "兑换马克杯"}}}))},
        {"get.member.integralrole",
         list(Json::array({Json{{"Title", "每日签到"}, {"money", "5"}, {"Count", 0}, {"limit", 1}},
                           Json{{"Title", "发表评论"}, {"money", "5"}, {"Count", 0}, {"limit", 2}}}))},
        {"set.discuss.list", envelope({{"state", 5001}, {"msg", "评论成功"}, {"gift", "+5金币"}})},
        {"set.order.create", envelope({{"state", 1}, {"msg", "兑换成功"}, {"orderid", "JB2026121600302"}})},
        {"get.order.list", list(Json::array({Json{{"orderid", "JB2026121500101"}}}))},
        {"get.goods.detial/48302", envelope({{"id", 48302}, {"name", "城东烘焙蛋糕兑换券"}, {"Integral", 30}})},
        {"get.goods.detial/48401", envelope({{"id", 48401}, {"name", "五常大米 5kg 家庭装"}, {"Integral", 100}})},
        {"get.goods.list/7", list(Json::array({Json{{"id", 48401}}}))},
        {"get.onlineshop.coupon",
         list(Json::array({Json{{"couponid", 9101}, {"productclass", "生鲜水果"}, {"couponprices", 5}, {"uselimit", 39}, {"isreceive", 0}},
                           Json{{"couponid", 9102}, {"productclass", "全场通用"}, {"couponprices", 10}, {"uselimit", 99}, {"isreceive", 1}}}))},
        {"set.onlineshop.coupon", envelope({{"state", 0}, {"msg", "您已领取过该优惠券"}})},
        {"set.onlineshop.mycoupon",
         envelope({{"state", 1}, {"msg", "添加成功"}, {"coupon", {{"couponprices", 10}, {"uselimit", 0}, {"productclass", "圣诞券"}}}})},
        {"get.onlineshop.mycoupon", list(Json::array({Json{{"ucid", 3300001}, {"state", 1}, {"stateinfo", "未使用"}}}))},
        {"get.goods.detial/101", envelope({{"goodsid", 101}, {"name", "西湖龙井明前茶 250g 罐装"}, {"groupprice", 168.0}, {"isdelivery", 1}})},
        {"get.onlineshop.ordersure",
         envelope({{"userglod", 500}, {"familyglod", -1}, {"moneytoglod", 100},
                   {"coupondata", Json::array({Json{{"ucid", 41002}, {"couponprices", 10}, {"uselimit", 0}}})},
                   {"packagedata", Json::array()}})},
        {"set.onlineshop.createorder", envelope({{"state", 1}, {"orderid", "WM2026121641001"}, {"OrderPayPrice", 88.0}})},
        {"get.onlineshop.orderpay", envelope({{"state", 1}, {"msg", "支付成功"}})},
        {"set.homeaccount.add", envelope({{"state", 1}, {"recode", "900"}, {"msg", "家庭账户开通成功"}})},
        {"get.homerelation.check", envelope({{"state", 0}, {"msg", "暂无邀请"}})},
        {"get.homerelationrole.list", list(Json::array({Json{{"roleid", "2"}, {"rolename", "妈妈"}}}))},
    };

    // The fixture of a call: goods by their id, goods lists by their kind, the rest by name.
    std::optional<std::string> fixtureFor(const std::string& method, const Json& given) const
    {
        // A goods call with id "48302" looks up "get.goods.detial/48302". The id may come as
        // goodid or goodsid, goodid winning, and must be text, because value() with a string
        // default throws on a number. With no id the key ends in a bare slash and matches nothing.
        std::string key = method;
        if (method == "get.goods.detial") key += "/" + given.value("goodid", given.value("goodsid", std::string()));
        if (method == "get.goods.list") key += "/" + given.value("goodtype", std::string());
        const auto it = fixtures.find(key);
        // An unknown name gives no value rather than an empty answer, so the caller decides what
        // stands in for it.
        return it == fixtures.end() ? std::nullopt : std::optional<std::string>(it->second.dump());
    }

    // Tests that open the state a second time pass a path, and it must be the same one both times;
    // the others leave it out.
    std::unique_ptr<standin::StandinState> open(const std::filesystem::path& file = {})
    {
        // The state gets this lookup so that it can ask for fixtures itself, by call name and
        // parameters; the api name is ignored. The lambda holds a pointer to the test object, so
        // the state must not outlive the test. The tests keep it in a local variable, which sees
        // to that.
        auto state = std::make_unique<standin::StandinState>(
            file, [this](const std::string&, const std::string& method, const Json& given) { return fixtureFor(method, given); });
        // This has to be EXPECT and not ASSERT: a fatal assertion returns without a value, which
        // does not compile in a function that returns a pointer.
        EXPECT_TRUE(state->open());
        // Only 10086 is declared as belonging to the fixtures. Ids handed out on registration are
        // not in this set, and the tests expect none of the fixtures' gold, coupons or family for
        // them.
        state->setFixtureMembers({"10086"});
        return state;
    }

    // The state's answer or else the fixture's, with what the state adds.
    Json call(standin::StandinState& state, const std::string& method, const Json& given, const std::string& api = "news")
    {
        // Three sources in order: the state, the fixture, then an empty data list for a call
        // neither knows. The api name matters to the state, so coupon and shop order calls pass
        // "mall" while the rest keep the default "news".
        const std::string body = state.answer(api, method, given).value_or(fixtureFor(method, given).value_or(R"({"data": []})"));
        // The settling step runs whichever source supplied the body, and its result is what the
        // tests look at. Text that is not valid JSON throws here and fails the test.
        return Json::parse(state.settle(api, method, given, body));
    }

    // The reply must have at least one row in data, since the const lookup does not check. The row
    // is returned as a copy, so it stays valid after a temporary reply passed in is gone.
    static Json first(const Json& reply) { return reply["data"][0]; }

    // A member the state makes, with an id of the state's own (60001 the first).
    std::string registerMember(standin::StandinState& state, const std::string& mobile)
    {
        // The code has to be requested first: registration is checked against a code that the next
        // line reads back from the state for the same number.
        call(state, "set.sms.sendcode", {{"mobile", mobile}, {"type", "0"}});
        const std::string code = state.latestSmsCode(mobile).value_or("");
        // The userid is a number in the reply, so dump() gives the bare digits, 60001 without
        // quotes, ready to be sent as the text userid of later calls.
        return first(call(state, "set.member.register",
                          {{"mobile", mobile}, {"code", code}, {"password", "pw"}}))["userid"]
            .dump();
    }
    long long gold(standin::StandinState& state, const std::string& member)
    {
        // priceNum is text and stoll stops at the first character that is not a digit, so only
        // whole gold is compared: "35.50" would read as 35.
        return std::stoll(first(call(state, "get.member.information", {{"userid", member}}))["priceNum"].get<std::string>());
    }
};

TEST_F(StandinRewardsTest, ANewMemberSignsInOnceADayAndKeepsItAcrossARestart)
{
    const auto file = scratch() / "state.sqlite";
    {
        // The inner block ends the life of this state before the second one opens the file, so
        // what is read afterwards can only have come from the file.
        auto state = open(file);
        const std::string member = registerMember(*state, "13700001111");
        // A new member starts with nothing: no gold, no sign-in, no family.
        Json info = first(call(*state, "get.member.information", {{"userid", member}}));
        // The fixture record says 35.50 gold and created home 880. Zeros here and below show that
        // neither reaches a member who has just registered.
        EXPECT_EQ(info["priceNum"], "0");
        EXPECT_EQ(info["isSigned"], "0");
        EXPECT_EQ(info["createhomeid"], "0");
        Json month = first(call(*state, "get.member.signlog", {{"userid", member}}));
        EXPECT_EQ(month["todaysigned"], 0);
        EXPECT_EQ(month["userscore"], "0");
        for (const auto& day : month["daylist"]) EXPECT_EQ(day["issign"], 0);

        EXPECT_EQ(first(call(*state, "set.member.signrecord", {{"UserID", member}}))["state"], 1);
        // A second sign-in on the same day is answered with state 0 and its own message, and the
        // balance below stays at 5, not 10.
        Json again = first(call(*state, "set.member.signrecord", {{"UserID", member}}));
        EXPECT_EQ(again["state"], 0);
        EXPECT_EQ(again["msg"], "今天已经签过到了，明天再来吧");
        EXPECT_EQ(gold(*state, member), 5);
    }
    auto state = open(file);
    // The id is written out because the variable in the block above is gone; the first member made
    // in a fresh file gets 60001.
    const std::string member = "60001";
    EXPECT_EQ(gold(*state, member), 5);
    // The refusal must survive the restart too. A balance kept without the day of the sign-in
    // would let the member collect another 5 here.
    EXPECT_EQ(first(call(*state, "set.member.signrecord", {{"UserID", member}}))["state"], 0);
    Json month = first(call(*state, "get.member.signlog", {{"userid", member}}));
    EXPECT_EQ(month["todaysigned"], 1);
    EXPECT_EQ(month["userscore"], "5");
    // Counting the stamped days complements the check on today's row: today must be stamped, and a
    // total of 1 means no other day of the month is.
    int stamped = 0;
    for (const auto& day : month["daylist"]) {
        if (day["istaday"] == 1) {
            EXPECT_EQ(day["issign"], 1);
        }
        stamped += day["issign"].get<int>();
    }
    EXPECT_EQ(stamped, 1);
    // No fixture exists for this call, so the answer can only be the state's. Its state is the
    // text "1", unlike the number that the set call returns.
    EXPECT_EQ(first(call(*state, "get.member.signrecord", {{"UserID", member}}))["state"], "1");
    EXPECT_EQ(first(call(*state, "get.member.information", {{"userid", member}}))["isSigned"], "1");
    Json log = call(*state, "get.member.scorelog", {{"userid", member}, {"pageIndex", 1}});
    // One row means that the fixture's mug exchange is not shown to a member who never made it.
    // The assertion is fatal because the next lines index the row.
    ASSERT_EQ(log["data"].size(), 1u);
    EXPECT_EQ(log["data"][0]["Score"], "+5.00");
    EXPECT_EQ(log["data"][0]["Source"], "每日签到");
    // The first rule is the daily sign-in; its Count rises from the fixture's 0 to 1 for this
    // member.
    EXPECT_EQ(first(call(*state, "get.member.integralrole", {{"isgold", 1}, {"uid", member}}))["Count"], 1);
}

// The month is this one, by the standard library's own calendar.
TEST_F(StandinRewardsTest, TheSignInMonthIsTodaysMonth)
{
    using namespace std::chrono;
    auto state = open();
    // The stand-in's clock is the server's zone (UTC+8, no summer time).
    const auto day = floor<days>(system_clock::now() + hours(8));
    // The day number is split into year, month and day so that the expected title, month length
    // and today's row all derive from the same instant.
    const year_month_day today{day};
    const auto monthStart = sys_days{today.year() / today.month() / 1};
    // The last day of the month is also its length, so 28, 29, 30 and 31 come out right without a
    // table.
    const unsigned length = static_cast<unsigned>(year_month_day_last{today.year() / today.month() / last}.day());
    Json month = first(call(*state, "get.member.signlog", {{"userid", "10086"}}));
    // The month has no leading zero, so January gives "1月" and not "01月". The fixture's 1999 title
    // must have been replaced.
    EXPECT_EQ(month["dayandyear"], std::to_string(static_cast<int>(today.year())) + "年" +
                                       std::to_string(static_cast<unsigned>(today.month())) + "月");
    // The fixture's daylist is empty, so these rows are built by the state. A wrong length stops
    // the test before the loop indexes past the end.
    ASSERT_EQ(month["daylist"].size(), length);
    for (unsigned d = 0; d < length; ++d) {
        const Json& entry = month["daylist"][d];
        EXPECT_EQ(entry["mouthday"], d + 1);
        // c_encoding counts from Sunday as 0 to Saturday as 6, and dayweek follows the same
        // numbering. The day number is printed on failure.
        EXPECT_EQ(entry["dayweek"], weekday{monthStart + days(d)}.c_encoding()) << d + 1;
        // The flag is 1 on today's row alone and 0 on the others.
        EXPECT_EQ(entry["istaday"], d + 1 == static_cast<unsigned>(today.day()) ? 1 : 0);
    }
    // The fixture member starts from the fixtures' gold.
    EXPECT_EQ(month["userscore"], "500");
    EXPECT_EQ(month["homescore"], "120");
}

TEST_F(StandinRewardsTest, ExchangesSpendTheGoldAndAreRefusedBeyondIt)
{
    auto state = open();
    const std::string member = registerMember(*state, "13700002222");
    // The product lists are written with single quotes, which strict JSON does not allow, so the
    // state has to accept this form. The shop order further down sends a properly quoted list
    // instead.
    const std::string cake = "[{'productid':'48302','skuid':'0','quetity':'1'}]";
    const std::string rice = "[{'productid':'48401','skuid':'0','quetity':'1'}]";
    // A new member's 5 gold buys no cake, and it has no family to pay for rice.
    call(*state, "set.member.signrecord", {{"UserID", member}});
    // The cake costs 30 and the member has 5 from the sign-in. The fixture for this call would
    // report success, so the refusal is the state's own.
    Json refused = first(call(*state, "set.order.create", {{"userid", member}, {"products", cake}}));
    EXPECT_EQ(refused["state"], 0);
    EXPECT_EQ(refused["msg"], "金币不足，无法兑换");
    EXPECT_EQ(first(call(*state, "set.order.create", {{"userid", member}, {"products", rice}}))["state"], 0);
    // Neither refusal may touch the balance.
    EXPECT_EQ(gold(*state, member), 5);

    // The fixture member's 500: each exchange spends 30 under a code of its own, until the gold
    // runs out; the family's 120 pays one rice.
    std::set<std::string> codes;
    // 500 gold at 30 each allows 16 exchanges, 480 in total, and leaves 20. The seventeenth, after
    // the loop, is refused.
    for (int i = 0; i < 16; ++i) {
        Json answer = first(call(*state, "set.order.create", {{"userid", "10086"}, {"products", cake}}));
        ASSERT_EQ(answer["state"], 1) << i;
        codes.insert(answer["orderid"].get<std::string>());
    }
    // The set drops duplicates, so 16 entries prove 16 different codes, where the fixture would
    // repeat the same orderid each time.
    EXPECT_EQ(codes.size(), 16u);
    EXPECT_EQ(gold(*state, "10086"), 20);
    EXPECT_EQ(first(call(*state, "set.order.create", {{"userid", "10086"}, {"products", cake}}))["state"], 0);
    // Rice costs 100, more than the 20 the member has left, so success here shows that the family
    // balance pays. It goes from 120 to 20, which is why the second rice is refused with the
    // family's message.
    EXPECT_EQ(first(call(*state, "set.order.create", {{"userid", "10086"}, {"products", rice}}))["state"], 1);
    EXPECT_EQ(first(call(*state, "get.member.signlog", {{"userid", "10086"}}))["homescore"], "20");
    EXPECT_EQ(first(call(*state, "set.order.create", {{"userid", "10086"}, {"products", rice}}))["msg"], "家庭金币不足，无法兑换");

    // The records and "我的兑换" list them first, over the fixture's rows.
    Json log = call(*state, "get.member.scorelog", {{"userid", "10086"}, {"pageIndex", 1}});
    // 16 cakes, one rice and the fixture's own row make 18; refused exchanges leave no record. The
    // rice was last, so it comes first, and the fixture's row closes the list at index 17.
    ASSERT_EQ(log["data"].size(), 18u);
    EXPECT_EQ(log["data"][0]["Score"], "-100.00");
    EXPECT_EQ(log["data"][1]["Source"], "兑换城东烘焙蛋糕兑换券");
    EXPECT_EQ(log["data"][17]["Source"], "兑换马克杯");
    Json exchanges = call(*state, "get.order.list", {{"userid", "10086"}, {"ordertype", "7"}, {"pageIndex", 1}});
    ASSERT_EQ(exchanges["data"].size(), 18u);
    // The newest exchange is the rice, marked as paid with family gold.
    EXPECT_EQ(exchanges["data"][0]["OrderItem"][0]["isHomeGoldChange"], 1);
    EXPECT_EQ(exchanges["data"][17]["orderid"], "JB2026121500101");
    // This member's two exchanges were both refused, so the list is empty, and the fixture's order
    // is not shown either.
    EXPECT_TRUE(call(*state, "get.order.list", {{"userid", member}, {"ordertype", "7"}, {"pageIndex", 1}})["data"].empty());
}

TEST_F(StandinRewardsTest, CommentsEarnTheirGiftUpToTheDailyLimit)
{
    auto state = open();
    const std::string member = registerMember(*state, "13700003333");
    // The same comment is sent three times; repeating identical text still earns the gift, as only
    // the number per day limits it.
    const Json comment{{"userid", member}, {"newsid", "101"}, {"content", "好"}};
    EXPECT_EQ(first(call(*state, "set.discuss.list", comment))["gift"], "+5金币");
    EXPECT_EQ(first(call(*state, "set.discuss.list", comment))["gift"], "+5金币");
    // The rules allow two a day: the third earns nothing and says nothing of gold.
    EXPECT_EQ(first(call(*state, "set.discuss.list", comment))["gift"], "");
    // Two gifts of 5 make 10; the third comment adds nothing.
    EXPECT_EQ(gold(*state, member), 10);
    Json rules = call(*state, "get.member.integralrole", {{"isgold", 1}, {"uid", member}});
    // Counts are kept per rule: comments raise the second rule to its limit of 2 and leave the
    // sign-in rule at 0.
    EXPECT_EQ(rules["data"][0]["Count"], 0);
    EXPECT_EQ(rules["data"][1]["Count"], 2);
}

TEST_F(StandinRewardsTest, CouponsAreReceivedOnceListedNewestFirstAndUsedOnce)
{
    const auto file = scratch() / "state.sqlite";
    // Declared outside the block because the id is needed again once the state has been reopened.
    std::string member;
    {
        auto state = open(file);
        member = registerMember(*state, "13700004444");
        // A new member holds none: the centre offers both, "我的优惠券" is empty.
        const Json offered = call(*state, "get.onlineshop.coupon", {{"userid", member}}, "mall");
        // The fixture marks coupon 9102 as received. That mark belongs to 10086 and must be
        // cleared for a new member.
        for (const auto& row : offered["data"]) EXPECT_EQ(row["isreceive"], 0);
        EXPECT_TRUE(call(*state, "get.onlineshop.mycoupon", {{"userid", member}, {"usestate", 1}}, "mall")["data"].empty());
        // The fixture answers this call with a refusal, so state 1 shows that the state decides by
        // what this member holds. Asking again gets the refusal.
        EXPECT_EQ(first(call(*state, "set.onlineshop.coupon", {{"userid", member}, {"couponid", 9102}}, "mall"))["state"], 1);
        EXPECT_EQ(first(call(*state, "set.onlineshop.coupon", {{"userid", member}, {"couponid", 9102}}, "mall"))["msg"], "您已领取过该优惠券");
        // A code works once per member: the first entry adds the coupon, the repeat is refused
        // and, as the count of two after the restart shows, adds no second copy.
        EXPECT_EQ(first(call(*state, "set.onlineshop.mycoupon", {{"userid", member}, {"couponcode", "WBXMAS2026"}}, "mall"))["state"], 1);
        EXPECT_EQ(first(call(*state, "set.onlineshop.mycoupon", {{"userid", member}, {"couponcode", "WBXMAS2026"}}, "mall"))["state"], 0);
        // The fixture member's received coupon stays received.
        EXPECT_EQ(first(call(*state, "set.onlineshop.coupon", {{"userid", "10086"}, {"couponid", 9102}}, "mall"))["state"], 0);
    }
    auto state = open(file);
    Json centre = call(*state, "get.onlineshop.coupon", {{"userid", member}}, "mall");
    EXPECT_EQ(centre["data"][0]["isreceive"], 0);
    EXPECT_EQ(centre["data"][1]["isreceive"], 1);
    Json mine = call(*state, "get.onlineshop.mycoupon", {{"userid", member}, {"usestate", 1}}, "mall");
    // One coupon was received in the centre and one added by code. The code came later, so its
    // coupon is listed first.
    ASSERT_EQ(mine["data"].size(), 2u);
    EXPECT_EQ(mine["data"][0]["productclass"], "圣诞券");
    EXPECT_EQ(mine["data"][0]["couponcode"], "WBXMAS2026");
    EXPECT_EQ(mine["data"][1]["productclass"], "全场通用");
    EXPECT_EQ(mine["data"][1]["stateinfo"], "未使用");

    // The confirmation offers the member's own coupons and gold; an order uses a coupon once, and
    // its gold when it is paid.
    call(*state, "set.member.signrecord", {{"UserID", member}});
    // The fixture offers 500 gold and a coupon with ucid 41002; both must give way to the member's
    // own 5 gold and two coupons.
    Json terms = first(call(*state, "get.onlineshop.ordersure", {{"userid", member}}, "mall"));
    EXPECT_EQ(terms["userglod"], 5);
    ASSERT_EQ(terms["coupondata"].size(), 2u);
    // Both held coupons take 10 off and the order of 168 is above the 99 that one of them
    // requires, so the sum below would be the same for either.
    const Json ucid = terms["coupondata"][1]["ucid"];
    const Json products = Json::array({Json{{"productid", "101"}, {"quetity", "1"}, {"skuid", ""}}});
    const Json order{{"userid", member}, {"products", products.dump()}, {"ucid", ucid.dump()}, {"useglod", 5}, {"goldtype", 1}};
    Json created = first(call(*state, "set.onlineshop.createorder", order, "mall"));
    EXPECT_EQ(created["state"], 1);
    // 168.00 less the coupon's 10 is 158.00. Five gold at 100 to the yuan takes off another 0.05,
    // leaving 157.95.
    EXPECT_DOUBLE_EQ(created["OrderPayPrice"].get<double>(), 157.95);
    // Creating the order reserves nothing visible: the balance is still 5 here and drops to 0 only
    // after the payment below.
    EXPECT_EQ(gold(*state, member), 5);
    EXPECT_EQ(first(call(*state, "get.onlineshop.orderpay",
                         {{"userid", member}, {"orderid", created["orderid"]}, {"payfee", "157.95"}}, "mall"))["state"],
              1);
    EXPECT_EQ(gold(*state, member), 0);
    EXPECT_EQ(first(call(*state, "get.member.scorelog", {{"userid", member}}))["Source"], "商城抵扣");
    // The same order is refused for two reasons that now both hold, since its coupon is used and
    // its 5 gold is spent.
    EXPECT_EQ(first(call(*state, "set.onlineshop.createorder", order, "mall"))["state"], 0);
    EXPECT_EQ(call(*state, "get.onlineshop.ordersure", {{"userid", member}}, "mall")["data"][0]["coupondata"].size(), 1u);
    EXPECT_EQ(call(*state, "get.onlineshop.mycoupon", {{"userid", member}, {"usestate", 1}}, "mall")["data"].size(), 1u);
    // usestate 1 lists unused coupons and 4 the used ones, so the spent coupon moves from one list
    // to the other instead of vanishing.
    Json spent = call(*state, "get.onlineshop.mycoupon", {{"userid", member}, {"usestate", 4}}, "mall");
    ASSERT_EQ(spent["data"].size(), 1u);
    EXPECT_EQ(spent["data"][0]["stateinfo"], "已使用");
    // Gold beyond the balance is refused.
    EXPECT_EQ(first(call(*state, "set.onlineshop.createorder", {{"userid", member}, {"products", products.dump()}, {"useglod", 100}}, "mall"))["msg"],
              "金币不足");
}

TEST_F(StandinRewardsTest, AFamilyAccountIsOpenedOnceAndInvitationsAreAnswered)
{
    const auto file = scratch() / "state.sqlite";
    // The ids and the account code are kept outside the block for use after the restart.
    std::string master, invited, home;
    {
        auto state = open(file);
        master = registerMember(*state, "13700005555");
        invited = registerMember(*state, "13700006666");
        Json opened = first(call(*state, "set.homeaccount.add", {{"userid", master}, {"roleid", "-1"}}));
        EXPECT_EQ(opened["state"], 1);
        // The account code must be text for this conversion; it identifies the family in the
        // invitation and membership calls that follow.
        home = opened["recode"];
        Json again = first(call(*state, "set.homeaccount.add", {{"userid", master}, {"roleid", "-1"}}));
        // A second opening is refused but still returns the code of the existing account, so the
        // caller learns which one it is.
        EXPECT_EQ(again["state"], 0);
        EXPECT_EQ(again["recode"], home);
        EXPECT_EQ(first(call(*state, "set.homerelation.add", {{"userid", invited}, {"homeid", home}, {"roleid", "2"}}))["state"], 1);
        // Inviting someone who already has an invitation waiting from this family gives -3 rather
        // than a second invitation.
        EXPECT_EQ(first(call(*state, "set.homerelation.add", {{"userid", invited}, {"homeid", home}, {"roleid", "2"}}))["state"], -3);
    }
    auto state = open(file);
    Json info = first(call(*state, "get.member.information", {{"userid", master}}));
    EXPECT_EQ(info["createhomeid"], home);
    EXPECT_EQ(info["isHomeAccountMaster"], "1");
    EXPECT_EQ(first(call(*state, "get.homerelation.mailstate", {{"userid", invited}}))["state"], 0);
    Json invitation = first(call(*state, "get.homerelation.check", {{"userid", invited}}));
    // State 2 means an invitation is waiting and comes with its details; the fixture would say 0.
    // Once the invitation is answered, the same call returns 0 again.
    EXPECT_EQ(invitation["state"], 2);
    EXPECT_EQ(invitation["recode"], home);
    // The phone is the one the master registered with, and the role name is found by looking up
    // roleid "2" in the fixture's role list, which gives 妈妈.
    EXPECT_EQ(invitation["masterPhone"], "13700005555");
    EXPECT_EQ(invitation["relativerole"], "妈妈");
    Json waiting = first(call(*state, "get.homerelation.list", {{"homeid", home}, {"userid", master}}));
    EXPECT_EQ(waiting["selfinfo"]["isowner"], "1");
    // The invited member is already listed while the invitation is open, with state "2" as text;
    // the master is described in selfinfo and not counted among the relations.
    ASSERT_EQ(waiting["relationlist"].size(), 1u);
    EXPECT_EQ(waiting["relationlist"][0]["state"], "2");

    // Operation "1" accepts the invitation; "4", used further down, leaves the family.
    EXPECT_EQ(first(call(*state, "update.homerelation.add", {{"userid", invited}, {"homeid", home}, {"operation", "1"}}))["state"], 1);
    EXPECT_EQ(first(call(*state, "get.homerelation.check", {{"userid", invited}}))["state"], 0);
    // A member who joins has the family in homeid, while the master who opened it has it in
    // createhomeid.
    EXPECT_EQ(first(call(*state, "get.member.information", {{"userid", invited}}))["homeid"], home);
    EXPECT_EQ(first(call(*state, "set.homeaccount.add", {{"userid", invited}, {"roleid", "-2"}}))["state"], 0);
    // The member quits; the master dissolves; then a new account may be opened.
    EXPECT_EQ(first(call(*state, "update.homerelation.add", {{"userid", invited}, {"homeid", home}, {"operation", "4"}}))["state"], 1);
    // Quitting clears the membership flag, and it comes before the master dissolves the account.
    EXPECT_EQ(first(call(*state, "get.member.information", {{"userid", invited}}))["isMemberOfHomeAccount"], "0");
    EXPECT_EQ(first(call(*state, "update.homeaccount.add", {{"userid", master}}))["state"], 1);
    // The refusal of a second account lasts only as long as the first one exists, so after
    // dissolving it the same call succeeds.
    EXPECT_EQ(first(call(*state, "set.homeaccount.add", {{"userid", master}, {"roleid", "-1"}}))["state"], 1);
    // The fixture member's family stays the fixtures'.
    EXPECT_EQ(first(call(*state, "set.homeaccount.add", {{"userid", "10086"}, {"roleid", "-1"}}))["recode"], "900");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
