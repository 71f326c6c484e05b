#pragma once
// The white success card of the registration and the password reset, shown by the modal card kit
// (a touch beside it does nothing): a ticked title, an optional message and note, then either the
// button "我知道了" (registration) or a countdown line (reset).
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw::account {

struct SuccessCardParts {
    std::shared_ptr<UIView> card;
    std::shared_ptr<UIButton> button;  // the registration card's "我知道了"
    std::shared_ptr<UILabel> timeLabel;  // the reset card's countdown line
};

// The registration card: title 20 points from the top, message, note and the button.
SuccessCardParts makeRegistrationCard(const std::string& title, const std::optional<std::string>& message,
                                      const std::optional<std::string>& note);
// The reset card: 200 high, title 50 from the top and the countdown line 25 under it.
SuccessCardParts makeResetCard(const std::string& title);
// "N 秒后自动跳转到登录页面" with its first character in red.
void setResetCountdown(UILabel& label, long seconds);

}  // namespace nw::account
