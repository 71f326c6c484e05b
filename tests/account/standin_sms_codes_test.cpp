// The SMS-code screens against the stand-in over real HTTP, as a member uses them: typing into the
// fields and tapping the buttons with the test finger. The stand-in keeps its codes (no reply
// carries one): the member reads the SMS, the screens send the typed code with the call that needs
// it and show the stand-in's verdict. A stand-in scripted to answer with the code, as a server that
// still sends it, has the typed code compared on the device.
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "account/login/bind_phone_view_controller.hpp"
#include "account/login/login_view_controller.hpp"
#include "account/login/register_view_controller.hpp"
#include "account/security/phone_change_view_controllers.hpp"
#include "account/security/safe_check_view_controllers.hpp"
#include "api/requests/api_request_layer.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/rq_model.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/touch.hpp"
#include "standin/server.hpp"
#include "tests/account/account_test.hpp"
#include "tests/support/standin_session.hpp"
#include "ui-kit/alerts/modal_card.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The first button under `view` with that title, or null.
std::shared_ptr<UIButton> buttonTitled(const std::shared_ptr<UIView>& view, const std::string& title)
{
    if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title)
        return button;
    for (const auto& child : view->subviews())
        if (auto found = buttonTitled(child, title)) return found;
    return nullptr;
}

class AccountSmsCodeTest : public StandinFixture<AccountTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        api::registerRequestLayer();
        registerModelClass<RQModel>();
        // As in the app: the screens draw their own bars, the navigation bar is hidden.
        navigation->setNavigationBarHidden(true, false);
        pump();
    }

    // The field emptied, the finger taps it and types `text`; the keyboard stays up (the number
    // pads have no return key, and the login screen's return key logs in).
    void type(const std::shared_ptr<UITextField>& field, const std::string& text)
    {
        field->setText("");
        tap(field);
        field->typeText(text);
        EXPECT_EQ(field->text(), text);
        pump();
    }
    void tap(const std::shared_ptr<UIView>& view)
    {
        ASSERT_TRUE(view);
        // A moment passes before the finger comes: a spinner that went fades out.
        advance(0.5);
        // The finger lands on the view itself, not on a spinner or a card over it.
        const auto hit = tapView(view);
        EXPECT_TRUE(hit && hit->isDescendantOfView(view)) << (hit ? typeid(*hit).name() : "nothing");
        pump();
    }
    // The code the stand-in texted to the phone.
    std::string sms(const std::string& mobile) { return standinSmsCodeAt(server->address(), mobile); }
    // The alerts once one shows (within 10 s of the stand-in's answer).
    std::vector<std::string> awaitAlerts()
    {
        pumpUntil([&] { return !visibleAlerts().empty(); }, 10.0);
        return takeAlerts();
    }
    template <class Screen> std::shared_ptr<Screen> awaitTop()
    {
        pumpUntil([&] { return std::dynamic_pointer_cast<Screen>(top()) != nullptr; }, 10.0);
        return std::dynamic_pointer_cast<Screen>(top());
    }
    // A member the stand-in made (registered with the code it texted), signed in on the device.
    void signInNewMember(const std::string& mobile, const std::string& password)
    {
        TQHTTPRequset::setSMSsendCode({{"mobile", mobile}, {"type", "0"}});
        TQHTTPRequset::setMemberRegister({{"mobile", mobile}, {"code", sms(mobile)}, {"password", password}});
        const Json record = TQHTTPRequset::setMemberLogin({{"username", mobile}, {"password", password}})["data"][0];
        ASSERT_EQ(record.value("state", Json()), 1) << record.dump();
        signIn(record);
    }
    bool standinSignsIn(const std::string& mobile, const std::string& password)
    {
        const Json reply = TQHTTPRequset::setMemberLogin({{"username", mobile}, {"password", password}});
        return reply.contains("data") && !reply["data"].empty() && reply["data"][0].value("state", Json()) == 1;
    }
    // From the login screen's button of that title to its code screen, with a code asked for
    // `phone` (the reply carries none); null when the screen did not come.
    std::shared_ptr<RegisterViewController> askCodeFrom(const std::shared_ptr<LoginViewController>& login,
                                                        const std::string& title, const std::string& phone)
    {
        tap(buttonTitled(login->view(), title));
        auto screen = awaitTop<RegisterViewController>();
        if (!screen) return nullptr;
        type(screen->phoneFidld, phone);
        tap(screen->verificatBtn);
        EXPECT_TRUE(pumpUntil([&] { return screen->countdown.running(); }, 10.0));
        EXPECT_FALSE(screen->registerId.code);
        return screen;
    }
    // Types a code that is not `code` and taps `submit`: the stand-in's refusal shows.
    void typeWrongCode(const std::shared_ptr<UITextField>& field, const std::string& code,
                       const std::shared_ptr<UIView>& submit)
    {
        type(field, code == "000000" ? "000001" : "000000");
        tap(submit);
        EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"验证码不正确"});
    }
};

