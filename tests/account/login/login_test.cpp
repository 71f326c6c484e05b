#include <gtest/gtest.h>

#include "account/login/bind_phone_view_controller.hpp"
#include "account/login/login_view_controller.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/touch.hpp"
#include "tests/account/account_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class LoginTest : public AccountTest {
protected:
    std::shared_ptr<LoginViewController> openLogin()
    {
        login = UIViewController::make<LoginViewController>();
        return open(login);
    }

    void typeAndLogin(const std::string& phone, const std::string& password)
    {
        login->userField->setText(phone);
        login->keyField->setText(password);
        login->login();
        pump();
    }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginTest, TheChecksRunInOrderAndNoCallIsMade)
{
    // Guards the order of the device checks: each refusal names the first fault and sends nothing.
    openLogin();
    struct Case {
        const char* phone;
        const char* password;
        const char* alert;
    };
    const Case cases[] = {
        {"", "", "请输入您的登录手机账号"},
        {"1381234567", "secret", "请输入正确手机账号"},
        {"138123456789", "secret", "请输入正确手机账号"},
        {"23812345678", "secret", "请输入正确手机账号"},
        {"13812345678", "", "请输入您的用户密码"},
    };
    for (const auto& c : cases) {
        typeAndLogin(c.phone, c.password);
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert}) << c.phone;
    }
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(LoginTest, ATapBesideTheFieldsPutsTheKeyboardAway)
{
    // Guards the way out of the number pad, which has no return key: a finger on the blank form
    // ends editing, while a tap on a field or a button still reaches it.
    openLogin();
    const CGRect field = login->userField->convertRectToView(login->userField->bounds(), nullptr);
    tapAt({field.origin.x + 20, field.origin.y + field.size.height / 2});
    pump();
    ASSERT_TRUE(login->userField->isFirstResponder());
    EXPECT_TRUE(Keyboard::isVisible());
    tapAt({160, 500});
    advance(0.5);
    EXPECT_FALSE(login->userField->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());

    // The login button keeps its tap.
    login->userField->setText("");
    tapView(login->loginButton);
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入您的登录手机账号"});
}

