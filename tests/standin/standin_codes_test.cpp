// SMS codes over HTTP against the stand-in with its real fixtures: no reply carries a code, each
// call that needs one takes it with the phone it names, five wrong tries kill it, and a password
// reset reaches the member of the phone it names alone, the fixture member too.
#include <functional>
#include <set>

#include "standin/fixtures.hpp"
#include "standin/state.hpp"
#include "tests/standin/standin_http.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Every text and number in a reply, as text.
void collectScalars(const Json& value, std::set<std::string>& found)
{
    if (value.is_object() || value.is_array()) {
        for (const auto& item : value) collectScalars(item, found);
    } else if (value.is_string()) {
        found.insert(value.get<std::string>());
    } else if (value.is_number()) {
        found.insert(value.dump());
    }
}

// A code of six digits other than `code`.
std::string otherCode(const std::string& code) { return code == "000000" ? "000001" : "000000"; }

class StandinCodesTest : public StandinHttpTest {
protected:
    std::string message(const Json& reply) { return first(reply).value("msg", std::string()); }
    bool signsIn(const std::string& mobile, const std::string& password)
    {
        return first(call("set.member.login", {{"username", mobile}, {"password", password}}))["state"] == 1;
    }
    // Asks a code for the phone, checks that the reply does not carry it, and reads it as the SMS.
    std::string askCode(const std::string& mobile, const std::string& type = "0")
    {
        const Json sent = call("set.sms.sendcode", {{"mobile", mobile}, {"type", type}});
        EXPECT_EQ(first(sent)["state"], 1) << sent.dump();
        const std::string code = smsCode(mobile);
        EXPECT_EQ(code.size(), 6u);
        expectNoCode(sent, code);
        return code;
    }
    void expectNoCode(const Json& reply, const std::string& code)
    {
        std::set<std::string> values;
        collectScalars(reply, values);
        EXPECT_EQ(values.count(code), 0u) << "the reply carries the code " << code << ": " << reply.dump();
    }
    Json reset(const std::string& mobile, const std::string& code, const std::string& password)
    {
        return call("set.member.repwd", {{"mobile", mobile}, {"code", code}, {"newpwd", password}});
    }

    // Every call that takes a code: its name, and its parameters for the phone the code was sent
    // to and the code. Each case gets fresh phones (and members where the call needs one) from `n`.
    struct CodeCall {
        const char* method;
        // The phone the code goes to, and the parameters of the call with `code`.
        std::function<std::pair<std::string, std::function<Json(const std::string&)>>(int n)> prepare;
    };
    // A fresh phone for case `n`, one of eight per case.
    static std::string phone(int n, int slot) { return "137000" + std::to_string(10000 + n * 10 + slot); }
    // A call that moves a new member's login phone (from `slot`) to the next phone, named by `field`.
    std::function<std::pair<std::string, std::function<Json(const std::string&)>>(int n)> movePhone(const char* field,
                                                                                                    int slot)
    {
        return [this, field, slot](int n) {
            const std::string member = registerMember(phone(n, slot));
            const std::string mobile = phone(n, slot + 1);
            return std::pair{mobile,
                             std::function<Json(const std::string&)>([member, mobile, field](const std::string& code) {
                                 return Json{{"userid", member}, {field, mobile}, {"code", code}};
                             })};
        };
    }
    std::vector<CodeCall> codeCalls()
    {
        return {
            {"set.sms.checkcode",
             [this](int n) {
                 const std::string mobile = phone(n, 0);
                 registerMember(mobile);
                 return std::pair{mobile, std::function<Json(const std::string&)>([mobile](const std::string& code) {
                                      return Json{{"mobile", mobile}, {"code", code}};
                                  })};
             }},
            {"set.member.register",
             [](int n) {
                 const std::string mobile = phone(n, 1);
                 return std::pair{mobile, std::function<Json(const std::string&)>([mobile](const std::string& code) {
                                      return Json{{"mobile", mobile}, {"code", code}, {"password", "pw-new"}};
                                  })};
             }},
            {"set.member.repwd",
             [this](int n) {
                 const std::string mobile = phone(n, 2);
                 registerMember(mobile, "pw-old");
                 return std::pair{mobile, std::function<Json(const std::string&)>([mobile](const std::string& code) {
                                      return Json{{"mobile", mobile}, {"code", code}, {"newpwd", "pw-new"}};
                                  })};
             }},
            {"set.member.changephone", movePhone("mobile", 3)},
            {"set.member.information", movePhone("phone", 5)},
            {"set.member.otherregister",
             [](int n) {
                 const std::string mobile = phone(n, 7);
                 return std::pair{mobile, std::function<Json(const std::string&)>([mobile](const std::string& code) {
                                      return Json{{"openid", "wb-" + mobile},
                                                  {"app", "sina"},
                                                  {"usermobile", mobile},
                                                  {"password", "pw"},
                                                  {"code", code}};
                                  })};
             }},
        };
    }
};

