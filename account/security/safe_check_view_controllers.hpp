#pragma once
// "安全验证": the SMS check before a phone change. A code goes to the phone of the stored member
// record (shown masked), and only the right code opens the change: `ModifyPhoneViewController`
// with `isChange`, else `BindingTelViewController` (the order contact phone). The typed code is
// compared with the one the reply carried back; when it carried none (the server keeps it),
// "set.sms.checkcode" sends the phone and the typed code off the main thread, and the change opens
// on a record with "state" 1, else the record's "msg" (or "请输入正确的验证码") is shown. The resend
// countdown reads "%ld秒重新提交" for 60 s.
//
// - `SafeCaptchaViewController` (the older profile page): its own bar; the countdown starts at the
//   tap and runs on whatever the blocking "set.sms.sendcode" (off the main thread) answers.
// - `RQSafeCheckVC` (the profile editor, the order screens): the newer base screen; the member
//   session's code request (with its own spinner and toasts), the countdown only once a code came.
#include <memory>
#include <optional>
#include <string>

#include "account/login/account_support.hpp"
#include "foundation/screens/rq_base_vc.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIButton;
class UILabel;

namespace nw::account {

// The form both checks share: the masked phone, the send button (tag 444), the code strip and the
// verify button, with the expected code and the countdown.
class SafeCheckForm {
public:
    struct Look {
        CGFloat sendX, sendWidth;
        bool plainFill;  // the newer screen's red fills instead of the pictures
    };
    void build(UIView& view, CGFloat barBottom, const Look& look);
    // The countdown of `seconds` (60) on the send button, holding `owner` until it stops.
    void startCountdown(const std::shared_ptr<void>& owner);
    // Whether the typed code may go on (SentCode::admits).
    bool codeMatches() const;

    std::shared_ptr<UILabel> phoneLabel;
    std::shared_ptr<UIButton> sendButton;
    std::shared_ptr<UITextField> keyField;
    std::shared_ptr<UIButton> verifyButton;
    // What the latest request left: the phone, and the code its reply carried.
    SentCode keyString;
    std::string phoneNumber;
    SmsCountdown countdown;
};

// Pushes the change screen a matching code opens (after the server's check when it keeps the
// code), or shows "请输入正确的验证码" (or the server's refusal).
void verifySafeCheck(UIViewController& screen, SafeCheckForm& form, bool isChange);

}  // namespace nw::account

class SafeCaptchaViewController : public nw::account::SmsCodeScreen<> {
public:
    static constexpr int kCodeSeconds = 60;

    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- actions
    void btn_sendClick();
    void btn_captchaClick();
    void back();

    bool isChange = false;
    std::shared_ptr<KWNavigationBar> navBar;
    nw::account::SafeCheckForm form;

private:
    void codeReplied(const Json& reply);
};

class RQSafeCheckVC : public nw::account::SmsCodeScreen<RQBaseVC> {
public:
    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- actions
    void btn_sendClick();
    void btn_captchaClick();

    bool isChange = false;
    nw::account::SafeCheckForm form;
};