TEST_F(LoginTest, ThePasswordTravelsInASignedFormBodyNotInTheAddress)
{
    // Guards the decided change: the login is a form post of the signed fields.
    openLogin();
    transport().on("", "set.member.login", Reply::json(recordReply({{"state", -1}, {"msg", "用户名或密码错误"}})));
    typeAndLogin("13812345678", "pa ss");
    auto sent = transport().requestsNamed("set.member.login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].url.find("Params"), std::string::npos);
    EXPECT_EQ(parametersOf(sent[0]), Json({{"username", "13812345678"}, {"password", "pa ss"}}));
}

TEST_F(LoginTest, EachReplyEndsAsTheMemberExpects)
{
    // Guards the reply cases: what is told, what is stored and whether the screen leaves.
    struct Case {
        const char* name;
        Reply reply;
        std::vector<std::string> alerts;
        bool signedIn;
        Json userid;
    };
    const Case cases[] = {
        {"no reply", Reply::failure(HttpError::Code::NotConnectedToInternet), {"登录失败"}, false, nullptr},
        {"data not an array", Reply::json({{"data", {{"state", 1}}}}), {"登录失败"}, false, nullptr},
        {"empty data", Reply::json(envelopeOf(Json::array())), {"登录失败"}, false, nullptr},
        {"refused with msg", Reply::json(recordReply({{"state", -1}, {"msg", "用户名或密码错误"}})), {"用户名或密码错误"}, false, nullptr},
        {"refused without msg", Reply::json(recordReply({{"state", "0"}})), {"登录失败"}, false, nullptr},
        // Only the number 1 or the text "1" is success: near misses are failures told with "msg".
        {"state 1.5", Reply::json(recordReply({{"state", 1.5}, {"userid", 7}, {"msg", "账号异常"}})), {"账号异常"}, false, nullptr},
        {"state true", Reply::json(recordReply({{"state", true}, {"userid", 7}, {"msg", "账号异常"}})), {"账号异常"}, false, nullptr},
        {"state a word", Reply::json(recordReply({{"state", "1x"}, {"userid", 7}})), {"登录失败"}, false, nullptr},
        {"state null", Reply::json(recordReply({{"state", nullptr}, {"userid", 7}, {"msg", "请稍后再试"}})), {"请稍后再试"}, false, nullptr},
        {"no state", Reply::json(recordReply({{"userid", 7}})), {"登录失败"}, false, nullptr},
        {"timed out", Reply::failure(HttpError::Code::TimedOut), {"登录失败"}, false, nullptr},
        {"accepted", Reply::json(recordReply({{"state", 1}, {"userid", 10086}, {"msg", "登录成功"}, {"email", nullptr}})), {"登录成功"}, true, 10086},
        {"accepted as text, no userid", Reply::json(recordReply({{"state", "1"}, {"msg", "登录成功"}})), {"登录成功"}, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().removeObjectForKey("infoDic");
        defaults().removeObjectForKey("userid");
        defaults().setBool(false, "isLogin");
        loginPosts = 0;
        openLogin();
        transport().once("", "set.member.login", c.reply);
        typeAndLogin("13812345678", "tw123456");
        EXPECT_EQ(takeAlerts(), c.alerts);
        EXPECT_EQ(defaults().boolForKey("isLogin"), c.signedIn);
        EXPECT_EQ(top() == login, !c.signedIn);
        EXPECT_EQ(loginPosts, c.signedIn ? 1 : 0);
        EXPECT_EQ(defaults().objectForKey("userid"), c.userid);
        if (c.signedIn) {
            // Nulls are dropped before the write; the version of the login is kept.
            EXPECT_FALSE(defaults().objectForKey("infoDic").contains("email"));
            EXPECT_EQ(defaults().stringForKey("APPVERSION").substr(0, 1), " ");
        } else {
            EXPECT_TRUE(defaults().objectForKey("infoDic").is_null());
            navigation->popToRootViewControllerAnimated(false);
        }
    }
}

TEST_F(LoginTest, BlocksPopAndNotificationComeInTheirOrder)
{
    // Guards the order: stored, `block` before the pop, "login", then `loginBlock`; an empty
    // block handed later keeps the earlier one.
    std::vector<std::string> events;
    NSNotificationCenter::defaultCenter().addObserver(
        &events, [&](const NSNotification&) { events.push_back("login"); }, "login");
    openLogin();
    login->setBlock([&] {
        events.push_back(std::string("block") + (defaults().boolForKey("isLogin") ? "+stored" : ""));
        events.push_back(top() == login ? "on screen" : "gone");
    });
    login->loginSuceesssWithBlock([&] { events.push_back(top() == login ? "loginBlock early" : "loginBlock"); });
    login->loginSuceesssWithBlock(nullptr);
    transport().on("", "set.member.login", Reply::json(recordReply({{"state", 1}, {"userid", 7}, {"msg", "ok"}})));
    typeAndLogin("13812345678", "tw123456");
    NSNotificationCenter::defaultCenter().removeObserver(&events);
    EXPECT_EQ(events, (std::vector<std::string>{"block+stored", "on screen", "login", "loginBlock"}));
}

TEST_F(LoginTest, TheSeamMakesTheLoginScreenWithTheCallersBlocks)
{
    // Guards the login seam: a feature's blocks reach the screen the account library makes.
    account::registerAccountScreens();
    int ran = 0;
    auto screen = LoginScreen::make({[&] { ran += 1; }, [&] { ran += 10; }});
    login = std::dynamic_pointer_cast<LoginViewController>(screen);
    ASSERT_TRUE(login);
    EXPECT_EQ(ScreenRegistry::classNameOf(login), "LoginViewController");
    open(login);
    transport().on("", "set.member.login", Reply::json(recordReply({{"state", 1}, {"userid", 7}})));
    typeAndLogin("13812345678", "tw123456");
    EXPECT_EQ(ran, 11);
    EXPECT_TRUE(ScreenRegistry::isRegistered("BindPhoneViewController"));
}

TEST_F(LoginTest, TheOutsideRowFollowsTheSwitchAndTheInstalledClients)
{
    // Guards the row: absent with the switch off; Weibo always, WeChat and QQ only when installed.
    defaults().setObject(0, "checkIosKeytq");
    openLogin();
    EXPECT_TRUE(login->thirdButtons.empty());

    defaults().setObject(1, "checkIosKeytq");
    ShareStandIn::setInstalled(ShareTypeWeixiSession, false);
    ShareStandIn::setInstalled(ShareTypeQQ, true);
    openLogin();
    ASSERT_EQ(login->thirdButtons.size(), 3u);
    EXPECT_FALSE(login->thirdButtons[0]->hidden());
    EXPECT_TRUE(login->thirdButtons[1]->hidden());
    EXPECT_TRUE(login->thirdNames[1]->hidden());
    EXPECT_FALSE(login->thirdButtons[2]->hidden());
    // Hidden buttons keep their places.
    EXPECT_LT(login->thirdButtons[0]->frame().origin.x, login->thirdButtons[1]->frame().origin.x);
    EXPECT_LT(login->thirdButtons[1]->frame().origin.x, login->thirdButtons[2]->frame().origin.x);
}

TEST_F(LoginTest, AnOutsideLoginEndsByItsState)
{
    // Guards the three outside-login states: no member yet binds with the account's parameters, a
    // member with a phone is signed in like a password login, one without a phone binds with the
    // record.
    struct Case {
        const char* name;
        Json record;
        bool binds;
        Json dicBind;
    };
    const Json account = {{"openid", "wb-1"}, {"app", "sina"}, {"realname", "微博读者"}, {"icon", "http://x/a.png"}};
    const Json withPhone = {{"state", 1}, {"userid", 9}, {"usermobile", "13812345678"}};
    const Json withoutPhone = {{"state", 1}, {"userid", 9}, {"usermobile", ""}};
    const Case cases[] = {
        {"state 0", {{"state", 0}}, true, account},
        {"with phone", withPhone, false, nullptr},
        {"without phone", withoutPhone, true, withoutPhone},
    };
    auto& background = manualBackground();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        defaults().setBool(false, "isLogin");
        openLogin();
        int ran = 0;
        login->setBlock([&] { ++ran; });
        ShareStandIn::scriptLogin({"wb-1", "微博读者", "http://x/a.png"});
        transport().once("", "set.member.otherlogin", Reply::json(recordReply(c.record)));
        login->thirdLogin(LoginViewController::kWeiboTag);
        pump();
        // The blocking call waits for the background, not the main thread.
        EXPECT_EQ(transport().requestsNamed("set.member.otherlogin").size(), static_cast<std::size_t>(&c - cases));
        background.runAll();
        pump();
        EXPECT_EQ(sentParameters("set.member.otherlogin", transport().requestsNamed("set.member.otherlogin").size() - 1),
                  account);
        if (c.binds) {
            auto bind = std::dynamic_pointer_cast<BindPhoneViewController>(top());
            ASSERT_TRUE(bind);
            EXPECT_EQ(bind->dicBind, c.dicBind);
            EXPECT_EQ(ran, 0);
        } else {
            EXPECT_EQ(top(), root);
            EXPECT_TRUE(defaults().boolForKey("isLogin"));
            EXPECT_EQ(ran, 1);
        }
    }
    // A cancelled authorisation does nothing.
    navigation->popToRootViewControllerAnimated(false);
    openLogin();
    ShareStandIn::scriptLoginCancel();
    const auto before = transport().requests().size();
    login->thirdLogin(LoginViewController::kQQTag);
    pump();
    EXPECT_EQ(transport().requests().size(), before);
    EXPECT_EQ(top(), login);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