// Before: "set.sms.sendcode" answered with the code in "userid", so anyone who asked a code for a
// phone could read it and use it.
TEST_F(StandinCodesTest, NoReplyOfACallThatSendsOrTakesACodeCarriesIt)
{
    for (const char* type : {"0", "1", "2"}) {
        SCOPED_TRACE(type);
        askCode("13700008000", type);
    }
    int n = 0;
    for (const auto& codeCall : codeCalls()) {
        SCOPED_TRACE(codeCall.method);
        const auto [mobile, parameters] = codeCall.prepare(++n);
        const std::string code = askCode(mobile);
        const Json wrong = call(codeCall.method, parameters(otherCode(code)));
        EXPECT_EQ(message(wrong), "验证码不正确");
        expectNoCode(wrong, code);
        const Json right = call(codeCall.method, parameters(code));
        EXPECT_EQ(first(right)["state"], 1) << right.dump();
        expectNoCode(right, code);
        // Taken: it answers no second call.
        EXPECT_EQ(smsCode(mobile), "");
    }
}

// Before: a stranger asked a code for A's phone, read it from the reply, reset A's password and
// signed in as A.
TEST_F(StandinCodesTest, AStrangersResetWithWhatTheCodeReplySaysFails)
{
    registerMember("13700008101", "a-own");
    const Json sent = call("set.sms.sendcode", {{"mobile", "13700008101"}, {"type", "1"}});
    ASSERT_EQ(first(sent)["state"], 1);
    std::set<std::string> values;
    collectScalars(sent, values);
    ASSERT_LT(values.size(), 5u);
    for (const auto& value : values) {
        SCOPED_TRACE(value);
        EXPECT_NE(first(reset("13700008101", value, "stranger"))["state"], 1);
    }
    EXPECT_FALSE(signsIn("13700008101", "stranger"));
    EXPECT_TRUE(signsIn("13700008101", "a-own"));
    // The code the SMS carried still resets A (the stranger's tries were fewer than five).
    EXPECT_EQ(message(reset("13700008101", smsCode("13700008101"), "a-new")), "密码重置成功");
    EXPECT_TRUE(signsIn("13700008101", "a-new"));
}

// Before: wrong codes were never limited (10,516 guesses in 20 s), and the code still worked after.
TEST_F(StandinCodesTest, FiveWrongTriesKillTheCodeForEveryCallThatTakesOne)
{
    int n = 10;
    for (const auto& codeCall : codeCalls()) {
        SCOPED_TRACE(codeCall.method);
        // Five wrong tries: the sixth fails even with the right code.
        {
            const auto [mobile, parameters] = codeCall.prepare(++n);
            const std::string code = askCode(mobile);
            for (int tries = 0; tries < 5; ++tries)
                EXPECT_EQ(message(call(codeCall.method, parameters(otherCode(code)))), "验证码不正确");
            EXPECT_EQ(smsCode(mobile), "");
            EXPECT_EQ(message(call(codeCall.method, parameters(code))), "验证码不正确");
        }
        // Four wrong tries leave it alive.
        {
            const auto [mobile, parameters] = codeCall.prepare(++n);
            const std::string code = askCode(mobile);
            for (int tries = 0; tries < 4; ++tries) call(codeCall.method, parameters(otherCode(code)));
            EXPECT_EQ(first(call(codeCall.method, parameters(code)))["state"], 1);
        }
    }
    // Wrong tries count for the phone, whichever call makes them; a new code starts afresh.
    registerMember("13700008201", "own");
    std::string code = askCode("13700008201");
    for (int tries = 0; tries < 3; ++tries) reset("13700008201", otherCode(code), "x");
    call("set.sms.checkcode", {{"mobile", "13700008201"}, {"code", otherCode(code)}});
    call("set.sms.checkcode", {{"mobile", "13700008201"}, {"code", otherCode(code)}});
    EXPECT_EQ(message(reset("13700008201", code, "x")), "验证码不正确");
    code = askCode("13700008201");
    EXPECT_EQ(message(reset("13700008201", code, "fresh")), "密码重置成功");
    EXPECT_TRUE(signsIn("13700008201", "fresh"));
}

