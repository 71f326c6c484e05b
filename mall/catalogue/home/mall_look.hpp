#pragma once
// The mall's measures and colours: sizes scaled from the 320 x 568 design (W(x) on the width,
// H(x) on the height, both left as they are on 480-point screens), the larger font of a pair on
// the large phones, the mall's red and greys, and the user-defaults "userid" that the mall's own
// member calls carry.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace nw::mall {

inline CGFloat screenW() { return UIScreen::mainScreen()->bounds().size.width; }
inline CGFloat screenH() { return UIScreen::mainScreen()->bounds().size.height; }
inline CGFloat W(CGFloat x) { return screenH() > 480 ? x * screenW() / 320 : x; }
inline CGFloat H(CGFloat x) { return screenH() > 480 ? x * screenH() / 568 : x; }
// The system font of `large` points on the large phones, else of `small`.
inline CGFloat plusSize(CGFloat large, CGFloat small) { return isLargePhoneScreen() ? large : small; }
inline UIFont plusFont(CGFloat large, CGFloat small) { return UIFont::systemFontOfSize(plusSize(large, small)); }

inline constexpr const char* kMallRed = "#d64b49";
inline constexpr const char* kTabRed = "#ee0c00";
inline constexpr const char* kBodyText = "#333333";
inline constexpr const char* kGreyText = "#999999";
inline constexpr const char* kLine = "#e6e6e6";
inline constexpr const char* kPageGrey = "#F4F4F4";
inline constexpr const char* kSiteId = "10000";
// The height of a mall page's bar, status bar included.
inline constexpr CGFloat kBar = 64;
// Toasts of the mall pages stay this long.
inline constexpr double kToastSeconds = 1.0;

inline UIColor hex(const char* text) { return UIColor::colorWithHexString(text); }

// Runs `action(owner, the control as a button, or null when it is another control)` on each
// touch-up inside, the owner held weakly.
template <class Owner, class Action>
void onTouchUp(const std::shared_ptr<UIControl>& control, const std::shared_ptr<Owner>& owner, const char* selector,
               Action action)
{
    std::weak_ptr<Owner> weak = owner;
    control->addTarget(
        nullptr, selector,
        [weak, action](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) action(*self, std::dynamic_pointer_cast<UIButton>(sender));
        },
        UIControlEventTouchUpInside);
}

// A number or a numeric text ("12", "12abc") as an integer; 0 for anything else.
std::int64_t integerOf(const Json& value);
// A record's value under the key as text (a number as written); "" when missing or null.
std::string fieldText(const Json& record, const char* key);

// The member's own calls: "siteid" and, for a member, the stored "userid".
Json memberParameters(Json parameters);
// The stored "userid" as text; empty for a guest.
std::string storedUserId();

}  // namespace nw::mall
