#pragma once
// What the account screens share: reading an action's reply, writing the signed-in member, running
// a blocking call off the main thread, the SMS resend countdown, and the pieces of their forms.
//
// SMS codes and passwords pass through here only as arguments: nothing here logs or keeps them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class NSTimer;
class UIButton;
class UIControl;
class UIView;
class KWNavigationBar;
class UIImageView;
class UITableView;

namespace nw::account {

// ---- replies
// The first record of the reply's "data" array; null when "data" is no array or is empty.
const Json* firstRecord(const Json& reply);
// A record's "state" read as an integer (numbers and numeric texts alike; missing reads 0).
std::int64_t stateOf(const Json& record);
// A record's "msg" as text; none when missing, null or empty.
std::optional<std::string> messageOf(const Json& record);
// Whether the record's "state" is the success value: the integer 1, or the text "1" (the server
// sends numbers as texts in places, and the client reads "1" as 1 everywhere). 1.5, true, "1.0",
// " 1" or a missing state are not success.
bool isSuccessState(const Json& record);
// The reply's first record when its "state" is success (isSuccessState), else null: the one
// success rule of the account writes.
const Json* acceptedRecord(const Json& reply);
// The refusal text of a reply: its first record's "msg", else `fallback`.
std::string refusalText(const Json& reply, const std::string& fallback);

// ---- SMS codes
// What the latest code request left: the phone it was asked for, whether a code was sent, and the
// code the reply carried back. A server that sends the code back has the typed one compared with
// it on the device; one that keeps it (the stand-in) judges the typed code that the call needing
// it carries, and its answer is shown.
struct SentCode {
    std::string phone;
    bool sent = false;
    std::optional<std::string> code;

