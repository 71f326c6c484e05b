#pragma once
// "绑定手机号": a phone bound to an outside account or to a member without one. Opened by the login
// screen after an outside login and, by class name with "dicBind", by screens that need a member
// with a phone.
//
// The get-code button asks "set.sms.sendcode" (type "0") off the main thread and starts its 60 s
// countdown ("%ld秒重获") at once; only the latest request counts: the typed code must be the one its
// reply carried back, or, when it carried none, goes with the binding as "code" for the server to
// judge. The submit checks the phone, the code and the password, then sends
// "set.member.otherregister" with `dicBind`, "usermobile", "password", "referralcode" when one is
// typed and "code" when the server keeps it. A record with "state" 1
// signs the member in, posts "login" and returns to the stack's root; anything else shows the
// record's "msg" or "绑定手机失败". The back button signs the member out.
#include <memory>
#include <optional>
#include <string>

#include "account/login/account_support.hpp"
#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIButton;

class BindPhoneViewController : public nw::account::SmsCodeScreen<> {
public:
    static constexpr int kCodeSeconds = 60;

    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    // ---- actions
    void sentTelPhoneInfo();
    void showInviteNumberView();
    void sentInfo();
    void registOtherLogin();
    void back();

    // Null or an object.
    Json dicBind;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> filedTel;
    std::shared_ptr<UITextField> filedCode;
    std::shared_ptr<UITextField> filedPassWd;
    std::shared_ptr<UITextField> recommendFidld;
    std::shared_ptr<UIView> recommendView;
    std::shared_ptr<UIButton> recommendToggle;
    std::shared_ptr<UIButton> btnGetCode;
    std::shared_ptr<UIButton> btnSub;
    // What the latest request left (nothing while it is in flight or after it failed).
    nw::account::SentCode markString;
    nw::account::SmsCountdown countdown;

protected:
    // The bordered button: red with white text when ready, else white with grey text.
    void showCodeReadiness(bool ready) override;

private:
    void codeReplied(const Json& reply, long request, const std::string& phone);
    void registerReplied(const Json& reply, const std::optional<nw::HttpError>& error);
    void countdownTicked(long left);
    long requests_ = 0;
};
