#include <gtest/gtest.h>

#include "account/login/bind_phone_view_controller.hpp"
#include "account/login/login_view_controller.hpp"
#include "account/login/register_view_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/account/account_test.hpp"
#include "ui-kit/alerts/modal_card.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json codeReply(const std::string& code) { return recordReply({{"state", 1}, {"userid", code}, {"msg", "验证码已发送"}}); }

// Where a view sits on screen.
CGRect onScreen(const std::shared_ptr<UIView>& view) { return view->convertRectToView(view->bounds(), nullptr); }

// The referral note inside the referral box.
std::shared_ptr<UILabel> referralNote(const std::shared_ptr<UIView>& box)
{
    std::function<std::shared_ptr<UILabel>(const std::shared_ptr<UIView>&)> find =
        [&](const std::shared_ptr<UIView>& view) -> std::shared_ptr<UILabel> {
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == "（推荐人将获取积分哦！）")
            return label;
        for (const auto& child : view->subviews())
            if (auto found = find(child)) return found;
        return nullptr;
    };
    return find(box);
}

// With the referral toggle on, the box, its field and its note show whole between the toggle and
// the submit button; off, the box is gone and the button sits under the toggle again.
void expectReferralLayout(const std::shared_ptr<UIButton>& toggle, const std::shared_ptr<UIView>& box,
                          const std::shared_ptr<UIView>& submit, CGFloat gapUnderToggle, const std::function<void()>& flip,
                          const std::function<void(double)>& advance)
{
    auto note = referralNote(box);
    ASSERT_TRUE(note);
    const CGRect toggleFrame = onScreen(toggle);
    EXPECT_EQ(onScreen(submit).origin.y, CGRectGetMaxY(toggleFrame) + gapUnderToggle);
    flip();
    advance(0.3);
    EXPECT_EQ(box->alpha(), 1);
    EXPECT_GE(onScreen(box).origin.y, CGRectGetMaxY(toggleFrame));
    EXPECT_LE(CGRectGetMaxY(onScreen(note)), onScreen(submit).origin.y) << "the button covers the note";
    EXPECT_FALSE(CGRectIntersectsRect(onScreen(box), onScreen(submit)));
    EXPECT_LE(CGRectGetMaxY(onScreen(submit)), UIScreen::mainScreen()->bounds().size.height);
    flip();
    advance(0.3);
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_EQ(onScreen(submit).origin.y, CGRectGetMaxY(toggleFrame) + gapUnderToggle);
}

class RegisterTest : public AccountTest {
protected:
    std::shared_ptr<RegisterViewController> openRegister(long listType)
    {
        login = open(UIViewController::make<LoginViewController>());
        screen = open(RegisterViewController::initWithListType(listType));
        return screen;
    }

    void requestCode(const std::string& phone, const std::string& code)
    {
        transport().once("", "set.sms.sendcode", Reply::json(codeReply(code)));
        screen->phoneFidld->setText(phone);
        screen->textChange();
        screen->sentTelPhoneInfo();
        pump();
    }

    std::string codeTitle() const { return screen->verificatBtn->currentTitle(); }

    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<RegisterViewController> screen;
};

TEST_F(RegisterTest, TheCodeCountdownCountsOnTheClockAndFreesThePhoneAtZero)
{
    // Guards the 120 s countdown: "%ld秒重获" each second, phone and button locked until 0.
    openRegister(0);
    requestCode("13912340000", "246810");
    EXPECT_EQ(sentParameters("set.sms.sendcode"), Json({{"mobile", "13912340000"}, {"type", "0"}}));
    EXPECT_FALSE(screen->phoneFidld->enabled());
    EXPECT_FALSE(screen->verificatBtn->enabled());
    advance(1.0);
    EXPECT_EQ(codeTitle(), "119秒重获");
    advance(118.0);
    EXPECT_EQ(codeTitle(), "1秒重获");
    EXPECT_FALSE(screen->verificatBtn->enabled());
    advance(1.0);
    EXPECT_EQ(codeTitle(), "");
    EXPECT_TRUE(screen->verificatBtn->enabled());
    EXPECT_TRUE(screen->phoneFidld->enabled());
    EXPECT_FALSE(screen->countdown.running());
}

TEST_F(RegisterTest, ARefusedOrFailedCodeRequestStartsNoCountdown)
{
    // Guards the code request's replies: -1 tells the msg, others say nothing; neither counts down.
    openRegister(0);
    transport().once("", "set.sms.sendcode", Reply::json(recordReply({{"state", -1}, {"msg", "该手机号已注册"}})));
    screen->phoneFidld->setText("13812345678");
    screen->sentTelPhoneInfo();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"该手机号已注册"});
    transport().once("", "set.sms.sendcode", Reply::json(recordReply({{"state", 0}})));
    screen->sentTelPhoneInfo();
    pump();
    EXPECT_TRUE(takeAlerts().empty());
    EXPECT_FALSE(screen->countdown.running());
    EXPECT_TRUE(screen->phoneFidld->enabled());
    EXPECT_FALSE(screen->registerId);
}

