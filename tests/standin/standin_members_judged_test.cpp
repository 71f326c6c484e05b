// Who a call acts for, over HTTP against the stand-in with its real fixtures: an SMS code answers
// the one request it was sent for, a member is an id the stand-in gave exactly as it gave it, a
// family's id is never given twice and its members say so, and a sign-up form keeps no more than
// its fields take.
#include <cctype>
#include <ctime>

#include "tests/standin/standin_http.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class StandinMembersJudgedTest : public StandinHttpTest {
protected:
    std::string message(const Json& reply) { return first(reply).value("msg", std::string()); }
    bool signsIn(const std::string& mobile, const std::string& password)
    {
        return first(call("set.member.login", {{"username", mobile}, {"password", password}}))["state"] == 1;
    }
    std::string askCode(const std::string& mobile)
    {
        const Json sent = first(call("set.sms.sendcode", {{"mobile", mobile}, {"type", "1"}}));
        EXPECT_EQ(sent["state"], 1);
        return smsCode(mobile);
    }
    Json reset(const std::string& mobile, const std::string& code, const std::string& password)
    {
        return call("set.member.repwd", {{"mobile", mobile}, {"code", code}, {"newpwd", password}});
    }
    HttpResult get(const std::string& path, const std::string& method = "GET", const std::string& body = "")
    {
        HttpRequest request;
        request.method = method;
        request.url = server->base() + path;
        request.body = body;
        if (!body.empty()) request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        return send(request);
    }
};

// Before: every code was 246810 and a reset changed the phone that asked for a code last, so A's
// reset set B's password; a code was never used up.
TEST_F(StandinMembersJudgedTest, TwoMembersResettingAtOnceEachSetTheirOwnPassword)
{
    registerMember("13700007001", "a-old");
    registerMember("13700007002", "b-old");
    const std::string codeA = askCode("13700007001");
    const std::string codeB = askCode("13700007002");
    ASSERT_EQ(codeA.size(), 6u);
    EXPECT_NE(codeA, codeB);

    EXPECT_EQ(message(reset("13700007001", codeA, "a-new")), "密码重置成功");
    EXPECT_TRUE(signsIn("13700007001", "a-new"));
    EXPECT_FALSE(signsIn("13700007001", "a-old"));
    EXPECT_TRUE(signsIn("13700007002", "b-old"));
    EXPECT_FALSE(signsIn("13700007002", "a-new"));
    // A code answers once.
    EXPECT_EQ(message(reset("13700007001", codeA, "a-again")), "验证码不正确");
    EXPECT_EQ(smsCode("13700007001"), "");

    EXPECT_EQ(message(reset("13700007002", codeB, "b-new")), "密码重置成功");
    EXPECT_TRUE(signsIn("13700007002", "b-new"));
    EXPECT_TRUE(signsIn("13700007001", "a-new"));
}

// Before: anyone reset any phone's password with 246810, registered with a code sent to another
// phone, and moved a member's login phone with "set.member.information" and no code at all.
TEST_F(StandinMembersJudgedTest, ACodeThatAnswersNoRequestOfThatPhoneChangesNothing)
{
    const std::string member = registerMember("13700007003", "own-pass");
    const std::string code = askCode("13700007003");
    const std::string madeUp = code == "246810" ? "135790" : "246810";
    EXPECT_EQ(message(reset("13700007003", madeUp, "stranger")), "验证码不正确");
    EXPECT_FALSE(signsIn("13700007003", "stranger"));
    EXPECT_TRUE(signsIn("13700007003", "own-pass"));

    // Registering takes the code of the phone registered, no other.
    const Json other = call("set.member.register", {{"mobile", "13700007004"}, {"code", code}, {"password", "x"}});
    EXPECT_EQ(message(other), "验证码不正确");

    // The login phone moves with a code sent to the new phone alone.
    const Json moved = call("set.member.information", {{"userid", member}, {"phone", "13700007005"}});
    EXPECT_NE(first(moved)["state"], 1);
    EXPECT_TRUE(signsIn("13700007003", "own-pass"));
    EXPECT_FALSE(signsIn("13700007005", "own-pass"));
    EXPECT_EQ(
        message(call("set.member.changephone", {{"userid", member}, {"mobile", "13700007005"}, {"code", madeUp}})),
        "验证码不正确");
    const std::string newCode = askCode("13700007005");
    EXPECT_EQ(first(call("set.member.changephone",
                         {{"userid", member}, {"mobile", "13700007005"}, {"code", newCode}}))["state"],
              1);
    EXPECT_TRUE(signsIn("13700007005", "own-pass"));
    EXPECT_FALSE(signsIn("13700007003", "own-pass"));
    // A code runs out after its minutes on the stand-in's clock.
    restart(static_cast<double>(std::time(nullptr)) + 3600);
    EXPECT_EQ(smsCode("13700007003"), "");
    EXPECT_EQ(message(reset("13700007003", code, "late")), "验证码不正确");
}

