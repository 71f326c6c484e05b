#pragma once
// The two phone changes behind the SMS check; each sends its own code to the new number and keeps
// the number it was sent to. The change goes on only when a code came back for that number, the
// phone field still holds it and the typed code is exactly the one sent (else "请输入正确的验证码").
//
// - `ModifyPhoneViewController` ("修改手机", the bound phone): get-code enabled at 11 characters,
//   120 s countdown ("%ld秒重获") with the phone field locked; "确定" sends "set.member.information"
//   with "phone" and "userid" off the main thread. A record with "state" 1 writes "usermobile" into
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

// The code a request brought back and the number it was sent to.
struct SentCode {
    std::string phone;
    std::optional<std::string> code;
    // Exactly when a code came back for `typedPhone` and `typedCode` is that code.
    bool accepts(const std::string& typedPhone, const std::string& typedCode) const;
};

}  // namespace nw::account

class ModifyPhoneViewController : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr int kCodeSeconds = 120;

    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& textField) override;

    // ---- actions
    void textChange();
    void sentTelPhoneInfo();
    void sentInfo();
    void back();

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> phoneFidld;
    std::shared_ptr<UITextField> keyFidld;
    std::shared_ptr<UIButton> verificatBtn;
    std::shared_ptr<UIButton> OKButton;
    nw::account::SentCode markString;
    nw::account::SmsCountdown countdown;

private:
    void codeReplied(const Json& reply, const std::string& phone, long request);
    void changeReplied(const Json& reply, const std::string& phone);
    long requests_ = 0;
};

class BindingTelViewController : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr int kCodeSeconds = 60;

    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& textField) override;

    // ---- actions
    void sentTelPhoneInfo();
    void sentInfo();
    void back();

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> phoneFidld;
    std::shared_ptr<UITextField> keyFidld;
    std::shared_ptr<UIButton> sendButton;
    std::shared_ptr<UIButton> submitButton;
    nw::account::SentCode keyString;
    nw::account::SmsCountdown countdown;

private:
    void codeReplied(const Json& reply, const std::string& phone, long request);
    void changeReplied(const Json& reply, const std::string& phone);
    long requests_ = 0;
};
