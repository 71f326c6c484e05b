// What the stand-in remembers: members with their own passwords, what they write and switch on,
// and mall orders priced from the stand-in's goods, kept in a file across a restart. The fixtures
// here are small answers of the shape the real ones have.
#include <chrono>
#include <fstream>
#include <map>
#include <optional>

#include "platform/core/date_format.hpp"
#include "platform/data/database.hpp"
#include "standin/fixtures.hpp"
#include "standin/state.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json envelope(Json record) { return Json{{"verification", 1}, {"total", 1}, {"data", Json::array({std::move(record)})}}; }

class StandinStateTest : public PlatformTest {
protected:
    // The fixture answers by call name (the parameters do not pick among them here).
    std::map<std::string, Json> fixtures = {
        {"set.sms.sendcode", envelope({{"state", 1}, {"msg", "验证码已发送"}})},
        {"set.member.register",
         envelope({{"state", 1}, {"msg", "注册成功"}, {"userid", 10099}, {"referralcode", "TW10099"}})},
        {"set.member.login", envelope({{"state", -1}, {"msg", "用户名或密码错误"}})},
        {"set.member.modifypwd", envelope({{"state", 1}, {"msg", "密码修改成功"}})},
        {"set.member.information", envelope({{"state", 1}, {"msg", "修改成功"}})},
        {"get.member.information", envelope({{"userid", 10086}, {"userName", "晚报读者"}})},
        {"set.discuss.list", envelope({{"state", 5001}, {"msg", "评论成功"}})},
        {"get.discuss.list",
         Json{{"verification", 1}, {"total", 1}, {"data", Json::array({Json{{"commentid", 1100}}})}}},
        {"set.news.support", envelope({{"state", 1}, {"msg", "点赞成功"}})},
        {"get.news.detial", envelope({{"newsid", 101}, {"supportnum", 53}, {"issupport", 0}, {"plnum", 27}})},
        {"set.institutions.memberorder", envelope({{"state", 1}})},
        {"get.institutions.list", envelope({{"id", 7}, {"isorder", 0}})},
        {"get.goods.detial", envelope({{"goodsid", 101}, {"name", "西湖龙井明前茶 250g 罐装"}, {"groupprice", 168.0}})},
        {"get.onlineshop.ordersure",
         envelope({{"orderfreight", 10},
                   {"userglod", 500},
                   {"moneytoglod", 100},
                   {"coupondata",
                    Json::array({Json{
                        {"ucid", 41002}, {"couponprices", 10}, {"uselimit", 0}, {"productclass", "全场通用券"}}})},
                   {"packagedata", Json::array({Json{{"myrpid", 41011}, {"rpmoney", 5}}})}})},
        {"set.onlineshop.createorder",
         envelope({{"state", 1}, {"orderid", "WM2026121641001"}, {"OrderPayPrice", 88.0}})},
        {"get.onlineshop.orderpay", envelope({{"state", 1}, {"msg", "支付成功"}})},
        {"get.onlineshop.myorderlist", Json{{"verification", 1}, {"total", 0}, {"data", Json::array()}}},
        {"set.interact.add", envelope({{"state", 1}, {"msg", "发布成功"}})},
        {"set.source.add", envelope({{"state", 1}, {"msg", "报料成功"}})},
        // Someone else's rows, as the paper's fallback answers give them.
        {"get.interact.list", envelope({{"sourceid", 2601}, {"ownerid", 10086}})},
        {"get.activestates.list", envelope({{"mainclass", 3}, {"sourceid", "502"}, {"userid", "21"}})},
        {"set.media.userorder", envelope({{"state", 1}, {"msg", "订阅成功"}})},
        {"get.media.classlist", envelope({{"cid", 1}, {"cname", "政务发布"}})},
        {"get.media.list", Json{{"verification", 1},
                                {"total", 2},
                                {"data", Json::array({Json{{"id", 51}, {"name", "塔恩威克发布"}, {"isorder", 0}},
                                                      Json{{"id", 53}, {"name", "塔恩威克气象"}, {"isorder", 0}}})}}},
        {"get.media.infolist",
         envelope({{"infoid", 5301}, {"title", "明日有雪"}, {"indeximg", ""}, {"releasetime", "2026-12-15 09:30"}})},
        {"get.media.subscribe", envelope({{"mediaid", 51}, {"name", "塔恩威克发布"}, {"information", Json::array()}})},
        {"set.onlineshop.orderrefund", envelope({{"state", 1}, {"msg", "申请成功"}})},
        // The fixture member's gold, which an order's deduction spends.
        {"get.member.signlog", envelope({{"userscore", "500"}, {"homescore", "0"}})},
        {"get.member.balance", envelope({{"account", "12.30"}, {"state", 1}, {"msg", ""}})},
        {"update.member.balance", envelope({{"state", 1}, {"msg", "提现申请已提交"}})},
        {"get.member.tradrecords", envelope({{"reward", "+5.00"}, {"recordid", "47001"}, {"source", "打赏"}})},
    };