    // What an accepted code-request record for `phone` left (its code: nw::api::smsCodeIn).
    static SentCode from(const Json& record, const std::string& phone);
    // Whether a code was sent.
    explicit operator bool() const { return sent; }
    // Whether a typed code may go on: a code was sent, and the typed one is the one the reply
    // carried, or, when it carried none, is not empty (the call then carries it and the server
    // decides).
    bool admits(const std::string& typedCode) const;
    // The same, and the code was sent to `typedPhone`.
    bool accepts(const std::string& typedPhone, const std::string& typedCode) const;
    // Whether the call that needs the code must carry it: one was sent and the reply kept it.
    bool judgedByServer() const { return sent && !code; }
};

// ---- session
// Writes a member who just signed in: "infoDic" (nulls dropped), "userid" (removed when the
// record has none), "APPVERSION" (" " + the short version) when asked, "isLogin" = YES, then
// synchronises. Posts nothing.
void storeSignedInMember(const Json& record, bool withAppVersion);

// ---- threads
// Runs the blocking `call` on a global queue and hands its result to `done` on the main queue.
void callOffMain(std::function<Json()> call, std::function<void(const Json&)> done);

// ---- the resend countdown
// A repeating 1.0 s timer on the main run loop that counts `seconds` down: each tick gets the
// seconds left (seconds - 1 down to 0); at 0 the timer stops before `tick` sees the 0. The timer
// holds `owner` (the screen) until it stops; the run loop holds the timer, so the countdown keeps
// it weakly (a screen holding its timer that holds the screen would never be freed).
class SmsCountdown {
public:
    void start(std::shared_ptr<void> owner, int seconds, std::function<void(long left)> tick);
    void stop();
    bool running() const;
    long left() const { return counter_; }

private:
    std::weak_ptr<NSTimer> timer_;
    long counter_ = 0;
};

// One tick of a resend countdown on the get-code button (tag 444 in `view`): while seconds are
// left it is disabled and titled `format` with its "%ld" replaced by them; at 0 it is enabled and
// `atZero` runs with it.
void showCountdownTick(UIView& view, long left, const char* format, const std::function<void(UIButton&)>& atZero);

// ---- forms
inline constexpr CGFloat kAccountBarHeight = 64;
inline constexpr long kGetCodeButtonTag = 444;
inline const char* const kNoticeTitle = "温馨提示";

// The screens' own bar: KWNavigationBar on white, the back picture "fanhui_new" on the left and a
// black title.
std::shared_ptr<KWNavigationBar> makeAccountBar(CGFloat width, const std::string& title, std::function<void()> back);
// The picture get-code button of the registration, reset and phone change: enabled with the red
// picture exactly when it is `ready`.
void showGetCodeReady(UIButton& button, bool ready);
// The referral toggle of the registration and the binding: flips the button, then in 0.3 s fades
// the referral box in or out (clearing its field and ending editing when it goes) and moves the
// submit button down or back up by `shift`.
void toggleReferral(const std::shared_ptr<UIButton>& toggle, const std::shared_ptr<UIView>& screenView,
                    const std::shared_ptr<UIView>& box, const std::shared_ptr<UITextField>& field,
                    const std::shared_ptr<UIView>& submit, CGFloat shift);
// The profile pages' table under the 64-point bar down to the screen's bottom, on `background`,
// with an empty footer, added to `screen`'s view; `screen` is its data source and delegate.
std::shared_ptr<UITableView> makeProfileTable(UIViewController& screen, const UIColor& background);
// The round 60-point avatar at the right of a profile's first row; a tap on it runs `tapped`.
std::shared_ptr<UIImageView> makeProfileAvatar(std::function<void()> tapped);
// The text field of a form's input box: after the optional `icon` (at `iconFrame`) it starts 34
// points in, else 10, and fills the box's width but 5 more, `fieldTop` down and `fieldHeight` high,
// in a `fontSize`-point font.
std::shared_ptr<UITextField> addBoxField(UIView& box, const char* icon, CGRect iconFrame, CGFloat fieldTop,
                                         CGFloat fieldHeight, CGFloat fontSize, const std::string& placeholder);
// The control's touch-up-inside runs `action`.
void onTap(const std::shared_ptr<UIControl>& control, const std::string& selector, std::function<void()> action);

// ---- the SMS-code forms
// The rule a phone must meet before a code is asked for it.
enum class PhoneRule { Mobile, ElevenCharacters };
// The checks of the phone before a code request, in this order: none typed ("请填写您的手机号码"),
// then the rule ("请输入正确的手机号"). The text to show, or none when the phone passes.
std::optional<std::string> codeRequestRefusal(const std::string& phone, PhoneRule rule);
// Whether the phone has 11 characters (counted as the phone counts them).
bool hasElevenCharacters(const std::string& phone);
// Each edit of the field runs `edited`.
void onEdit(const std::shared_ptr<UITextField>& field, std::function<void()> edited);

// The form handling every SMS-code screen shares: a touch beside the fields ends editing, return
// resigns the field, and each edit of the phone field makes the get-code button ready exactly at
// 11 characters (by default the picture button of showGetCodeReady).
template <class Screen = UIViewController>
class SmsCodeScreen : public Screen, public UITextFieldDelegate {
public:
    // ---- UIViewController
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override
    {
        this->view()->endEditing(true);
        Screen::touchesBegan(touches, event);
    }
    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& textField) override
    {
        textField.resignFirstResponder();
        return true;
    }

    // The phone field changed: the get-code button shows whether a code can be asked.
    void textChange()
    {
        auto phone = codePhone_.lock();
        showCodeReadiness(phone && hasElevenCharacters(phone->text()));
    }

protected:
    // The screen becomes the fields' delegate; with `phone`, each of its edits runs textChange
    // for the get-code `button`.
    void takeSmsFields(std::initializer_list<std::shared_ptr<UITextField>> fields,
                       const std::shared_ptr<UITextField>& phone = nullptr,
                       const std::shared_ptr<UIButton>& button = nullptr)
    {
        auto screen = std::dynamic_pointer_cast<SmsCodeScreen>(static_cast<UIViewController*>(this)->shared_from_this());
        for (const auto& field : fields)
            if (field) field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(screen));
        codeButton_ = button;
        codePhone_ = phone;
        if (!phone) return;
        std::weak_ptr<SmsCodeScreen> weak = screen;
        onEdit(phone, nw::weakCall(weak, &SmsCodeScreen::textChange));
    }
    // How the get-code button shows its readiness; screens with another look override it.
    virtual void showCodeReadiness(bool ready)
    {
        if (auto button = codeButton_.lock()) showGetCodeReady(*button, ready);
    }

private:
    std::weak_ptr<UITextField> codePhone_;
    std::weak_ptr<UIButton> codeButton_;
};

}  // namespace nw::account
