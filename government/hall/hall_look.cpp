/*
 * Gathers small helpers for screens: sizes scaled from a design screen, forgiving reads of JSON
 * records, pushing a screen, a floating button and toasts. They hold no state and read the screen
 * or the session afresh at each call. Missing input gives a neutral result, such as "", an empty
 * object or no action, so callers can chain them without checks.
 */
#include "government/hall/hall_look.hpp"

#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace nw::government {

namespace {
constexpr CGFloat kDesignWidth = 320, kDesignHeight = 568, kSmallScreen = 480;
}  // namespace

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

CGFloat screenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

// The height decides here too, so both scalings switch on together. On a 375 x 667 screen 32
// becomes 32 x 375 / 320 = 37.5; at a height of exactly 480 it stays 32.
CGFloat scaledH(CGFloat value) { return screenHeight() > kSmallScreen ? value * screenWidth() / kDesignWidth : value; }

CGFloat scaledV(CGFloat value)
{
    return screenHeight() > kSmallScreen ? value * screenHeight() / kDesignHeight : value;
}

CGFloat plusSize(CGFloat small, CGFloat large) { return isLargePhoneScreen() ? large : small; }

void pushHidingTabBar(UIViewController& from, const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = from.navigationController();
    if (!screen || !navigation) return;
    // Must be set before the push, as the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

std::string memberIdOrEmpty()
{
    auto user = TQUser::sharedUser();
    // Needs both a login and a user object, so a guest never sends a stale id.
    return TQUser::isLogin() && user ? user->userid : std::string();
}

std::string textOf(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    // Values that are not text are turned into text, so ids can be compared and sent in one form.
    return value && !value->is_null() ? description(value) : std::string();
}

// The error is tested first; checkData sees the reply only when the request itself succeeded.
bool isGoodList(const Json& reply, const std::optional<HttpError>& error) { return !error && TQTool::checkData(reply); }

Json recordAt(const Json& list, long index)
{
    const Json* record = index >= 0 ? objectAtIndex(list, static_cast<std::size_t>(index)) : nullptr;
    // Returns a copy, so the record stays usable after the caller replaces its list.
    return record ? *record : Json::object();
}

std::shared_ptr<UIButton> makeFloatingButton(UIView& parent, UIButtonType type, CGRect frame, const char* picture,
                                             std::function<void()> action)
{
    auto button = UIButton::buttonWithType(type);
    button->setFrame(frame);
    button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(picture), UIControlStateSelected);
    // The button owns `action` for its whole life, so an action that captures the page should hold
    // it weakly.
    button->addTarget(
        nullptr, picture, [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); },
        UIControlEventTouchUpInside);
    button->setHidden(true);
    parent.addSubview(button);
    return button;
}

void toast(const std::shared_ptr<UIView>& view, const std::string& text)
{
    if (view) makeToast(view, text, kToastSeconds, ToastPosition::center());
}

void failedToast(const std::shared_ptr<UIView>& view) { toast(view, kRequestFailed); }

}  // namespace nw::government