// Before: a new code gave a guesser five more tries, as often as it asked: a phone's codes were
// guessed by asking again. Twenty wrong tries within the hour, over any number of codes, stop
// that phone's codes being taken, the right one too, until the hour has passed; other phones go on.
TEST_F(StandinCodesTest, APhonesWrongTriesOverAllItsCodesAreLimited)
{
    registerMember("13700008401", "own");
    registerMember("13700008402", "other");
    for (int round = 0; round < 4; ++round) {
        const std::string code = askCode("13700008401");
        for (int tries = 0; tries < 5; ++tries) reset("13700008401", otherCode(code), "x");
    }
    const std::string code = askCode("13700008401");
    EXPECT_EQ(message(reset("13700008401", code, "guessed")), "验证码不正确");
    EXPECT_TRUE(signsIn("13700008401", "own"));
    const std::string other = askCode("13700008402");
    EXPECT_EQ(message(reset("13700008402", other, "fresh")), "密码重置成功");
    // The hour past, the phone's next code is taken.
    restart(standin::StandinClock::now() + standin::kSmsMissSeconds + 1);
    const std::string later = askCode("13700008401");
    EXPECT_EQ(message(reset("13700008401", later, "fresh")), "密码重置成功");
}

// Before: the reset named no phone: a code reset the member of whatever phone it had been sent to.
TEST_F(StandinCodesTest, AResetNamesItsPhoneAndReachesThatPhonesMemberAlone)
{
    registerMember("13700008301", "a-own");
    registerMember("13700008302", "b-own");
    const std::string codeA = askCode("13700008301");
    EXPECT_EQ(message(reset("13700008302", codeA, "by-a")), "验证码不正确");
    EXPECT_EQ(message(call("set.member.repwd", {{"code", codeA}, {"newpwd", "by-a"}})), "请输入手机号");
    EXPECT_TRUE(signsIn("13700008302", "b-own"));
    EXPECT_FALSE(signsIn("13700008302", "by-a"));
    EXPECT_EQ(message(reset("13700008301", codeA, "a-new")), "密码重置成功");
    EXPECT_TRUE(signsIn("13700008301", "a-new"));
    EXPECT_TRUE(signsIn("13700008302", "b-own"));
    // A phone no member has is refused after its code was judged.
    const std::string nobody = askCode("13700008303");
    EXPECT_EQ(message(reset("13700008303", nobody, "x")), "用户不存在");
}

// Before: the fixture member's reset answered "密码重置成功" and changed nothing.
TEST_F(StandinCodesTest, TheFixtureMembersResetSetsThePasswordItsLoginTakes)
{
    ASSERT_TRUE(signsIn("13812345678", "tw123456"));
    const std::string code = askCode("13812345678", "1");
    EXPECT_EQ(message(reset("13812345678", code, "tw-new-2026")), "密码重置成功");
    EXPECT_FALSE(signsIn("13812345678", "tw123456"));
    // The fixtures' password signed the fixture member in under any name; not after the reset.
    EXPECT_FALSE(signsIn("13800000000", "tw123456"));
    const Json signedIn = first(call("set.member.login", {{"username", "13812345678"}, {"password", "tw-new-2026"}}));
    EXPECT_EQ(signedIn["state"], 1);
    EXPECT_EQ(signedIn["userid"], 10086);
    EXPECT_EQ(signedIn["usermobile"], "13812345678");
    // Kept across a restart on the same state.
    restart();
    EXPECT_FALSE(signsIn("13812345678", "tw123456"));
    EXPECT_TRUE(signsIn("13812345678", "tw-new-2026"));
    // Another fixture member keeps its own password.
    EXPECT_TRUE(signsIn("13912340000", "xin2026"));
    // A phone whose record the fixtures give but which has no login is refused.
    const std::string other = askCode("13900000000", "1");
    EXPECT_EQ(message(reset("13900000000", other, "x")), "用户不存在");
}

// Before: the fixture member's password change answered "done" and changed nothing: the old
// password still signed in and the new one did not.
TEST_F(StandinCodesTest, TheFixtureMembersPasswordChangeSetsThePasswordItsLoginTakes)
{
    const auto change = [&](const char* member, const char* oldPassword, const char* newPassword) {
        return first(
            call("set.member.modifypwd", {{"userid", member}, {"oldpwd", oldPassword}, {"newpwd", newPassword}}));
    };
    EXPECT_EQ(change("10086", "wrong", "tw654321").value("msg", ""), "原密码错误");
    EXPECT_TRUE(signsIn("13812345678", "tw123456"));
    EXPECT_EQ(change("10086", "tw123456", "").value("msg", ""), "请输入新密码");
    EXPECT_EQ(change("10086", "tw123456", "tw654321")["state"], 1);
    EXPECT_FALSE(signsIn("13812345678", "tw123456"));
    EXPECT_TRUE(signsIn("13812345678", "tw654321"));
    // The next change is checked against the changed password, and goes back.
    EXPECT_EQ(change("10086", "tw123456", "again").value("msg", ""), "原密码错误");
    EXPECT_EQ(change("10086", "tw654321", "tw123456")["state"], 1);
    EXPECT_TRUE(signsIn("13812345678", "tw123456"));
    // Another fixture member keeps its own.
    EXPECT_TRUE(signsIn("13912340000", "xin2026"));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
