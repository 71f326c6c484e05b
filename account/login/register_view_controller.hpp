#pragma once
// "会员注册" (list type 0) and "忘记密码" (list type 1, the reset's first step), both opened from
// the login screen, and `FindViewController`, the reset's second step.
//
// Both list types ask "set.sms.sendcode" (type "0" or "1") off the main thread for a code; a
// record with "state" 1 starts the 120 s countdown ("%ld秒重获") with the phone field and the
// button disabled and keeps in memory the phone and the code the reply carried back, if any;
// "state" -1 shows its "msg". A typed code is compared with the reply's when it carried one;
// otherwise the call that needs it carries it and the server's answer is shown.
// - Registration checks the phone, the code (none requested fails) and the fields, sends
//   "set.member.register" with the code (and "referralcode" when one is typed) and, when its
//   record's "state" is 1, logs the new member in with "set.member.login" off the main thread;
//   any other reply shows the record's "msg" (else "注册失败"). Only a login record with "state"
//   1 is stored (else its "msg", or "登录失败"); then the card shows the member's referral code and
//   "我知道了" returns below the login screen and posts "login".
// - Reset step 1 checks the phone against its own narrower pattern, the fields and the code, then
//   opens step 2, which sends "set.member.repwd" with the code, the new password and the phone the
//   code was asked for ("mobile": the server resets that phone's member alone); a record with
//   "state" 1 shows the card that counts 3, 2, 1 and returns to the login screen, anything else
//   shows the record's "msg" or "重置密码失败".
#include <memory>
#include <optional>
#include <string>

#include "account/login/account_support.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIButton;
class UILabel;
class UIImageView;
class NSTimer;

namespace nw {
class ModalCard;
}

class RegisterViewController : public nw::account::SmsCodeScreen<> {
public:
    static constexpr int kCodeSeconds = 120;

    static std::shared_ptr<RegisterViewController> initWithListType(long listType);

    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- actions
    void sentTelPhoneInfo();
    void sentInfo();
    void showInviteNumberView();
    void backToUserCenter();
    void back();
    void showAlert(const std::string& message);

    // The reset's own phone pattern, narrower than the mobile rule of the code request.
    static bool validateMobile(const std::string& phone);

    long ListType = 0;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> phoneFidld;
    std::shared_ptr<UITextField> keyFidld;
    std::shared_ptr<UITextField> passwordFidld;
    std::shared_ptr<UITextField> recommendFidld;
    std::shared_ptr<UIView> recommendView;
    std::shared_ptr<UIButton> recommendToggle;
    std::shared_ptr<UIButton> verificatBtn;
    std::shared_ptr<UIButton> OKButton;
    // The phone and the code of the latest successful request; none before.
    nw::account::SentCode registerId;
    std::shared_ptr<nw::ModalCard> alert;
    nw::account::SmsCountdown countdown;

private:
    void makeRegistrationForm();
    void makeResetForm();
    // The phone box at `top` and the code box under it, `width` wide; answers the code box's top.
    CGFloat makePhoneAndCodeBoxes(CGFloat top, CGFloat width);
    void addCodeButton();
    void codeReplied(const Json& reply, const std::string& phone);
    void registerReplied(const Json& reply, const std::string& phone, const std::string& password);
    void loginReplied(const Json& reply);
    void countdownTicked(long left);
};

class FindViewController : public nw::account::SmsCodeScreen<> {
public:
    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- actions
    void sentInfo();
    void timerForPop();
    void back();

    std::string codeString;
    // The phone step 1 asked the code for; sent as "mobile" when the opener gave it.
    std::string mobile;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> userFidld;
    std::shared_ptr<UITextField> passwordFidld;
    std::shared_ptr<UIButton> OKButton;
    std::shared_ptr<nw::ModalCard> alert;
    std::shared_ptr<UILabel> labTime;
    long time = 0;

private:
    void resetReplied(const Json& reply, bool failed);
    // The run loop holds the running timer, and the timer this screen: held weakly here.
    std::weak_ptr<NSTimer> timer_;
};
