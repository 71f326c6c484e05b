/*
 * Checks what signing in and out leaves in the user defaults, and how several user classes read
 * that one stored record. Most tests first store a record through the fixture's signIn, then call
 * a class and compare its answer with the defaults, the address or the toast. The later tests
 * script a server reply, start a call, run the loop with pump() and look at what reached the
 * callback. The defaults, the toasts and the notification center are shared, so they are reset or
 * unhooked around the tests.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// DES-CBC of the member ids with the test key (openssl enc -des-cbc, key = iv = "abcd1234").
constexpr const char* kToken10086 = "16A9CD4490C36413";
// TQUser::webURl uses the token of an empty id for a guest, while RQUser::encryptUserURL uses the
// one of "-10000". The two guest tokens are not interchangeable.
constexpr const char* kTokenEmpty = "30354EBF6F15CCD5";
constexpr const char* kTokenGuest = "E6BEF1A7AB31AF33";  // "-10000"

class MemberSessionTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        resetToasts();
        // The block captures the fixture, which is registered as the observer so that TearDown can
        // remove it by the same pointer.
        NSNotificationCenter::defaultCenter().addObserver(this, [this](const auto&) { ++loginPosts; }, "login");
    }
    void TearDown() override
    {
        // The center outlives the fixture. Left registered, the block would count into a destroyed
        // object at the next "login" post.
        NSNotificationCenter::defaultCenter().removeObserver(this);
        ApiUiTest::TearDown();
    }

    // Brings the defaults to the state of a signed-in member. The id is stored a second time under
    // its own key, with its JSON type kept and "" when the record has none.
    void signIn(const Json& record)
    {
        RQUser::saveUserInfo(record);
        defaults().setObject(record.value("userid", Json("")), "userid");
        // Not part of the member's data; it is here so that the sign-out test can see it survive.
        defaults().setObject(" 1.0.0", "APPVERSION");
    }
    static NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }
    // The signed Params of a request, read back.
    static Json paramsOf(const HttpRequest& request) { return addressParameters(request); }

    int loginPosts = 0;
};

TEST_F(MemberSessionTest, TheRecordKeepsItsTypesDropsNullsAndIsReadAfreshEverywhere)
{
    signIn(Json::parse(R"({"userid": 10086, "userName": "晚报读者", "isreporter": "1", "type": 0, "email": null,
                           "isMastersGuest": 1, "priceNum": 12.5, "home": {"a": null, "b": 2},
                           "tags": [1, null, 2], "groups": [{"id": null, "n": [null]}, null]})"));
    Json stored = defaults().objectForKey("infoDic");
    EXPECT_EQ(stored["userid"], 10086);
    // A null member of an object is removed together with its name, at any depth: {"a": null, "b":
    // 2} becomes {"b": 2}.
    EXPECT_FALSE(stored.contains("email"));
    EXPECT_EQ(stored["home"], Json::parse(R"({"b": 2})"));
    // Array elements keep their places: a null one becomes an empty text.
    EXPECT_EQ(stored["tags"], Json::parse(R"([1, "", 2])"));
    // Both rules work together here: "id" disappears from the inner object, while the null in "n"
    // and the null at the end each become "".
    EXPECT_EQ(stored["groups"], Json::parse(R"([{"n": [""]}, ""])"));
    EXPECT_TRUE(defaults().boolForKey("isLogin"));
    // Saving a record posts no "login" notification; signing out does.
    EXPECT_EQ(loginPosts, 0);

    // The stored id is still the number 10086. The user classes turn numbers into text when they
    // read the record, so 12.5 comes out as "12.5".
    EXPECT_EQ(TQUser::sharedUser()->userid, "10086");
    EXPECT_EQ(TQUser::sharedUser()->priceNum, "12.5");
    EXPECT_EQ(RQUser::share()->userName, "晚报读者");
    EXPECT_EQ(QJUser::share()->userid, "10086");
    EXPECT_EQ(UserInfoToolHB::userLoginID(), "10086");
    EXPECT_EQ(UserInfoToolHB::userName(), "晚报读者");
    // A name that the record does not hold gives no value rather than an empty text.
    EXPECT_EQ(UserInfoToolHB::userRealName(), std::nullopt);
    // The record has isreporter as the text "1" and isMastersGuest as the number 1, and both count
    // as true.
    EXPECT_TRUE(UserInfoToolHB::userIsReport());
    EXPECT_FALSE(UserInfoToolHB::userIsLittleReport());
    EXPECT_FALSE(UserInfoToolHB::userIsShops());
    EXPECT_TRUE(UserInfoToolHB::userIsMastersGuest());

    // The new amount goes into the stored record, where another class sees it at once, and the
    // rest of the record stays as it was.
    RQUser::changeMoney("30");
    EXPECT_EQ(TQUser::sharedUser()->priceNum, "30");
    EXPECT_EQ(defaults().objectForKey("infoDic")["userid"], 10086);
}

TEST_F(MemberSessionTest, EverySignOutClearsTheSameKeysAndTellsTheScreens)
{
    // Both functions must have the same effect, so each runs through the same checks. The record
    // is stored again on each pass because the pass before has cleared it.
    for (auto signOut : {&TQUser::logOut, &RQUser::logout}) {
        signIn({{"userid", "7"}, {"userName", "甲"}});
        defaults().setObject(Json{{"shop", 1}}, "sellerInfo");
        defaults().setBool(true, "sellerLogin");
        // Counts from zero, so that the check below proves one post for each sign-out.
        loginPosts = 0;

        signOut();
        EXPECT_TRUE(defaults().objectForKey("infoDic").is_null());
        EXPECT_TRUE(defaults().objectForKey("userid").is_null());
        EXPECT_TRUE(defaults().objectForKey("sellerInfo").is_null());
        EXPECT_FALSE(defaults().boolForKey("sellerLogin"));
        EXPECT_FALSE(defaults().boolForKey("isLogin"));
        // Signing out removes named keys and does not empty the defaults as a whole.
        EXPECT_EQ(defaults().stringForKey("APPVERSION"), " 1.0.0");
        EXPECT_EQ(loginPosts, 1);

        // Signed out, the records are empty, not the last member's.
        EXPECT_EQ(TQUser::sharedUser()->userid, "");
        EXPECT_EQ(RQUser::share()->userName, "");
        EXPECT_EQ(UserInfoToolHB::userLoginID(), "");
        EXPECT_FALSE(UserInfoToolHB::userIsMastersGuest());
    }
}

// Sets the flag by hand with no record behind it. TQUser::sharedUser then returns null and callers
// must be ready for that, while RQUser::share still returns an empty record. A proper sign-out is
// different: there sharedUser returns a record with empty fields.
TEST_F(MemberSessionTest, ALoginFlagWithoutARecordGivesNoSharedUser)
{
    defaults().setBool(true, "isLogin");
    EXPECT_EQ(TQUser::sharedUser(), nullptr);
    EXPECT_EQ(RQUser::share()->userid, "");
}

// Own addresses gain a uid parameter, and all others must come back unchanged. The whole host is
// compared, ignoring case, so MALL.test matches but news.test.outside.example does not, although
// it begins with an own host.
TEST_F(MemberSessionTest, TheMemberTokenGoesOnlyToTheClientsOwnHosts)
{
    struct Case {
        const char* address;
        std::string signedIn;  // TQUser::webURl with member 10086
        std::string guestTQ;   // TQUser::webURl signed out
        std::string guestRQ;   // RQUser::encryptUserURL signed out
    };
    const std::string page = "http://news.test/page.aspx";
    // The joining character depends on the part before the fragment: "?id=3" is followed by
    // "&uid=", and an address without a query gets "?uid=". In "page.aspx#a?b" the question mark
    // belongs to the fragment, so the result is "page.aspx?uid=...#a?b". Scheme, host and port are
    // returned as they were written.
    const Case cases[] = {
        {"http://news.test/page.aspx", page + "?uid=" + kToken10086, page + "?uid=" + kTokenEmpty,
         page + "?uid=" + kTokenGuest},
        {"http://news.test/page.aspx?id=3", page + "?id=3&uid=" + kToken10086, page + "?id=3&uid=" + kTokenEmpty,
         page + "?id=3&uid=" + kTokenGuest},
        {"http://MALL.test/shop?x=1", std::string("http://MALL.test/shop?x=1&uid=") + kToken10086,
         std::string("http://MALL.test/shop?x=1&uid=") + kTokenEmpty,
         std::string("http://MALL.test/shop?x=1&uid=") + kTokenGuest},
        {"http://read.test/book", std::string("http://read.test/book?uid=") + kToken10086,
         std::string("http://read.test/book?uid=") + kTokenEmpty, std::string("http://read.test/book?uid=") + kTokenGuest},
        {"http://outside.example/page", "http://outside.example/page", "http://outside.example/page",
         "http://outside.example/page"},
        {"http://news.test.outside.example/", "http://news.test.outside.example/", "http://news.test.outside.example/",
         "http://news.test.outside.example/"},
        // Only addresses on an own origin get it (the configured address is http on its default
        // port: https or another port is another service), and it goes before a fragment.
        {"HTTP://news.test:80/a", std::string("HTTP://news.test:80/a?uid=") + kToken10086,
         std::string("HTTP://news.test:80/a?uid=") + kTokenEmpty, std::string("HTTP://news.test:80/a?uid=") + kTokenGuest},
        {"https://news.test/a", "https://news.test/a", "https://news.test/a", "https://news.test/a"},
        {"http://news.test:8080/a", "http://news.test:8080/a", "http://news.test:8080/a", "http://news.test:8080/a"},
        {"ftp://news.test/a", "ftp://news.test/a", "ftp://news.test/a", "ftp://news.test/a"},
        {"file://news.test/a", "file://news.test/a", "file://news.test/a", "file://news.test/a"},
        {"javascript://news.test/%0Aalert(1)", "javascript://news.test/%0Aalert(1)",
         "javascript://news.test/%0Aalert(1)", "javascript://news.test/%0Aalert(1)"},
        {"http://news.test/page.aspx#top", page + "?uid=" + kToken10086 + "#top", page + "?uid=" + kTokenEmpty + "#top",
         page + "?uid=" + kTokenGuest + "#top"},
        {"http://news.test/page.aspx?id=3#a?b", page + "?id=3&uid=" + kToken10086 + "#a?b",
         page + "?id=3&uid=" + kTokenEmpty + "#a?b", page + "?id=3&uid=" + kTokenGuest + "#a?b"},
        {"http://news.test/page.aspx#a?b", page + "?uid=" + kToken10086 + "#a?b", page + "?uid=" + kTokenEmpty + "#a?b",
         page + "?uid=" + kTokenGuest + "#a?b"},
    };
    for (const auto& c : cases) {
        // The member's address has to be built before the sign-out, and both guest addresses after
        // it, since the functions read the stored record at the time of the call.
        signIn({{"userid", 10086}});
        EXPECT_EQ(TQUser::webURl(c.address), c.signedIn) << c.address;
        RQUser::logout();
        EXPECT_EQ(TQUser::webURl(c.address), c.guestTQ) << c.address;
        EXPECT_EQ(RQUser::encryptUserURL(c.address), c.guestRQ) << c.address;
    }
}

// A reply counts as sent when its first record has state 1, as a number or as text. The code is a
// separate matter: with userid absent, empty or null the call still succeeds, without a code.
TEST_F(MemberSessionTest, TheSMSCodeComesFromAnAcceptedReplyOnly)
{
    struct Case {
        Reply reply;
        bool sent;
        std::optional<std::string> code;
        std::string toast;
    };
    // With state 0 the code in the reply is held back, and the toast is the fixed failure text
    // instead of the server's msg. An empty list and a data field that is a text end the same way
    // as a lost connection.
    const Case cases[] = {
        {Reply::json(Json::parse(R"({"data": [{"state": 1, "userid": "246810", "msg": "已发送"}]})")), true, "246810",
         "已发送"},
        {Reply::json(Json::parse(R"({"data": [{"state": "1", "userid": 135790, "msg": "已发送"}]})")), true, "135790",
         "已发送"},
        // A server that keeps its codes: sent, and no code to compare with.
        {Reply::json(Json::parse(R"({"data": [{"state": 1, "msg": "已发送"}]})")), true, std::nullopt, "已发送"},
        {Reply::json(Json::parse(R"({"data": [{"state": 1, "userid": "", "msg": "已发送"}]})")), true, std::nullopt,
         "已发送"},
        {Reply::json(Json::parse(R"({"data": [{"state": 1, "userid": null, "msg": "已发送"}]})")), true, std::nullopt,
         "已发送"},
        {Reply::json(Json::parse(R"({"data": [{"state": 0, "userid": "246810", "msg": "太频繁"}]})")), false,
         std::nullopt, "获取验证码失败"},
        {Reply::json(Json::parse(R"({"data": []})")), false, std::nullopt, "获取验证码失败"},
        {Reply::json(Json::parse(R"({"data": "246810"})")), false, std::nullopt, "获取验证码失败"},
        {Reply::failure(HttpError::NotConnectedToInternet), false, std::nullopt, "获取验证码失败"},
    };
    for (const auto& c : cases) {
        transport().once("", "set.sms.sendcode", c.reply);
        // Empties the list of toasts, so that the comparison below sees those of this case alone.
        resetToasts();
        // Stays empty until the callback runs, which tells "never called" apart from "called with
        // false".
        std::optional<std::pair<bool, std::optional<std::string>>> got;
        RQUser::getSMSCode({{"mobile", "13800000000"}, {"type", "0"}}, [&](bool sent, std::optional<std::string> code) {
            got = std::pair{sent, code};
        });
        // Checked before pump(): the activity indicator appears as soon as the call starts and
        // must be gone once the answer has arrived, on failure too.
        EXPECT_TRUE(hasToastActivity(window));
        pump();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->first, c.sent);
        EXPECT_EQ(got->second, c.code);
        EXPECT_FALSE(hasToastActivity(window));
        EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
    }
    auto sent = transport().requestsNamed("set.sms.sendcode");
    // One request for each case, the failed one included, so no case was retried or answered
    // without asking.
    ASSERT_EQ(sent.size(), std::size(cases));
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(paramsOf(sent[0]), Json::parse(R"({"mobile": "13800000000", "type": "0"})"));
}

// Three outcomes are told apart: 1 succeeds and passes on the score as text, so 5 becomes "5"; -1
// is no success but shows the server's own msg; 0 and a failed request show the fixed text, and
// the msg "x" is dropped.
TEST_F(MemberSessionTest, TheDailySignInReadsTheStateAsNumberOrText)
{
    signIn({{"userid", "7"}});
    struct Case {
        Reply reply;
        std::optional<std::string> score;
        bool success;
        std::string toast;
    };
    const Case cases[] = {
        {Reply::json(Json::parse(R"({"data": [{"state": "1", "SignInScore": 5, "msg": "签到成功"}]})")), "5", true,
         "签到成功"},
        {Reply::json(Json::parse(R"({"data": [{"state": -1, "msg": "今天已签到"}]})")), std::nullopt, false,
         "今天已签到"},
        {Reply::json(Json::parse(R"({"data": [{"state": 0, "msg": "x"}]})")), std::nullopt, false, "签到失败"},
        {Reply::failure(HttpError::TimedOut), std::nullopt, false, "签到失败"},
    };
    for (const auto& c : cases) {
        transport().once("", "set.member.signrecord", c.reply);
        resetToasts();
        // The checks inside the callback would pass unnoticed if it never ran, so the call itself
        // is recorded too.
        bool called = false;
        RQUser::signIn([&](std::optional<std::string> score, bool success) {
            called = true;
            EXPECT_EQ(score, c.score);
            EXPECT_EQ(success, c.success);
        });
        pump();
        EXPECT_TRUE(called);
        EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
    }
    // The caller passes no id; it comes from the member signed in at the top of the test.
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.member.signrecord")[0]), Json::parse(R"({"UserID": "7"})"));
}

TEST_F(MemberSessionTest, AFailedPictureUploadStillAnswersItsCaller)
{
    transport().once("", "set.picture.add", Reply::failure(HttpError::TimedOut));
    // Both encoders are supplied, so the picture would serve for any type.
    RequestLayer::Picture picture{[](double) { return std::string("jpeg"); }, [] { return std::string("png"); }};
    std::optional<HttpError> error;
    // An empty error could also mean that the callback never ran, so this flag is needed beside
    // it.
    bool called = false;
    RQUser::postPicture(picture, 1, [&](auto records, std::optional<HttpError> e) {
        called = true;
        EXPECT_TRUE(records.empty());
        error = e;
    });
    // The callback has to run even though there is no reply to read, or a screen waiting for the
    // upload would never hear of the failure. It gets an empty list and the error.
    pump();
    EXPECT_TRUE(called);
    ASSERT_TRUE(error);

    transport().once("", "set.picture.add",
                     Reply::json(Json::parse(R"({"data": [{"state": "1", "path": "/p/1.png", "spath": "/p/s1.png"}]})")));
    // Filled by the callback, so it can be read only after pump().
    std::vector<std::shared_ptr<RQPictureModel>> pictures;
    RQUser::postPicture(picture, 1, [&](auto records, std::optional<HttpError>) { pictures = records; });
    pump();
    // The state is the text "1" here and is accepted, and the one record of the reply becomes one
    // picture model.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->path, "/p/1.png");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
