#pragma once
// The two phone changes behind the SMS check; each sends its own code to the new number and keeps
// the number it was sent to. The change goes on only when a code was sent to that number, the
// phone field still holds it and the typed code is exactly the one the reply carried back (else
// "请输入正确的验证码"); when the reply carried none, the change carries the typed code as "code" and
// the server's answer is shown.
//
// - `ModifyPhoneViewController` ("修改手机", the bound phone): get-code enabled at 11 characters,
//   120 s countdown ("%ld秒重获") with the phone field locked; "确定" sends "set.member.information"
//   with "phone" and "userid" (and "code" when the server keeps it) off the main thread. A record with "state" 1 writes "usermobile" into
//   the stored record, posts "login" and returns to the older profile page when it is on the
//   stack; anything else shows the record's "msg" or "修改信息失败".
// - `BindingTelViewController` ("绑定手机", the order contact phone): 60 s countdown
//   ("%ld秒重新获取") from the tap; "提交" sends "set.member.changephone" with "mobile", "code" and
//   "userid". A record with "state" 1 stores the number under "bangding", shows "修改绑定手机成功"
//   and returns to the order confirmation when it is on the stack; anything else shows the
//   record's "msg" or "修改信息失败".
#include <memory>
#include <optional>
#include <string>

#include "account/login/account_support.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIButton;

namespace nw::account {

// What both phone changes share: the bar, the phone and code fields, the code request whose latest
// reply alone counts, the countdown on the get-code button (tag 444) and the code sent.
class PhoneChangeScreen : public SmsCodeScreen<> {
public:
    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }

    // ---- actions
    virtual void sentTelPhoneInfo() = 0;
    virtual void sentInfo() = 0;
    void back();

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> phoneFidld;
    std::shared_ptr<UITextField> keyFidld;
    SentCode sentCode;
    SmsCountdown countdown;

protected:
    // The screen's form: its bar title, and the frames and texts of the hint and the two strips.
    struct FormLook {
        const char* title;
        CGRect hint;
        const char* hintText;
        CGRect phone;
        CGRect code;
        const char* codeHint;
    };
    // The bar (its back pops) and the hint and the two strips of `look`.
    void makeForm(const FormLook& look);
    // Voids the code sent before and asks "set.sms.sendcode" (type "0") for `phone` off the main
    // thread; only the reply to the latest request reaches codeReplied.
    void requestCode(const std::string& phone);
    // The countdown of `seconds` on the get-code button: each tick shows `format` with the seconds
    // left; at 0 the button is enabled again and `atZero` runs.
    void startCountdown(int seconds, const char* format, std::function<void()> atZero);
    // Sends `call` with `parameters` off the main thread; the reply goes to changeReplied.
    void sendChange(Json (*call)(const Json&), Json parameters, const std::string& phone);

    virtual void codeReplied(const Json& reply, const std::string& phone) = 0;
    virtual void changeReplied(const Json& reply, const std::string& phone) = 0;

private:
    long requests_ = 0;
};

}  // namespace nw::account

class ModifyPhoneViewController : public nw::account::PhoneChangeScreen {
public:
    static constexpr int kCodeSeconds = 120;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- actions
    void sentTelPhoneInfo() override;
    void sentInfo() override;

    std::shared_ptr<UIButton> verificatBtn;
    std::shared_ptr<UIButton> OKButton;

private:
    void codeReplied(const Json& reply, const std::string& phone) override;
    void changeReplied(const Json& reply, const std::string& phone) override;
};

class BindingTelViewController : public nw::account::PhoneChangeScreen {
public:
    static constexpr int kCodeSeconds = 60;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- actions
    void sentTelPhoneInfo() override;
    void sentInfo() override;

    std::shared_ptr<UIButton> sendButton;
    std::shared_ptr<UIButton> submitButton;

private:
    void codeReplied(const Json& reply, const std::string& phone) override;
    void changeReplied(const Json& reply, const std::string& phone) override;
};
