/*
 * Builds the pop-up ad from two parts made on first use and then kept. The button takes its place
 * from the picture's frame, so asking for it makes the picture too. Both are placed by the
 * screen's size, not the view's, so they are centred only when the view covers the screen.
 */
#include "app/launch/hh_ad_view.hpp"

#include "app/launch/launch_support.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

using nw::app::kSmallScreenHeight;
using nw::app::kDesignWidth;
using nw::app::kDesignHeight;

}  // namespace

void HHAdView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    addSubview(imageView());
    addSubview(button());
}

std::shared_ptr<UIImageView> HHAdView::imageView()
{
    if (imageView_) return imageView_;
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGFloat width = kPictureWidth, height = kPictureHeight;
    // Width and height scale by separate ratios, so the picture's proportions follow the screen's.
    // At 320 x 480 nothing scales, and the frame is (32, 70, 256, 340).
    if (screen.height > kSmallScreenHeight) {
        width = kPictureWidth * screen.width / kDesignWidth;
        height = kPictureHeight * screen.height / kDesignHeight;
    }
    imageView_ = UIView::make<UIImageView>(CGRectMake((screen.width - width) / 2, (screen.height - height) / 2, width, height));
    imageView_->userInteractionEnabled = true;
    imageView_->setBackgroundColor(UIColor::redColor());
    return imageView_;
}

std::shared_ptr<UIButton> HHAdView::button()
{
    if (button_) return button_;
    CGRect picture = imageView()->frame();
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    button_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // The gap runs from the picture's top to the button's top: with the picture at 70, the button
    // spans 10 to 50, leaving 20 points between them.
    button_->setFrame(CGRectMake((screen.width - kCloseSide) / 2, picture.origin.y - kCloseGap, kCloseSide, kCloseSide));
    button_->setImage(UIImage::imageNamed("close_btn"), UIControlStateNormal);
    button_->setImage(UIImage::imageNamed("close_btn_h"), UIControlStateHighlighted);
    // Weak because the view keeps the button, and a strong pointer back would form a cycle.
    std::weak_ptr<HHAdView> weak = std::static_pointer_cast<HHAdView>(sharedView());
    button_->addTarget(nullptr, "dismiss", nw::weakCall(weak, &HHAdView::dismiss), UIControlEventTouchUpInside);
    return button_;
}

void HHAdView::dismiss() { removeFromSuperview(); }
