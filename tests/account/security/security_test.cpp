/*
 * Drives the safety checks, the two phone changes and the password change through their screens,
 * with scripted replies in place of a server. A test queues a reply with once(), calls the
 * screen's action, then pump() lets the answer arrive before anything is checked; advance() moves
 * the clock for the countdowns. The reply must be queued before the action that consumes it.
 * Screens and tests share the stored defaults, mainly the member record "infoDic", and the
 * navigation stack, so outcomes are read from there as well as from alerts and titles.
 */
#include <gtest/gtest.h>

#include "account/security/alter_passwork_controller.hpp"
#include "account/security/phone_change_view_controllers.hpp"
#include "account/security/safe_check_view_controllers.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/toast.hpp"
#include "tests/account/account_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The code travels in the "userid" field of the reply, not in a field of its own; the screens
// compare the typed code with that value.
Json codeReply(const std::string& code) { return recordReply({{"state", 1}, {"userid", code}, {"msg", "验证码已发送"}}); }

// Signs in one known member before each test. The checks send their code to this record's phone,
// and the changes send its userid, 10086.
class SecurityTest : public AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // "userName" is there so that a phone change can be shown to rewrite "usermobile" and
        // leave the rest of the record alone.
        signIn({{"userid", 10086}, {"usermobile", "13812345678"}, {"userName", "晚报读者"}});
    }
};

TEST_F(SecurityTest, TheCheckShowsTheMaskedPhone)
{
    // Guards the masked phone of the stored record: 11 and 8 characters masked, 7 shown empty.
    const std::pair<const char*, const char*> cases[] = {
        {"13812345678", "138****5678"}, {"12345678", "123****8"}, {"1234567", ""}};
    // Characters four to seven give way to four stars and the rest stays: 12345678 keeps 123 and
    // 8. With seven characters nothing would remain after the stars, and the label is empty.
    for (const auto& [phone, shown] : cases) {
        // The record has to be replaced before the screen is made, so each pass opens a new one.
        signIn({{"userid", 1}, {"usermobile", phone}});
        auto check = open(UIViewController::make<SafeCaptchaViewController>());
        EXPECT_EQ(check->form.phoneLabel->text(), shown) << phone;
    }
}

TEST_F(SecurityTest, TheOlderCheckCountsFromTheTapAndTakesOnlyTheExactCode)
{
    // Guards SafeCaptchaViewController: countdown "%ld秒重新提交" from the tap even on a failed
    // send; the code compared exactly; a match opens the bound-phone change.
    auto check = UIViewController::make<SafeCaptchaViewController>();
    // Set before the screen opens. It decides where a matching code leads: the bound-phone change
    // here, the contact phone when it is left unset.
    check->isChange = true;
    open(check);
    transport().once("", "set.sms.sendcode", Reply::failure(HttpError::Code::NotConnectedToInternet));
    check->btn_sendClick();
    pump();
    EXPECT_FALSE(check->form.sendButton->enabled());
    // The button is already disabled, but its title changes only with the first tick, a second
    // later.
    EXPECT_EQ(check->form.sendButton->currentTitle(), "发送验证码");
    advance(1.0);
    EXPECT_EQ(check->form.sendButton->currentTitle(), "59秒重新提交");
    // No code has come yet, so an empty field must not count as equal to the missing code.
    check->form.keyField->setText("");
    check->btn_captchaClick();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    // Together with the second above this makes the full 60, when the title and the button come
    // back.
    advance(59.0);
    EXPECT_EQ(check->form.sendButton->currentTitle(), "发送验证码");
    EXPECT_TRUE(check->form.sendButton->enabled());

    transport().once("", "set.sms.sendcode", Reply::json(codeReply("246810")));
    check->btn_sendClick();
    pump();
    // The request carries the full stored number, not the masked text of the label.
    EXPECT_EQ(sentParameters("set.sms.sendcode", 1), Json({{"mobile", "13812345678"}, {"type", "0"}}));
    // The trailing space alone makes this a mismatch: the typed text is not trimmed.
    check->form.keyField->setText("246810 ");
    check->btn_captchaClick();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    check->form.keyField->setText("246810");
    check->btn_captchaClick();
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<ModifyPhoneViewController>(top()));
    // The countdown goes on behind the change screen.
    advance(10.0);
    // Counted from the second tap: 60 - 10 = 50. Neither the refused code nor the accepted one
    // restarted it.
    EXPECT_EQ(check->form.sendButton->currentTitle(), "50秒重新提交");
}