TEST_F(RegisterTest, RegistrationChecksTheCodeExactlyBeforeAnyCall)
{
    // Guards the registration's check order and the exact code comparison.
    openRegister(0);
    screen->phoneFidld->setText("13912340000");
    screen->keyFidld->setText("246810");
    screen->passwordFidld->setText("xin2026");
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"验证码不正确"});  // none requested yet
    requestCode("13912340000", "246810");
    struct Case {
        const char* phone;
        const char* code;
        const char* password;
        const char* alert;
    };
    const Case cases[] = {
        {"23912340000", "246810", "xin2026", "请输入正确的手机号"},
        {"13912340000", "246810 ", "xin2026", "验证码不正确"},
        {"13912340000", "24681", "xin2026", "验证码不正确"},
        {"13912340000", "246810", "", "请填写完整信息"},
    };
    for (const auto& c : cases) {
        screen->phoneFidld->setText(c.phone);
        screen->keyFidld->setText(c.code);
        screen->passwordFidld->setText(c.password);
        screen->sentInfo();
        pump();
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert}) << c.code;
    }
    EXPECT_TRUE(transport().requestsNamed("set.member.register").empty());
}

TEST_F(RegisterTest, ARegistrationLogsInShowsTheReferralCodeAndReturnsBelowTheLogin)
{
    // Guards the whole registration: the call with the referral code, the automatic login stored
    // only on "state" 1, the card, and "我知道了" returning below the login screen with "login".
    openRegister(0);
    requestCode("13912340000", "246810");
    screen->showInviteNumberView();
    advance(0.3);
    screen->recommendFidld->setText("8866");
    screen->keyFidld->setText("246810");
    screen->passwordFidld->setText("xin2026");
    transport().once("", "set.member.register", Reply::json(recordReply({{"state", 1}, {"msg", "注册成功"}})));
    transport().once("", "set.member.login",
                     Reply::json(recordReply({{"state", 1}, {"userid", 10099}, {"referralcode", "TW10099"}})));
    screen->sentInfo();
    pump();
    Json sent = sentParameters("set.member.register");
    EXPECT_EQ(sent["referralcode"], "8866");
    EXPECT_EQ(sent["code"], "246810");
    EXPECT_FALSE(sent.value("sn", "").empty());
    EXPECT_EQ(sentParameters("set.member.login"), Json({{"username", "13912340000"}, {"password", "xin2026"}}));
    EXPECT_TRUE(defaults().boolForKey("isLogin"));
    EXPECT_EQ(defaults().objectForKey("userid"), 10099);
    EXPECT_TRUE(defaults().objectForKey("APPVERSION").is_null());
    ASSERT_TRUE(screen->alert);
    std::vector<std::string> texts;
    for (const auto& view : screen->alert->content()->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) texts.push_back(label->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"您的推荐码为：TW10099", "（您的推荐码可以在“个人信息”找到）"}));
    EXPECT_EQ(loginPosts, 0);
    // A touch beside the card does not close it.
    EXPECT_FALSE(screen->alert->dismissOnBackgroundTouch());

    auto card = screen->alert;
    screen->backToUserCenter();
    advance(1.0);
    EXPECT_EQ(top(), root);
    EXPECT_EQ(loginPosts, 1);
    EXPECT_FALSE(card->superview());
}