// Before: ids that are no member's saw the fixture member's gold, coupons and address, exchanged
// and ordered with them; payment parameters of a number never given came with the fixture's ¥88.00.
TEST_F(StandinMembersJudgedTest, AnIdNoMemberHasIsRefusedByMoneyAndOrderCalls)
{
    ASSERT_EQ(registerMember("13700007010"), "60001");
    const std::string shoes = "[{'productid':'48308','skuid':'0','quetity':'1'}]";
    const Json tea = Json::array({Json{{"productid", "101"}, {"quetity", "1"}, {"skuid", "12-40"}}});
    const auto fixtureGold =
        first(call("get.member.information", {{"userid", kFixtureMember}})).value("priceNum", Json());
    const auto fixtureTerms =
        first(call("get.onlineshop.ordersure", {{"userid", kFixtureMember}, {"products", tea.dump()}}, "mall"));
    ASSERT_FALSE(fixtureTerms.value("coupondata", Json::array()).empty());

    for (const Json& id :
         {Json("99999999"), Json("10086 "), Json("010086"), Json(60001.0), Json("60001.0"), Json(" 60001")}) {
        SCOPED_TRACE(id.dump());
        EXPECT_EQ(message(call("get.member.balance", {{"userid", id}})), "用户不存在");
        EXPECT_EQ(message(call("get.member.signlog", {{"userid", id}})), "用户不存在");
        EXPECT_EQ(message(call("set.order.create", {{"userid", id}, {"products", shoes}})), "用户不存在");
        const Json terms = first(call("get.onlineshop.ordersure", {{"userid", id}, {"products", tea.dump()}}, "mall"));
        EXPECT_FALSE(terms.contains("coupondata"));
        EXPECT_FALSE(terms.contains("receiveinfo"));
        const Json order = first(
            call("set.onlineshop.createorder",
                 {{"userid", id}, {"products", tea.dump()}, {"ucid", fixtureTerms["coupondata"][0]["ucid"]}}, "mall"));
        EXPECT_NE(order.value("state", Json()), 1);
        EXPECT_FALSE(order.contains("orderid"));
    }
    // The fixture member still has its gold and its coupon.
    EXPECT_EQ(first(call("get.member.information", {{"userid", kFixtureMember}})).value("priceNum", Json()),
              fixtureGold);
    EXPECT_EQ(first(call("get.onlineshop.ordersure", {{"userid", kFixtureMember}, {"products", tea.dump()}}, "mall"))
                  .value("coupondata", Json()),
              fixtureTerms["coupondata"]);

    const std::string number =
        first(call("set.onlineshop.createorder", {{"userid", "60001"}, {"products", tea.dump()}, {"ucid", ""}}, "mall"))
            .value("orderid", std::string());
    ASSERT_FALSE(number.empty());
    std::string lower = number;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& unknown : {std::string("-1"), std::string(400, '7'), lower}) {
        SCOPED_TRACE(unknown.substr(0, 20));
        for (const char* method : {"get.onlineshop.alipayurl", "get.onlineshop.wxpayurl"}) {
            const Json pay =
                first(call(method, {{"userid", "60001"}, {"ordersid", unknown}, {"total_fee", "88.00"}}, "mall"));
            EXPECT_EQ(pay.value("msg", Json()), "订单不存在");
            EXPECT_FALSE(pay.contains("total_fee"));
        }
    }
}