TEST_F(AccountSmsCodeTest, RegistrationSendsTheTypedCodeAndShowsTheVerdict)
{
    // Before: the screens compared the typed code with the one the reply carried; with none in
    // the reply no code was ever right.
    auto registration = askCodeFrom(open(UIViewController::make<LoginViewController>()), "注册账号", "13700009001");
    ASSERT_TRUE(registration);
    const std::string code = sms("13700009001");
    ASSERT_EQ(code.size(), 6u);
    type(registration->passwordFidld, "run-2026");
    typeWrongCode(registration->keyFidld, code, registration->OKButton);
    EXPECT_FALSE(defaults().boolForKey("isLogin"));
    EXPECT_FALSE(standinSignsIn("13700009001", "run-2026"));

    type(registration->keyFidld, code);
    tap(registration->OKButton);
    ASSERT_TRUE(pumpUntil([&] { return registration->alert != nullptr; }, 10.0));
    EXPECT_TRUE(defaults().boolForKey("isLogin"));
    EXPECT_EQ(defaults().objectForKey("infoDic")["usermobile"], "13700009001");
    EXPECT_EQ(callsNamed("set.member.register").back()["params"]["code"], code);
    tap(buttonTitled(registration->alert->content(), "我知道了"));
    advance(1.0);
    EXPECT_EQ(top(), root);
}

TEST_F(AccountSmsCodeTest, ResetSendsTheTypedCodeWithItsPhone)
{
    // The fixture member's reset: step 1 lets any typed code on, step 2 sends it with the phone.
    auto login = open(UIViewController::make<LoginViewController>());
    auto reset = askCodeFrom(login, "忘记密码", "13812345678");
    ASSERT_TRUE(reset);
    const std::string code = sms("13812345678");
    type(reset->keyFidld, code == "111111" ? "111112" : "111111");
    tap(reset->OKButton);
    auto find = awaitTop<FindViewController>();
    ASSERT_TRUE(find);
    type(find->userFidld, "tw-reset-1");
    type(find->passwordFidld, "tw-reset-1");
    tap(find->OKButton);
    EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"验证码不正确"});
    EXPECT_FALSE(find->alert);
    EXPECT_TRUE(standinSignsIn("13812345678", "tw123456"));

    // Back to step 1 for the right code.
    tap(find->navBar->leftBtn);
    advance(1.0);
    ASSERT_EQ(top(), reset);
    type(reset->keyFidld, code);
    tap(reset->OKButton);
    find = awaitTop<FindViewController>();
    ASSERT_TRUE(find);
    type(find->userFidld, "tw-reset-2");
    type(find->passwordFidld, "tw-reset-2");
    tap(find->OKButton);
    ASSERT_TRUE(pumpUntil([&] { return find->alert != nullptr; }, 10.0));
    const auto resets = callsNamed("set.member.repwd");
    ASSERT_FALSE(resets.empty());
    EXPECT_EQ(resets.back()["params"]["mobile"], "13812345678");
    EXPECT_EQ(resets.back()["params"]["code"], code);
    // The card counts 3, 2, 1 and goes back to the login screen.
    advance(3.0);
    advance(1.0);
    ASSERT_EQ(top(), login);

    // The new password signs the fixture member in; the old one no longer does.
    type(login->userField, "13812345678");
    type(login->keyField, "tw123456");
    tap(login->loginButton);
    EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"用户名或密码错误"});
    type(login->keyField, "tw-reset-2");
    tap(login->loginButton);
    ASSERT_TRUE(pumpUntil([&] { return defaults().boolForKey("isLogin"); }, 10.0));
    EXPECT_EQ(defaults().objectForKey("userid"), 10086);
}