TEST_F(RegisterTest, OnlyARegistrationAndALoginWithStateOneShowTheSuccess)
{
    // Guards the state-1 rule of the registration and of its automatic login: a refused
    // registration ("state" 0 with its text, no or a null state, an empty record, no record) is
    // told with its "msg" and never shows "恭喜您，注册成功" nor logs in.
    struct Case {
        const char* name;
        Json registerReply;
        Json loginReply;
        std::vector<std::string> alerts;
        bool stored;
    };
    const Case cases[] = {
        {"registration refused", recordReply({{"state", -2}, {"msg", "该手机号已注册"}}), nullptr, {"该手机号已注册"}, false},
        {"registration state 0", recordReply({{"state", 0}, {"msg", "注册失败：手机号已注册"}}), nullptr, {"注册失败：手机号已注册"}, false},
        {"registration without state", recordReply({{"msg", "系统繁忙"}}), nullptr, {"系统繁忙"}, false},
        {"registration null state", recordReply({{"state", nullptr}}), nullptr, {"注册失败"}, false},
        {"registration state true", recordReply({{"state", true}}), nullptr, {"注册失败"}, false},
        {"registration empty record", recordReply(Json::object()), nullptr, {"注册失败"}, false},
        {"registration without records", envelopeOf(Json::array()), nullptr, {"注册失败"}, false},
        {"registration not an envelope", Json::object(), nullptr, {"注册失败"}, false},
        {"login refused", recordReply({{"state", 1}}), recordReply({{"state", 0}, {"msg", "账号审核中"}}), {"账号审核中"}, false},
        {"login refused, no msg", recordReply({{"state", 1}}), recordReply({{"state", 2}}), {"登录失败"}, false},
        {"login empty", recordReply({{"state", 1}}), envelopeOf(Json::array()), {"登录失败"}, false},
        {"login state 1.5", recordReply({{"state", "1"}}), recordReply({{"state", 1.5}, {"userid", 5}}), {"登录失败"}, false},
        {"login accepted", recordReply({{"state", 1}}), recordReply({{"state", "1"}, {"userid", 5}}), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setBool(false, "isLogin");
        navigation->popToRootViewControllerAnimated(false);
        openRegister(0);
        requestCode("13912340000", "1111");
        screen->keyFidld->setText("1111");
        screen->passwordFidld->setText("pw");
        transport().once("", "set.member.register", Reply::json(c.registerReply));
        if (!c.loginReply.is_null()) transport().once("", "set.member.login", Reply::json(c.loginReply));
        const auto loginsBefore = transport().requestsNamed("set.member.login").size();
        screen->sentInfo();
        pump();
        EXPECT_EQ(takeAlerts(), c.alerts);
        EXPECT_EQ(defaults().boolForKey("isLogin"), c.stored);
        EXPECT_EQ(static_cast<bool>(screen->alert), c.stored);
        // No login follows a refused registration.
        if (c.loginReply.is_null()) {
            EXPECT_EQ(transport().requestsNamed("set.member.login").size(), loginsBefore);
        }
        if (screen->alert) screen->backToUserCenter();
        advance(1.0);
    }
}

TEST_F(RegisterTest, TheSubmitButtonMovesBelowTheReferralNote)
{
    // Guards the registration's layout with "使用推荐码" on: "注册" sits 60 under the toggle's
    // bottom and moves below "（推荐人将获取积分哦！）" instead of covering it.
    openRegister(0);
    expectReferralLayout(screen->recommendToggle, screen->recommendView, screen->OKButton, 60,
                         [&] { tapView(screen->recommendToggle); }, [&](double s) { advance(s); });
}

TEST_F(RegisterTest, TheResetTakesItsOwnPatternAndTheExactCode)
{
    // Guards reset step 1: a 170 number gets a code but is refused by "下一步"; a matching code
    // opens step 2 with it.
    openRegister(1);
    requestCode("17012345678", "5555");
    EXPECT_EQ(sentParameters("set.sms.sendcode"), Json({{"mobile", "17012345678"}, {"type", "1"}}));
    EXPECT_TRUE(screen->registerId);
    screen->keyFidld->setText("5555");
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的手机号"});

    navigation->popToRootViewControllerAnimated(false);
    openRegister(1);
    requestCode("13812345678", "5555");
    screen->keyFidld->setText("");
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请填写完整信息"});
    screen->keyFidld->setText("5556");
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请正确输入验证码"});
    screen->keyFidld->setText("5555");
    screen->sentInfo();
    pump();
    auto find = std::dynamic_pointer_cast<FindViewController>(top());
    ASSERT_TRUE(find);
    EXPECT_EQ(find->codeString, "5555");
    EXPECT_TRUE(find->userFidld->secureTextEntry);
    EXPECT_EQ(find->userFidld->keyboardType, UIKeyboardTypeDefault);
}

TEST_F(RegisterTest, TheResetCardCountsThreeSecondsBackToTheLogin)
{
    // Guards reset step 2: checks, the call with code and new password, failures that keep the
    // form, and the card that leaves for the login screen exactly 3 s after it appeared.
    login = open(UIViewController::make<LoginViewController>());
    open(RegisterViewController::initWithListType(1));
    auto find = UIViewController::make<FindViewController>();
    find->codeString = "5555";
    open(find);
    find->userFidld->setText("abc");
    find->passwordFidld->setText("abd");
    find->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"两次输入密码不一样，请重新输入"});

    find->passwordFidld->setText("abc");
    const Reply failures[] = {Reply::failure(HttpError::Code::NotConnectedToInternet),
                              Reply::json(recordReply({{"state", 0}})),
                              Reply::json(recordReply({{"state", -1}, {"msg", "验证码已过期"}}))};
    const std::vector<std::string> told[] = {{"重置密码失败"}, {"重置密码失败"}, {"验证码已过期"}};
    for (std::size_t i = 0; i < std::size(failures); ++i) {
        transport().once("", "set.member.repwd", failures[i]);
        find->sentInfo();
        pump();
        EXPECT_EQ(takeAlerts(), told[i]);
        EXPECT_FALSE(find->alert);
        EXPECT_EQ(find->userFidld->text(), "abc");
    }
    EXPECT_EQ(sentParameters("set.member.repwd"), Json({{"code", "5555"}, {"newpwd", "abc"}}));

    transport().once("", "set.member.repwd", Reply::json(recordReply({{"state", 1}})));
    find->sentInfo();
    pump();
    ASSERT_TRUE(find->alert);
    EXPECT_EQ(find->labTime->text(), "3 秒后自动跳转到登录页面");
    advance(1.0);
    EXPECT_EQ(find->labTime->text(), "2 秒后自动跳转到登录页面");
    advance(1.0);
    EXPECT_EQ(find->labTime->text(), "1 秒后自动跳转到登录页面");
    EXPECT_EQ(top(), find);
    advance(1.0);
    EXPECT_EQ(top(), login);
}