    std::unique_ptr<standin::StandinState> open(const std::filesystem::path& file = {})
    {
        auto state = std::make_unique<standin::StandinState>(
            file, [this](const std::string&, const std::string& method, const Json&) -> std::optional<std::string> {
                auto it = fixtures.find(method);
                if (it == fixtures.end()) return std::nullopt;
                return it->second.dump();
            });
        EXPECT_TRUE(state->open());
        state->setFixtureMembers({"10086"});
        return state;
    }

    // A call as the server answers it: the state's own answer, else the fixture, then what the
    // state adds.
    Json call(standin::StandinState& state, const std::string& method, const Json& given, const std::string& api = "news")
    {
        auto body = state.answer(api, method, given);
        if (!body) {
            auto it = fixtures.find(method);
            body = it == fixtures.end() ? std::string("{\"data\": []}") : it->second.dump();
        }
        return Json::parse(state.settle(api, method, given, *body));
    }

    static Json first(const Json& reply) { return reply["data"][0]; }

    void registerMember(standin::StandinState& state, const std::string& mobile, const std::string& password)
    {
        call(state, "set.sms.sendcode", {{"mobile", mobile}, {"type", "0"}});
        const std::string code = state.latestSmsCode(mobile).value_or("");
        ASSERT_EQ(first(call(state, "set.member.register",
                             {{"mobile", mobile}, {"code", code}, {"password", password}}))["state"],
                  1);
    }
};

