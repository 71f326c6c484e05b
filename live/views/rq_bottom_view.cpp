/*
 * Makes the bar's buttons on demand: each getter builds its button on the first call and hands out
 * the stored one afterwards, so initWithFrame() and the owner work on the same objects.
 */
#include "live/views/rq_bottom_view.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kBottomButtonTop = 8, kBottomButtonHeight = 35;

CGFloat screenThird() { return UIScreen::mainScreen()->bounds().size.width / 3; }

std::shared_ptr<UIButton> bottomButton(int third, const char* image)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    const CGFloat w = screenThird();
    // The width comes from the main screen, not from the bar's frame: on a screen 375 points wide
    // w is 125 and the buttons start at 0, 125 and 250.
    button->setFrame(CGRectMake(third * w, kBottomButtonTop, w, kBottomButtonHeight));
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

}  // namespace

void RQBottomView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    addSubview(imageButton());
    addSubview(videoButton());
    addSubview(faceButton());
    setBackgroundColor(UIColor::whiteColor());
}

std::shared_ptr<UIButton> RQBottomView::imageButton()
{
    if (!imageButton_) imageButton_ = bottomButton(0, "fabu_pic");
    return imageButton_;
}

std::shared_ptr<UIButton> RQBottomView::videoButton()
{
    if (!videoButton_) videoButton_ = bottomButton(1, "fabu_video");
    return videoButton_;
}

std::shared_ptr<UIButton> RQBottomView::faceButton()
{
    if (!faceButton_) faceButton_ = bottomButton(2, "fabu_biaoqing");
    return faceButton_;
}

std::shared_ptr<UIButton> RQBottomView::lineView()
{
    if (!lineView_) {
        lineView_ = UIButton::buttonWithType(UIButtonTypeCustom);
        // The y is the bar's own origin in its superview, so the line meets the bar's top edge
        // when added to that same superview. It is read once, on the first call.
        lineView_->setFrame(CGRectMake(0, frame().origin.y, UIScreen::mainScreen()->bounds().size.width, 0.5));
        lineView_->setBackgroundColor(UIColor::colorWithRed(215 / 255.0, 215 / 255.0, 215 / 255.0, 1));
    }
    return lineView_;
}