// Before: a guest's screens, which name no member, read the fixture member's gold, sign-ins,
// coupons, red packets, addresses and questionnaire.
TEST_F(StandinMembersJudgedTest, AGuestReadsNothingOfAnyMember)
{
    const Json nobody = {{"userid", ""}, {"usestate", "1"}, {"pageindex", "1"}, {"pagesize", "10"}};
    for (const auto& [api, method] : {std::pair{"mall", "get.onlineshop.mycoupon"},
                                      {"mall", "get.onlineshop.myredpacket"},
                                      {"mall", "get.onlineshop.myaddresslist"},
                                      {"news", "get.member.information"},
                                      {"news", "get.member.scorelog"},
                                      {"news", "get.useraddress.list"}}) {
        SCOPED_TRACE(method);
        const Json answer = call(method, nobody, api);
        ASSERT_TRUE(answer.contains("data"));
        EXPECT_EQ(answer["data"], Json::array());
    }
    // The rules of gold are everyone's; a guest has done none of them.
    const Json rules = call("get.member.integralrole", nobody);
    ASSERT_FALSE(rules["data"].empty());
    for (const auto& rule : rules["data"]) EXPECT_EQ(rule["Count"], 0) << rule.dump();
    // This month, with no day signed and no gold.
    const Json month = first(call("get.member.signlog", nobody));
    EXPECT_EQ(month["userscore"], "0");
    EXPECT_EQ(month["homescore"], "0");
    ASSERT_FALSE(month["daylist"].empty());
    for (const auto& day : month["daylist"]) EXPECT_EQ(day["issign"], 0);
    // A guest writes nothing.
    EXPECT_EQ(message(call("set.order.create", {{"userid", ""}, {"products", "[]"}})), "用户不存在");
}

// Before: a family's id was the highest kept plus one, so a dissolved family's went to the next,
// and a member of a family read "isHomeAccountMaster" "0" where the app keeps "2".
TEST_F(StandinMembersJudgedTest, AFamilysIdIsNeverGivenAgainAndItsMembersSaySo)
{
    const std::string first_ = registerMember("13700007020");
    const std::string second = registerMember("13700007021");
    const std::string invited = registerMember("13700007022");
    const Json opened = first(call("set.homeaccount.add", {{"userid", first_}, {"roleid", "-1"}}));
    ASSERT_EQ(opened["state"], 1);
    EXPECT_EQ(first(call("update.homeaccount.add", {{"userid", first_}}))["state"], 1);
    const Json next = first(call("set.homeaccount.add", {{"userid", second}, {"roleid", "-1"}}));
    ASSERT_EQ(next["state"], 1);
    EXPECT_NE(next["recode"], opened["recode"]);

    ASSERT_EQ(first(call("set.homerelation.add",
                         {{"homeid", next["recode"]}, {"userid", invited}, {"roleid", "2"}}))["state"],
              1);
    ASSERT_EQ(first(call("update.homerelation.add",
                         {{"homeid", next["recode"]}, {"userid", invited}, {"operation", "1"}}))["state"],
              1);
    const Json member = first(call("get.member.information", {{"userid", invited}}));
    EXPECT_EQ(member["isHomeAccountMaster"], "2");
    EXPECT_EQ(member["isMemberOfHomeAccount"], "1");
    EXPECT_EQ(first(call("get.member.information", {{"userid", second}}))["isHomeAccountMaster"], "1");
}

// Before: a sign-up form whose name field takes 20 characters kept a name of 1 MB.
TEST_F(StandinMembersJudgedTest, ASignUpKeepsNoMoreThanItsFieldsTake)
{
    const std::string form = "/static/signup-form.html?event=5601&uid=" + std::string(kFixtureMember);
    const HttpResult sent =
        get(form, "POST", "name=" + std::string(1024 * 1024, 'a') + "&phone=13900000000&companions=0");
    ASSERT_TRUE(sent.response);
    EXPECT_NE(sent.response->body.find("姓名不能超过20个字"), std::string::npos);
    EXPECT_LT(sent.response->body.size(), 64u * 1024);
    const HttpResult again = get(form);
    ASSERT_TRUE(again.response);
    EXPECT_EQ(again.response->body.find("您已报名"), std::string::npos);
    EXPECT_EQ(again.response->body.find(std::string(100, 'a')), std::string::npos);
    // Twenty characters are taken.
    const HttpResult taken = get(form, "POST", "name=" + std::string(20, 'b') + "&phone=13900000000&companions=0");
    ASSERT_TRUE(taken.response);
    EXPECT_NE(taken.response->body.find("报名成功"), std::string::npos);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
