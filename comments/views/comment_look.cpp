/*
 * Supplies the small helpers the comment views draw on: screen measures, font sizes, label and
 * header builders, the dimming cover and the two sheet movements. They are free functions that
 * keep nothing between calls, so the screen's size is read afresh each time. The header is put
 * together from the label and font helpers. The sheet movements set frames in main-screen
 * coordinates, so they suit a sheet whose parent starts at the screen's origin.
 */
#include "comments/views/comment_look.hpp"

#include "platform/graphics/image.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw::comments {

CGFloat mainWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat mainHeight() { return UIScreen::mainScreen()->bounds().size.height; }
CGFloat sizeByPhone(CGFloat large, CGFloat normal) { return isLargePhoneScreen() ? large : normal; }
UIFont fontByPhone(CGFloat large, CGFloat normal) { return UIFont::systemFontOfSize(sizeByPhone(large, normal)); }
// On a 375 x 667 screen a value of 16 becomes 375 / 320 * 16 = 18.75; on a 320 x 480 screen it
// stays 16.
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

std::shared_ptr<UIView> olderListHeader(const std::string& title, const std::string& source)
{
    const CGFloat W = mainWidth();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, 80));
    header->setBackgroundColor(UIColor::whiteColor());
    auto mark = UIView::make<UIImageView>(CGRectMake(0, 10, 6, 48));
    mark->setImage(UIImage::imageNamed("top_biaoqian"));
    header->addSubview(mark);
    auto titleLabel = commentLabel(UIFont::boldSystemFontOfSize(sizeByPhone(21, 20)), UIColor::blackColor());
    titleLabel->setFrame(CGRectMake(16, 10, W - 32, 48));
    titleLabel->numberOfLines = 0;
    titleLabel->setText(title);
    header->addSubview(titleLabel);
    auto sourceLabel = commentLabel(fontByPhone(15, 14), UIColor::grayColor());
    // The title ends at 10 + 48 = 58, so this label runs from 61 to 76 and clears the line drawn
    // at 79.
    sourceLabel->setFrame(CGRectMake(16, CGRectGetMaxY(titleLabel->frame()) + 3, W - 16, 15));
    sourceLabel->setText("来源: " + source);
    header->addSubview(sourceLabel);
    auto line = UIView::make<UIView>(CGRectMake(0, 79, W, 1));
    line->setBackgroundColor(UIColor::colorWithRed(232 / 255.0, 233 / 255.0, 232 / 255.0, 1));
    header->addSubview(line);
    return header;
}

std::shared_ptr<UIView> makeDimmingCover(CGRect frame, std::function<void()> onTap)
{
    auto cover = UIView::make<UIView>(frame);
    cover->setBackgroundColor(UIColor::blackColor());
    cover->setHidden(true);
    cover->setAlpha(0);
    // An empty std::function throws when called, so the recognizer is added just for a real
    // handler.
    if (onTap)
        cover->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            [onTap = std::move(onTap)](const std::shared_ptr<UIGestureRecognizer>&) { onTap(); }));
    return cover;
}

void followKeyboard(const std::shared_ptr<UIView>& sheet, const NSNotification& notification)
{
    if (!sheet) return;
    const CGRect keyboard = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey, 0.25);
    const CGFloat H = mainHeight();
    // An end frame that starts at the screen's foot means the keyboard is leaving. On a 667-point
    // screen a keyboard starting at 451 puts a 150-point sheet at 301; one starting at 667 puts it
    // at 667, out of sight.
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
    // Weak references keep the animation from holding either view, so the blocks check again
    // before they touch one.
    std::weak_ptr<UIView> weakSheet = sheet, weakBackdrop = backdrop;
    UIView::animateWithDuration(
        duration,
        [weakSheet, endTyping] {
            auto sheet = weakSheet.lock();
            if (!sheet) return;
            // Ending the typing can set off a keyboard change that moves the sheet too, so the
            // final frame is set after it.
            if (endTyping) endTyping();
            CGRect frame = sheet->frame();
            sheet->setFrame(CGRectMake(0, mainHeight(), frame.size.width, frame.size.height));
        },
        [weakSheet, weakBackdrop](bool) {
            // Hiding waits for the end of the animation; done sooner, the sheet would vanish
            // instead of sliding down.
            if (auto backdrop = weakBackdrop.lock()) backdrop->setHidden(true);
            if (auto sheet = weakSheet.lock()) sheet->setHidden(true);
        });
}

}  // namespace nw::comments