TEST_F(AccountSmsCodeTest, BoundPhoneChangeSendsTheTypedCodes)
{
    signInNewMember("13700009101", "own-pass");
    // The two checks before the bound-phone change, each on the member's phone of the moment.
    const std::pair<std::shared_ptr<UIViewController>, const char*> checks[] = {
        {UIViewController::make<SafeCaptchaViewController>(), "13700009102"},
        {UIViewController::make<RQSafeCheckVC>(), "13700009103"},
    };
    for (const auto& [screen, newPhone] : checks) {
        SCOPED_TRACE(newPhone);
        auto* older = dynamic_cast<SafeCaptchaViewController*>(screen.get());
        auto* newer = dynamic_cast<RQSafeCheckVC*>(screen.get());
        if (older) older->isChange = true;
        if (newer) newer->isChange = true;
        account::SafeCheckForm& form = older ? older->form : newer->form;
        const std::string phone = defaults().objectForKey("infoDic")["usermobile"].get<std::string>();
        open(screen);
        tap(form.sendButton);
        ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(form.keyString); }, 10.0));
        takeAlerts();
        toastTexts();
        const std::string code = sms(phone);
        typeWrongCode(form.keyField, code, form.verifyButton);
        EXPECT_EQ(top(), screen);
        type(form.keyField, code);
        tap(form.verifyButton);
        auto modify = awaitTop<ModifyPhoneViewController>();
        ASSERT_TRUE(modify);
        EXPECT_EQ(callsNamed("set.sms.checkcode").back()["params"]["mobile"], phone);

        type(modify->phoneFidld, newPhone);
        tap(modify->verificatBtn);
        EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"获取验证码成功"});
        const std::string newCode = sms(newPhone);
        typeWrongCode(modify->keyFidld, newCode, modify->OKButton);
        EXPECT_EQ(defaults().objectForKey("infoDic")["usermobile"], phone);
        EXPECT_TRUE(standinSignsIn(phone, "own-pass"));
        type(modify->keyFidld, newCode);
        tap(modify->OKButton);
        ASSERT_TRUE(pumpUntil([&] { return defaults().objectForKey("infoDic")["usermobile"] == newPhone; }, 10.0));
        // The stand-in moved the member's login phone.
        EXPECT_TRUE(standinSignsIn(newPhone, "own-pass"));
        EXPECT_FALSE(standinSignsIn(phone, "own-pass"));
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(AccountSmsCodeTest, ContactPhoneChangeSendsTheTypedCode)
{
    // The order contact phone, behind the newer check without isChange.
    signInNewMember("13700009111", "own-pass");
    auto check = open(UIViewController::make<RQSafeCheckVC>());
    tap(check->form.sendButton);
    ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(check->form.keyString); }, 10.0));
    type(check->form.keyField, sms("13700009111"));
    tap(check->form.verifyButton);
    auto tel = awaitTop<BindingTelViewController>();
    ASSERT_TRUE(tel);
    type(tel->phoneFidld, "13700009114");
    tap(tel->sendButton);
    ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(tel->sentCode); }, 10.0));
    const std::string code = sms("13700009114");
    typeWrongCode(tel->keyFidld, code, tel->submitButton);
    EXPECT_EQ(defaults().stringForKey("bangding"), "");
    type(tel->keyFidld, code);
    tap(tel->submitButton);
    EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"修改绑定手机成功"});
    EXPECT_EQ(defaults().stringForKey("bangding"), "13700009114");
}

TEST_F(AccountSmsCodeTest, BindingAfterAnOutsideLoginSendsTheTypedCode)
{
    auto bind = UIViewController::make<BindPhoneViewController>();
    bind->dicBind = {{"openid", "wb-9"}, {"app", "sina"}, {"realname", "微博读者"}, {"icon", ""}};
    open(bind);
    type(bind->filedTel, "13700009105");
    tap(bind->btnGetCode);
    EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"获取验证码成功"});
    const std::string code = sms("13700009105");
    type(bind->filedPassWd, "bind-pass");
    typeWrongCode(bind->filedCode, code, bind->btnSub);
    EXPECT_EQ(top(), bind);
    EXPECT_FALSE(defaults().boolForKey("isLogin"));
    EXPECT_FALSE(standinSignsIn("13700009105", "bind-pass"));
    type(bind->filedCode, code);
    tap(bind->btnSub);
    ASSERT_TRUE(pumpUntil([&] { return top() == root; }, 10.0));
    EXPECT_TRUE(defaults().boolForKey("isLogin"));
    EXPECT_EQ(callsNamed("set.member.otherregister").back()["params"]["code"], code);
}

TEST_F(AccountSmsCodeTest, AReplyThatStillCarriesTheCodeIsComparedOnTheDevice)
{
    // A server that sends the code back: the screens compare the typed code with it and send no
    // code where the call does not take one.
    server->script("news", "set.sms.sendcode",
                   recordReply({{"state", 1}, {"userid", "135790"}, {"msg", "验证码已发送"}}));
    auto registration = open(RegisterViewController::initWithListType(0));
    type(registration->phoneFidld, "13700009201");
    tap(registration->verificatBtn);
    ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(registration->registerId); }, 10.0));
    EXPECT_EQ(registration->registerId.code, "135790");
    type(registration->keyFidld, "135791");
    type(registration->passwordFidld, "pw");
    tap(registration->OKButton);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"验证码不正确"});
    EXPECT_TRUE(callsNamed("set.member.register").empty());
    navigation->popToRootViewControllerAnimated(false);
    pump();

    signIn({{"userid", 10086}, {"usermobile", "13812345678"}});
    auto check = UIViewController::make<RQSafeCheckVC>();
    check->isChange = true;
    open(check);
    tap(check->form.sendButton);
    ASSERT_TRUE(pumpUntil([&] { return static_cast<bool>(check->form.keyString); }, 10.0));
    type(check->form.keyField, "135790");
    tap(check->form.verifyButton);
    auto modify = awaitTop<ModifyPhoneViewController>();
    ASSERT_TRUE(modify);
    EXPECT_TRUE(callsNamed("set.sms.checkcode").empty());
    type(modify->phoneFidld, "13812340001");
    tap(modify->verificatBtn);
    EXPECT_EQ(awaitAlerts(), std::vector<std::string>{"获取验证码成功"});
    type(modify->keyFidld, "135791");
    tap(modify->OKButton);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"请输入正确的验证码"});
    type(modify->keyFidld, "135790");
    tap(modify->OKButton);
    ASSERT_TRUE(pumpUntil([&] { return !callsNamed("set.member.information").empty(); }, 10.0));
    EXPECT_FALSE(callsNamed("set.member.information").back()["params"].contains("code"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