class BindPhoneTest : public AccountTest {
protected:
    std::shared_ptr<BindPhoneViewController> openBind(const Json& dicBind)
    {
        screen = UIViewController::make<BindPhoneViewController>();
        screen->dicBind = dicBind;
        return open(screen);
    }
    std::shared_ptr<BindPhoneViewController> screen;
};

TEST_F(BindPhoneTest, OnlyTheLatestRequestsCodeIsAccepted)
{
    // Guards the code handling: a code of an earlier request, or of a request still in flight,
    // is refused; the countdown starts at the tap.
    openBind(nullptr);
    screen->filedTel->setText("13812345678");
    screen->sentTelPhoneInfo();
    pump();
    advance(1.0);
    EXPECT_EQ(screen->btnGetCode->currentTitle(), "59秒重获");

    auto& background = manualBackground();
    transport().once("", "set.sms.sendcode", Reply::json(codeReply("1111")));
    transport().once("", "set.sms.sendcode", Reply::json(codeReply("2222")));
    screen->sentTelPhoneInfo();
    screen->sentTelPhoneInfo();
    background.runNext();
    screen->filedCode->setText("1111");
    screen->filedPassWd->setText("pw");
    pump();
    takeAlerts();
    // The second request is still in flight: its code is not known, the first one's is void.
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    background.runAll();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"获取验证码成功"});
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    screen->filedCode->setText("2222");
    transport().once("", "set.member.otherregister", Reply::json(recordReply({{"state", 1}, {"userid", 3}})));
    screen->sentInfo();
    pump();
    background.runAll();
    pump();
    EXPECT_TRUE(defaults().boolForKey("isLogin"));
    EXPECT_EQ(top(), root);
    EXPECT_EQ(sentParameters("set.member.otherregister"), Json({{"usermobile", "13812345678"}, {"password", "pw"}}));
}

TEST_F(BindPhoneTest, TheSubmitButtonMovesBelowTheReferralNote)
{
    // Guards the binding's layout with "使用推荐码" on: "确定" sits 50 under the toggle's bottom and
    // moves below the referral note instead of covering it.
    openBind(nullptr);
    expectReferralLayout(screen->recommendToggle, screen->recommendView, screen->btnSub, 50,
                         [&] { tapView(screen->recommendToggle); }, [&](double s) { advance(s); });
}

TEST_F(BindPhoneTest, TheBindingSendsTheOpenersParametersAndGoingBackSignsOut)
{
    // Guards the registration parameters (with the referral code), a refusal that stores nothing,
    // and the back button's sign-out.
    signIn({{"userid", 9}, {"usermobile", ""}});
    openBind({{"openid", "wb-1"}, {"app", "sina"}, {"password", "old"}});
    transport().once("", "set.sms.sendcode", Reply::json(codeReply("1234")));
    screen->filedTel->setText("13812345678");
    screen->sentTelPhoneInfo();
    pump();
    takeAlerts();
    screen->filedCode->setText("1234");
    screen->filedPassWd->setText("pw");
    screen->showInviteNumberView();
    screen->recommendFidld->setText("77");
    transport().once("", "set.member.otherregister", Reply::json(recordReply({{"state", -1}, {"msg", "该手机号已绑定"}})));
    screen->sentInfo();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"该手机号已绑定"});
    EXPECT_EQ(sentParameters("set.member.otherregister"),
              Json({{"openid", "wb-1"}, {"app", "sina"}, {"password", "pw"}, {"usermobile", "13812345678"},
                    {"referralcode", "77"}}));
    EXPECT_EQ(defaults().objectForKey("infoDic"), Json({{"userid", 9}, {"usermobile", ""}}));

    loginPosts = 0;
    screen->back();
    pump();
    EXPECT_EQ(top(), root);
    EXPECT_FALSE(defaults().boolForKey("isLogin"));
    EXPECT_TRUE(defaults().objectForKey("infoDic").is_null());
    EXPECT_EQ(loginPosts, 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
