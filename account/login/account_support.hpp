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
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"

class NSTimer;
class UIButton;
class UIControl;
class UITextField;
class UIView;
class KWNavigationBar;

namespace nw::account {

// ---- replies
// The first record of the reply's "data" array; null when "data" is no array or is empty.
const Json* firstRecord(const Json& reply);
// A record's "state" read as an integer (numbers and numeric texts alike; missing reads 0).
std::int64_t stateOf(const Json& record);
// A record's "msg" as text; none when missing, null or empty.
std::optional<std::string> messageOf(const Json& record);
// The reply's first record when its "state" is 1, else null: the one success rule of the account
// writes.
const Json* acceptedRecord(const Json& reply);
// The refusal text of a reply: its first record's "msg", else `fallback`.
std::string refusalText(const Json& reply, const std::string& fallback);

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
// holds `owner` (the screen) until it stops.
class SmsCountdown {
public:
    void start(std::shared_ptr<void> owner, int seconds, std::function<void(long left)> tick);
    void stop();
    bool running() const;
    long left() const { return counter_; }

private:
    std::shared_ptr<NSTimer> timer_;
    long counter_ = 0;
};

// ---- forms
inline constexpr CGFloat kAccountBarHeight = 64;
inline constexpr long kGetCodeButtonTag = 444;
inline const char* const kNoticeTitle = "温馨提示";

// The screens' own bar: KWNavigationBar on white, the back picture "fanhui_new" on the left and a
// black title.
std::shared_ptr<KWNavigationBar> makeAccountBar(CGFloat width, const std::string& title, std::function<void()> back);
// The picture get-code button of the registration, reset and phone change: enabled with the red
// picture exactly when the phone has 11 characters.
void showGetCodeReady(UIButton& button, const std::string& phone);
// The referral toggle of the registration and the binding: flips the button, then in 0.3 s fades
// the referral box in or out (clearing its field and ending editing when it goes) and moves the
// submit button down or back up by `shift`.
void toggleReferral(const std::shared_ptr<UIButton>& toggle, const std::shared_ptr<UIView>& screenView,
                    const std::shared_ptr<UIView>& box, const std::shared_ptr<UITextField>& field,
                    const std::shared_ptr<UIView>& submit, CGFloat shift);
// The control's touch-up-inside runs `action`.
void onTap(const std::shared_ptr<UIControl>& control, const std::string& selector, std::function<void()> action);

}  // namespace nw::account
