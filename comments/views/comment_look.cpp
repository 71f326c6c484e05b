#include "comments/views/comment_look.hpp"

#include "platform/graphics/image.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw::comments {

CGFloat mainWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat mainHeight() { return UIScreen::mainScreen()->bounds().size.height; }
CGFloat sizeByPhone(CGFloat large, CGFloat normal) { return isLargePhoneScreen() ? large : normal; }
UIFont fontByPhone(CGFloat large, CGFloat normal) { return UIFont::systemFontOfSize(sizeByPhone(large, normal)); }
CGFloat widthScaled(CGFloat value) { return mainHeight() > 480 ? mainWidth() / 320 * value : value; }

std::shared_ptr<UILabel> commentLabel(const UIFont& font, const UIColor& color)
{
    auto label = UIView::make<UILabel>();
    label->font = font;
    label->textColor = color;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

void showPortrait(const std::shared_ptr<UIImageView>& imageView, const std::string& url, const std::string& placeholder)
{
    nw::showWebPicture(imageView, url, placeholder);
}

void followKeyboard(const std::shared_ptr<UIView>& sheet, const NSNotification& notification)
{
    if (!sheet) return;
    const CGRect keyboard = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey, 0.25);
    const CGFloat H = mainHeight();
    const CGFloat y = keyboard.origin.y != H ? keyboard.origin.y - sheet->frame().size.height : keyboard.origin.y;
    // The keyboard's own curve.
    constexpr unsigned kKeyboardCurve = 0x70000;
    UIView::animateWithDuration(
        duration, 0.0, kKeyboardCurve,
        [sheet, y] {
            CGRect frame = sheet->frame();
            sheet->setFrame(CGRectMake(0, y, frame.size.width, frame.size.height));
        },
        {});
}

void lowerCommentSheet(const std::shared_ptr<UIView>& sheet, const std::shared_ptr<UIView>& backdrop,
                       const std::function<void()>& endTyping, double duration)
{
    if (!sheet) return;
    std::weak_ptr<UIView> weakSheet = sheet, weakBackdrop = backdrop;
    UIView::animateWithDuration(
        duration,
        [weakSheet, endTyping] {
            auto sheet = weakSheet.lock();
            if (!sheet) return;
            if (endTyping) endTyping();
            CGRect frame = sheet->frame();
            sheet->setFrame(CGRectMake(0, mainHeight(), frame.size.width, frame.size.height));
        },
        [weakSheet, weakBackdrop](bool) {
            if (auto backdrop = weakBackdrop.lock()) backdrop->setHidden(true);
            if (auto sheet = weakSheet.lock()) sheet->setHidden(true);
        });
}

}  // namespace nw::comments