TEST_F(SecurityTest, TheNewerCheckCountsOnlyOnceACodeCameAndLeadsToTheContactPhone)
{
    // Guards RQSafeCheckVC: a failed request leaves the button usable; without isChange a match
    // opens the order contact phone.
    auto check = open(UIViewController::make<RQSafeCheckVC>());
    // This reply arrives but has state 0 and no code, which is enough to keep the countdown from
    // starting.
    transport().once("", "set.sms.sendcode", Reply::json(recordReply({{"state", 0}})));
    check->btn_sendClick();
    pump();
    advance(1.0);
    EXPECT_TRUE(check->form.sendButton->enabled());
    EXPECT_EQ(check->form.sendButton->currentTitle(), "发送验证码");
    transport().once("", "set.sms.sendcode", Reply::json(codeReply("777")));
    check->btn_sendClick();
    pump();
    advance(1.0);
    EXPECT_EQ(check->form.sendButton->currentTitle(), "59秒重新提交");
    check->form.keyField->setText("777");
    check->btn_captchaClick();
    pump();
    EXPECT_TRUE(std::dynamic_pointer_cast<BindingTelViewController>(top()));
}

TEST_F(SecurityTest, TheBoundPhoneChangeNeedsTheCodeOfTheNumberStillTyped)
{
    // Guards the decided change: the code counts only for the number it was sent to, and no code
    // (none came back) is accepted; a success rewrites "usermobile" and posts "login".
    auto screen = open(UIViewController::make<ModifyPhoneViewController>());
    screen->phoneFidld->setText("1391234000");
    screen->textChange();
    EXPECT_FALSE(screen->verificatBtn->enabled());
    // Eleven characters enable the button whatever the first digit is. The leading 2 is refused
    // only when the code is asked for.
    screen->phoneFidld->setText("23912340000");
    screen->textChange();
    EXPECT_TRUE(screen->verificatBtn->enabled());
    screen->sentTelPhoneInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的手机号"});

    // A reply without a code still counts down, but no code is accepted.
    screen->phoneFidld->setText("13912340000");
    transport().once("", "set.sms.sendcode", Reply::json(recordReply({{"state", 0}})));
    screen->sentTelPhoneInfo();
    pump();
    advance(1.0);
    EXPECT_EQ(screen->verificatBtn->currentTitle(), "119秒重获");
    // The number is locked while the 120 seconds run, and is free again after the 1 + 119 seconds
    // advanced here.
    EXPECT_FALSE(screen->phoneFidld->enabled());
    screen->keyFidld->setText("1234");
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    advance(119.0);
    EXPECT_TRUE(screen->phoneFidld->enabled());

    transport().once("", "set.sms.sendcode", Reply::json(codeReply("5678")));
    screen->sentTelPhoneInfo();
    pump();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"获取验证码成功"});
    advance(120.0);
    // The code 5678 went to the number ending in 0000. With the last digit changed the same code
    // is refused on the device, so no change request goes out.
    screen->phoneFidld->setText("13912340001");
    screen->keyFidld->setText("5678");
    screen->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    EXPECT_TRUE(transport().requestsNamed("set.member.information").empty());

    screen->phoneFidld->setText("13912340000");
    // Reset so that the count below covers this change alone.
    loginPosts = 0;
    transport().once("", "set.member.information", Reply::json(recordReply({{"state", 1}})));
    screen->sentInfo();
    pump();
    // The whole object is compared, so this also shows that no code goes along once the device has
    // compared it.
    EXPECT_EQ(sentParameters("set.member.information"), Json({{"phone", "13912340000"}, {"userid", 10086}}));
    EXPECT_EQ(defaults().objectForKey("infoDic")["usermobile"], "13912340000");
    EXPECT_EQ(defaults().objectForKey("infoDic")["userName"], "晚报读者");
    EXPECT_EQ(loginPosts, 1);
    EXPECT_EQ(top(), screen);  // no older profile page on the stack
}