TEST(StandinPasswordHash, MatchesThePublishedPbkdf2HmacSha256Vectors)
{
    // RFC 7914, section 11 / the PBKDF2-HMAC-SHA256 vectors: P = "password", S = "salt".
    EXPECT_EQ(standin::StandinState::passwordHash("password", "salt", 1),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(standin::StandinState::passwordHash("password", "salt", 2),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
}

TEST_F(StandinStateTest, ARegisteredMemberSignsInWithItsOwnPasswordAcrossARestart)
{
    const auto file = scratch() / "state.sqlite";
    {
        auto state = open(file);
        // A wrong code, then the right one.
        call(*state, "set.sms.sendcode", {{"mobile", "13700001111"}, {"type", "0"}});
        EXPECT_EQ(first(call(*state, "set.member.register", {{"mobile", "13700001111"}, {"code", "111111"}, {"password", "pw1"}}))["state"], -1);
        registerMember(*state, "13700001111", "mein-pass");
        // The same number again is refused.
        EXPECT_EQ(first(call(*state, "set.member.register", {{"mobile", "13700001111"}, {"code", "246810"}, {"password", "x"}}))["state"], 0);
        // A second member gets an id of its own.
        registerMember(*state, "13700002222", "other");
        EXPECT_NE(
            first(call(*state, "set.member.login", {{"username", "13700002222"}, {"password", "other"}}))["userid"],
            60001);
    }
    auto state = open(file);
    Json signedIn = first(call(*state, "set.member.login", {{"username", "13700001111"}, {"password", "mein-pass"}}));
    EXPECT_EQ(signedIn["state"], 1);
    // The state's own id, not the one the canned registration answer names (a fixture login's).
    EXPECT_EQ(signedIn["userid"], 60001);
    EXPECT_EQ(signedIn["usermobile"], "13700001111");
    EXPECT_EQ(first(call(*state, "set.member.login", {{"username", "13700001111"}, {"password", "wrong"}}))["state"], -1);

    // The file holds no password in the clear.
    Database database(file);
    ASSERT_TRUE(database.open());
    for (const auto& row : database.executeQuery("SELECT * FROM members")) EXPECT_EQ(row.dump().find("mein-pass"), std::string::npos);
}

TEST_F(StandinStateTest, ProfileAndPasswordChangesShowInLaterAnswers)
{
    auto state = open();
    registerMember(*state, "13700003333", "old");
    call(*state, "set.member.information", {{"userid", "60001"}, {"nickname", "江边读者"}});
    EXPECT_EQ(first(call(*state, "get.member.information", {{"userid", "60001"}}))["userName"], "江边读者");

    EXPECT_EQ(first(call(*state, "set.member.modifypwd",
                         {{"userid", "60001"}, {"oldpwd", "wrong"}, {"newpwd", "new"}}))["state"],
              -1);
    EXPECT_EQ(first(call(*state, "set.member.modifypwd",
                         {{"userid", "60001"}, {"oldpwd", "old"}, {"newpwd", "new"}}))["state"],
              1);
    EXPECT_EQ(first(call(*state, "set.member.login", {{"username", "13700003333"}, {"password", "old"}}))["state"], -1);
    Json signedIn = first(call(*state, "set.member.login", {{"username", "13700003333"}, {"password", "new"}}));
    EXPECT_EQ(signedIn["state"], 1);
    EXPECT_EQ(signedIn["userName"], "江边读者");

    // The fixture member is the fixtures' as before.
    EXPECT_EQ(first(call(*state, "get.member.information", {{"userid", "10086"}}))["userName"], "晚报读者");
}

// Guards the stand-in's second clock: a comment is stamped with the stand-in's time in the
// machine's zone, as the app's own clock reads, not in a zone of its own; a run may fix the start
// and the zone. 1797235200 is 2026-12-14 08:00:00 UTC, 03:00 in New York and 16:00 in Shanghai
// (`TZ=America/New_York date -d @1797235200`, `TZ=Asia/Shanghai date -d @1797235200`).
TEST_F(StandinStateTest, WritingsAreStampedOnTheMachinesClockInItsZone)
{
    constexpr double kStart = 1797235200;
    const struct {
        const char* machineZone;
        const char* runZone;
        const char* stamped;
    } cases[] = {
        {"America/New_York", "", "2026-12-14 03:00"},
        {"Asia/Shanghai", "", "2026-12-14 16:00"},
        {"America/New_York", "UTC", "2026-12-14 08:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machineZone) + " " + c.runZone);
        setDeviceTimeZone(c.machineZone);
        standin::StandinClock::set(kStart, c.runZone);
        auto state = open();
        call(*state, "set.discuss.list", {{"newsid", 101}, {"headid", 0}, {"userid", "10086"}, {"comment", "好消息"}});
        const std::string stamped = first(call(*state, "get.discuss.list", {{"newsid", 101}}))["discusstime"];
        // The clock moves on from the start with the machine's: within the minute here.
        EXPECT_EQ(stamped.substr(0, 16), c.stamped);
        EXPECT_EQ(standin::StandinClock::today(), "2026-12-14");
        EXPECT_NEAR(standin::StandinClock::now(), kStart, 30);
    }
    // Without a start it reads the machine's own time.
    standin::StandinClock::set(std::nullopt, "");
    const double machine = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(standin::StandinClock::now(), machine, 30);
    EXPECT_EQ(standin::StandinClock::timeZone(), "America/New_York");
    setDeviceTimeZone("Asia/Shanghai");
}

TEST_F(StandinStateTest, CommentsLikesAndSubscriptionsShowWhereAReaderLooksNext)
{
    auto state = open();
    call(*state, "set.discuss.list", {{"newsid", 101}, {"headid", 0}, {"userid", "10086"}, {"username", "晚报读者"}, {"comment", "好消息"}});
    Json list = call(*state, "get.discuss.list", {{"newsid", 101}, {"ishot", false}, {"pageIndex", 1}});
    ASSERT_EQ(list["data"].size(), 2u);
    EXPECT_EQ(list["data"][0]["comment"], "好消息");
    EXPECT_EQ(list["total"], 2);
    // Another article, the hot list and a later page keep the fixture's rows.
    EXPECT_EQ(call(*state, "get.discuss.list", {{"newsid", 102}, {"pageIndex", 1}})["data"].size(), 1u);
    EXPECT_EQ(call(*state, "get.discuss.list", {{"newsid", 101}, {"ishot", 1}})["data"].size(), 1u);
    EXPECT_EQ(call(*state, "get.discuss.list", {{"newsid", 101}, {"pageIndex", 2}})["data"].size(), 1u);

    call(*state, "set.news.support", {{"newsid", 101}, {"userid", "10086"}});
    Json page = first(call(*state, "get.news.detial", {{"newsid", 101}, {"userid", "10086"}}));
    EXPECT_EQ(page["issupport"], 1);
    EXPECT_EQ(page["supportnum"], 54);
    EXPECT_EQ(page["plnum"], 28);
    // Another member has not liked it.
    EXPECT_EQ(first(call(*state, "get.news.detial", {{"newsid", 101}, {"userid", "21"}}))["supportnum"], 53);

    call(*state, "set.institutions.memberorder", {{"userid", "10086"}, {"institutionid", "7"}, {"type", "1"}});
    EXPECT_EQ(first(call(*state, "get.institutions.list", {{"userid", "10086"}}))["isorder"], 1);
    call(*state, "set.institutions.memberorder", {{"userid", "10086"}, {"institutionid", "7"}, {"type", "0"}});
    EXPECT_EQ(first(call(*state, "get.institutions.list", {{"userid", "10086"}}))["isorder"], 0);
}

TEST_F(StandinStateTest, AMembersPostsAndReportsAreItsOwnListsAlone)
{
    auto state = open();
    registerMember(*state, "13700004444", "pw");
    const Json mine = {{"ownerid", "60001"}, {"userid", "60001"}, {"sourcetype", "0"}, {"pageIndex", 1}};
    // A new member's own lists are empty, not the paper's fallback rows of someone else.
    EXPECT_TRUE(call(*state, "get.interact.list", mine)["data"].empty());
    EXPECT_TRUE(call(*state, "get.activestates.list", {{"userid", "60001"}, {"pageIndex", 1}})["data"].empty());

    call(*state, "set.interact.add",
         {{"sourcetype", 4},
          {"userid", "60001"},
          {"username", "江边读者"},
          {"title", ""},
          {"details", "江边的早霞"},
          {"images", "{{base}}/pictures/a.jpg,{{base}}/pictures/b.jpg"}});
    call(*state, "set.source.add",
         {{"sourcetype", "1"}, {"userid", "60001"}, {"title", "路灯坏了"}, {"details", "河堤路的路灯不亮"}});
    // A report of no member has no list.
    call(*state, "set.source.add", {{"title", "匿名"}, {"details", "无名报料"}});

    Json items = call(*state, "get.interact.list", mine);
    ASSERT_EQ(items["data"].size(), 2u);
    EXPECT_EQ(items["data"][0]["columname"], "爆料");
    EXPECT_EQ(items["data"][0]["details"], "河堤路的路灯不亮");
    EXPECT_EQ(items["data"][1]["columname"], "我秀");
    EXPECT_EQ(items["data"][1]["sourceType"], 4);
    EXPECT_EQ(items["data"][1]["image"].size(), 2u);
    EXPECT_TRUE(call(*state, "get.interact.list", {{"ownerid", "60001"}, {"userid", "60001"}, {"pageIndex", 2}})["data"]
                    .empty());

    // "个人动态" holds the post alone, and the post asked for again by its id answers it.
    Json activity = call(*state, "get.activestates.list", {{"userid", "60001"}, {"pageIndex", 1}});
    ASSERT_EQ(activity["data"].size(), 1u);
    EXPECT_EQ(activity["data"][0]["mainclass"], 3);
    EXPECT_EQ(activity["data"][0]["title"], "江边的早霞");
    const std::string post = activity["data"][0]["sourceid"];
    Json again = call(*state, "get.activestates.list", {{"userid", "60001"}, {"sourceid", post}, {"mainclassid", 3}});
    ASSERT_EQ(again["data"].size(), 1u);
    EXPECT_EQ(again["data"][0]["sourceid"], post);
    EXPECT_TRUE(
        call(*state, "get.activestates.list", {{"userid", "60001"}, {"sourceid", "1"}, {"mainclassid", 3}})["data"]
            .empty());

    // The fixture member's lists stay the fixtures'.
    EXPECT_EQ(first(call(*state, "get.interact.list", {{"ownerid", "10086"}, {"userid", "10086"}}))["sourceid"], 2601);
}

TEST_F(StandinStateTest, MediaSubscriptionsMakeTheMembersSubscriptionList)
{
    auto state = open();
    // The fixture member leaves 51 and follows 53: "我的订阅" holds 53 over its latest item alone,
    // and the account list flags it.
    call(*state, "set.media.userorder", {{"userid", "10086"}, {"mediaid", "51"}, {"type", "0"}});
    call(*state, "set.media.userorder", {{"userid", "10086"}, {"mediaid", "53"}, {"type", "1"}});
    Json mine = call(*state, "get.media.subscribe", {{"userid", "10086"}, {"topnum", "20"}});
    ASSERT_EQ(mine["data"].size(), 1u);
    EXPECT_EQ(mine["data"][0]["mediaid"], 53);
    EXPECT_EQ(mine["data"][0]["name"], "塔恩威克气象");
    EXPECT_EQ(mine["data"][0]["information"][0]["infoname"], "明日有雪");
    EXPECT_EQ(call(*state, "get.media.list", {{"userid", "10086"}, {"cid", "1"}})["data"][1]["isorder"], 1);
    // Another member's list is the fixture's; a new member has subscribed to nothing yet.
    EXPECT_EQ(first(call(*state, "get.media.subscribe", {{"userid", "21"}}))["mediaid"], 51);
    registerMember(*state, "13700005555", "pw");
    EXPECT_TRUE(call(*state, "get.media.subscribe", {{"userid", "60001"}})["data"].empty());
}

TEST_F(StandinStateTest, TheWalletFollowsPaymentsRefundsAndWithdrawals)
{
    const auto file = scratch() / "state.sqlite";
    auto state = open(file);
    const Json products = Json::array({Json{{"productid", "101"}, {"quetity", "1"}, {"skuid", ""}}});
    const std::string number =
        first(call(*state, "set.onlineshop.createorder", {{"userid", "10086"}, {"products", products.dump()}}, "mall"))["orderid"];
    ASSERT_EQ(first(call(*state, "get.onlineshop.orderpay",
                         {{"userid", "10086"}, {"orderid", number}, {"payfee", "178.00"}}, "mall"))["state"],
              1);
    // The payment heads the member's records, over the paper's.
    Json records = call(*state, "get.member.tradrecords", {{"userid", "10086"}, {"pagesize", 10}, {"pageindex", 1}});
    ASSERT_EQ(records["data"].size(), 2u);
    EXPECT_EQ(records["data"][0]["reward"], "-178.00");
    EXPECT_EQ(records["data"][0]["source"], "商城消费");
    EXPECT_EQ(records["data"][0]["pagetitle"], "西湖龙井明前茶 250g 罐装");
    EXPECT_EQ(records["data"][1]["recordid"], "47001");
    EXPECT_EQ(call(*state, "get.member.tradrecords", {{"userid", "10086"}, {"pageindex", 2}})["data"].size(), 1u);

    // A refund is "退款中" until the paper passes it a while later; then the money comes back.
    call(*state, "set.onlineshop.orderrefund", {{"userid", "10086"}, {"ordersid", number}}, "mall");
    EXPECT_EQ(first(call(*state, "get.onlineshop.myorderdetail", {{"userid", "10086"}, {"ordersid", number}},
                         "mall"))["statusinfo"],
              "退款中");
    {
        Database database(file);
        ASSERT_TRUE(database.open());
        database.executeUpdate("UPDATE orders SET record = json_set(record, '$.refundat', json_extract(record, '$.refundat') - ?)",
                               {standin::kRefundSeconds});
    }
    EXPECT_EQ(first(call(*state, "get.onlineshop.myorderdetail", {{"userid", "10086"}, {"ordersid", number}},
                         "mall"))["statusinfo"],
              "已退款");
    EXPECT_EQ(first(call(*state, "get.member.tradrecords", {{"userid", "10086"}, {"pageindex", 1}}))["reward"], "+178.00");

    // The balance is the paper's until a withdrawal, which takes no more than the balance.
    EXPECT_EQ(first(call(*state, "get.member.balance", {{"userid", "10086"}}))["account"], "12.30");
    EXPECT_EQ(first(call(*state, "update.member.balance", {{"userid", "10086"}, {"account", "99.00"}}))["state"], -1);
    EXPECT_EQ(first(call(*state, "update.member.balance", {{"userid", "10086"}, {"account", "12.30"}}))["state"], 1);
    EXPECT_EQ(first(call(*state, "get.member.balance", {{"userid", "10086"}}))["account"], "0.00");
    EXPECT_EQ(first(call(*state, "get.member.tradrecords", {{"userid", "10086"}, {"pageindex", 1}}))["source"], "提现");

    // A new member starts with nothing.
    registerMember(*state, "13700006666", "pw");
    EXPECT_EQ(first(call(*state, "get.member.balance", {{"userid", "60001"}}))["account"], "0.00");
    EXPECT_TRUE(call(*state, "get.member.tradrecords", {{"userid", "60001"}, {"pageindex", 1}})["data"].empty());
}

TEST_F(StandinStateTest, AnOrderIsPricedFromTheGoodsAndPaidOnlyWithItsAmount)
{
    auto state = open();
    const Json products = Json::array({Json{{"productid", "101"}, {"quetity", "2"}, {"skuid", ""}}});
    // 2 x 168.00 + 10.00 shipping (the goods is not "包邮") - 10.00 coupon - 5.00 red packet - 2.00 of gold (200 at 100 a yuan)
    Json created = first(call(*state, "set.onlineshop.createorder",
                              {{"userid", "10086"}, {"products", products.dump()}, {"ucid", "41002"}, {"myrpid", "41011"},
                               {"useglod", 200}},
                              "mall"));
    EXPECT_DOUBLE_EQ(created["OrderPayPrice"].get<double>(), 329.0);
    const std::string number = created["orderid"];
    EXPECT_NE(number, "WM2026121641001");

    EXPECT_EQ(first(call(*state, "get.onlineshop.myorderlist", {{"userid", "10086"}, {"orderstate", "1"}}, "mall"))["ordersid"], number);
    EXPECT_EQ(first(call(*state, "get.onlineshop.myorderdetail", {{"userid", "10086"}, {"ordersid", number}},
                         "mall"))["price"],
              "329.00");

    // Less than the amount due is refused; the amount due pays it.
    EXPECT_EQ(first(call(*state, "get.onlineshop.orderpay",
                         {{"userid", "10086"}, {"orderid", number}, {"payfee", "88.00"}}, "mall"))["state"],
              -1);
    EXPECT_EQ(first(call(*state, "get.onlineshop.orderpay",
                         {{"userid", "10086"}, {"orderid", number}, {"payfee", "329.00"}}, "mall"))["state"],
              1);
    Json paid = call(*state, "get.onlineshop.myorderlist", {{"userid", "10086"}, {"orderstate", "2"}}, "mall");
    ASSERT_EQ(paid["data"].size(), 1u);
    EXPECT_EQ(paid["data"][0]["statusinfo"], "待发货");
    EXPECT_TRUE(call(*state, "get.onlineshop.myorderlist", {{"userid", "10086"}, {"orderstate", "1"}}, "mall")["data"].empty());
    // Paying again is refused.
    EXPECT_EQ(first(call(*state, "get.onlineshop.orderpay",
                         {{"userid", "10086"}, {"orderid", number}, {"payfee", "329.00"}}, "mall"))["state"],
              -1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