TEST_F(SecurityTest, EachChangeIsAcceptedOnlyOnStateOne)
{
    // Guards the state-1 rule of the two phone changes: anything else tells the msg or the
    // screen's failure text and stores nothing.
    struct Case {
        // `alerts` holds what the contact phone screen shows. The bound-phone screen shares these
        // texts for refusals only, as it accepts without an alert. `stored` applies to both
        // screens.
        const char* name;
        Reply reply;
        std::vector<std::string> alerts;
        bool stored;
    };
    // The rows go from a malformed "data" to an accepted reply. The last one has the state as the
    // string "1", which must count like the number 1.
    const Case cases[] = {
        {"no data array", Reply::json({{"data", "x"}}), {"修改信息失败"}, false},
        {"empty", Reply::json(envelopeOf(Json::array())), {"修改信息失败"}, false},
        {"state 0 with msg", Reply::json(recordReply({{"state", 0}, {"msg", "验证码错误"}})), {"验证码错误"}, false},
        {"state 2 without msg", Reply::json(recordReply({{"state", 2}})), {"修改信息失败"}, false},
        {"state 1", Reply::json(recordReply({{"state", "1"}})), {"修改绑定手机成功"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted number left here would break the empty-string check of a refused row,
        // whatever the order of the rows.
        defaults().removeObjectForKey("bangding");
        navigation->popToRootViewControllerAnimated(false);
        auto tel = open(UIViewController::make<BindingTelViewController>());
        // Each screen compares with the code it received itself, so both ask for one, although the
        // same reply then answers both changes.
        transport().once("", "set.sms.sendcode", Reply::json(codeReply("42")));
        tel->phoneFidld->setText("13912340000");
        tel->sentTelPhoneInfo();
        pump();
        tel->keyFidld->setText("42");
        transport().once("", "set.member.changephone", c.reply);
        tel->sentInfo();
        pump();
        EXPECT_EQ(takeAlerts(), c.alerts);
        EXPECT_EQ(defaults().stringForKey("bangding"), c.stored ? "13912340000" : "");

        auto modify = open(UIViewController::make<ModifyPhoneViewController>());
        transport().once("", "set.sms.sendcode", Reply::json(codeReply("42")));
        modify->phoneFidld->setText("13912340000");
        modify->sentTelPhoneInfo();
        pump();
        // Drops the alert that announces the code, so that only the answer to the change is
        // compared below.
        takeAlerts();
        modify->keyFidld->setText("42");
        transport().once("", "set.member.information", c.reply);
        modify->sentInfo();
        pump();
        auto alerts = takeAlerts();
        EXPECT_EQ(alerts.empty(), c.stored);
        if (!c.stored) {
            EXPECT_EQ(alerts, c.alerts);
        }
        EXPECT_EQ(defaults().objectForKey("infoDic")["usermobile"], c.stored ? "13912340000" : "13812345678");
        // An accepted row has rewritten "usermobile"; the next pass expects the original number
        // again.
        signIn({{"userid", 10086}, {"usermobile", "13812345678"}, {"userName", "晚报读者"}});
    }
    // Unlike the bound-phone change, this call sends the typed code too.
    EXPECT_EQ(sentParameters("set.member.changephone"),
              Json({{"mobile", "13912340000"}, {"code", "42"}, {"userid", 10086}}));
}

TEST_F(SecurityTest, TheContactPhoneCountsFromTheTapAndNeedsACodeForItsNumber)
{
    // Guards BindingTelViewController's countdown ("%ld秒重新获取", 60 s from the tap) and the
    // empty-phone refusal that starts none.
    auto tel = open(UIViewController::make<BindingTelViewController>());
    tel->sentTelPhoneInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请填写您的手机号码"});
    // A countdown started by mistake would show its first tick by now.
    advance(1.0);
    EXPECT_EQ(tel->sendButton->currentTitle(), "发送验证码");
    tel->phoneFidld->setText("13912340000");
    transport().once("", "set.sms.sendcode", Reply::failure(HttpError::Code::TimedOut));
    tel->sentTelPhoneInfo();
    pump();
    advance(1.0);
    EXPECT_EQ(tel->sendButton->currentTitle(), "59秒重新获取");
    tel->keyFidld->setText("");
    tel->sentInfo();
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    advance(59.0);
    EXPECT_EQ(tel->sendButton->currentTitle(), "发送验证码");
    EXPECT_TRUE(tel->sendButton->enabled());
}

// Adds nothing to the fixture; it gives the password tests their own suite name with the same
// signed-in member.
class PasswordTest : public SecurityTest {};

TEST_F(PasswordTest, TheFieldsAreCheckedInOrderWithToasts)
{
    // Guards the check order of the password change; nothing is sent on a refusal.
    auto screen = open(UIViewController::make<AlterPassworkController>());
    resetToasts();
    struct Case {
        const char* old;
        const char* fresh;
        const char* again;
        const char* toast;
    };
    // Each row fills one more field, so the first empty one decides the toast. The two new
    // passwords are compared only when all three are filled.
    const Case cases[] = {
        {"", "", "", "请输您的旧密码"},
        {"a", "", "", "请输您的新密码"},
        {"a", "b", "", "请输您的确认密码"},
        {"a", "abc", "abd", "两次输入密码不正确"},
    };
    for (const auto& c : cases) {
        screen->oldField->setText(c.old);
        screen->newField->setText(c.fresh);
        screen->newField1->setText(c.again);
        screen->sentInfo();
        // One toast is expected per pass, so reading the texts also has to empty the list.
        EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
    }
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_TRUE(screen->oldField->secureTextEntry);
}

TEST_F(PasswordTest, ASuccessSignsOutBeforeTheCountdownAndReturnsAtZero)
{
    // Guards the success: sign-out and "login" at once, the panel counting 3, 2, 1, 0, and the
    // return to the stack's root when no member centre is on it; a refusal toasts the msg.
    auto screen = open(UIViewController::make<AlterPassworkController>());
    // The screen lets a new password equal to the old one through; the refusal that follows comes
    // from the reply.
    screen->oldField->setText("same");
    screen->newField->setText("same");
    screen->newField1->setText("same");
    transport().once("", "set.member.modifypwd", Reply::json(recordReply({{"state", -1}, {"msg", "旧密码错误"}})));
    resetToasts();
    screen->sentInfo();
    pump();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"旧密码错误"});
    EXPECT_EQ(sentParameters("set.member.modifypwd"), Json({{"newpwd", "same"}, {"oldpwd", "same"}, {"userid", 10086}}));
    EXPECT_TRUE(defaults().boolForKey("isLogin"));

    // Stored only so that its removal at sign-out can be seen.
    defaults().setObject(Json{{"shop", 1}}, "sellerInfo");
    loginPosts = 0;
    transport().once("", "set.member.modifypwd", Reply::json(recordReply({{"state", 1}, {"msg", "ok"}})));
    // The fields still hold their text after the refusal, so the second attempt passes the checks
    // without retyping.
    screen->sentInfo();
    pump();
    // No time has been advanced yet, so the sign-out cannot depend on the countdown ending.
    EXPECT_FALSE(defaults().boolForKey("isLogin"));
    EXPECT_TRUE(defaults().objectForKey("infoDic").is_null());
    EXPECT_TRUE(defaults().objectForKey("userid").is_null());
    EXPECT_TRUE(defaults().objectForKey("sellerInfo").is_null());
    EXPECT_EQ(loginPosts, 1);
    ASSERT_TRUE(screen->labDe);
    EXPECT_EQ(screen->labDe->text(), "3 秒后自动跳转到登陆界面");
    advance(1.0);
    EXPECT_EQ(screen->labDe->text(), "2 秒后自动跳转到登陆界面");
    advance(1.0);
    EXPECT_EQ(screen->labDe->text(), "1 秒后自动跳转到登陆界面");
    EXPECT_EQ(top(), screen);
    // The third second brings the count to zero and leaves the screen in the same step, without a
    // second "login" post.
    advance(1.0);
    EXPECT_EQ(top(), root);
    EXPECT_EQ(loginPosts, 1);
}

TEST_F(PasswordTest, TheCountdownReturnsToTheMemberCentreWhenItIsThere)
{
    // Guards the return to the member centre of the me tab when it is on the stack.
    ScreenRegistry::registerScreen("RQMyViewController", [](const Json&) { return UIViewController::make<UIViewController>(); });
    // The registered maker returns a plain UIViewController, so the return has to recognise this
    // screen by its registered name and not by its class.
    auto centre = open(ScreenRegistry::make("RQMyViewController"));
    // An unrelated screen in between: going back a single step would end here, and going to the
    // root would pass the centre.
    open(UIViewController::make<UIViewController>());
    auto screen = open(UIViewController::make<AlterPassworkController>());
    screen->oldField->setText("a");
    screen->newField->setText("b");
    screen->newField1->setText("b");
    transport().once("", "set.member.modifypwd", Reply::json(recordReply({{"state", 1}})));
    screen->sentInfo();
    pump();
    advance(3.0);
    EXPECT_EQ(top(), centre);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
