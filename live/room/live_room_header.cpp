/*
 * Builds two header views and places their children by hand. initWithFrame() creates and adds the
 * children, and layoutSubviews() computes their frames from the current bounds, so a new size
 * needs no further call. Layout uses the children without a check, so they have to exist before
 * the first layout pass. Subviews added later lie in front of earlier ones, which makes the order
 * of the addSubview() calls matter.
 */
#include "live/room/live_room_header.hpp"

#include <algorithm>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"

namespace nw::live {

namespace {

constexpr const char* kBack = "fanhui_new_w";
constexpr const char* kShare = "fenxiang2_new";
constexpr const char* kCoverColor = "#1f2a33";
constexpr const char* kCaptionColor = "#ee0c00";
constexpr CGFloat kSide = 15;

std::shared_ptr<UIButton> imageButton(const char* image)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return button;
}

}  // namespace

void LivePictureHeader::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::blackColor());
    setClipsToBounds(true);
    imageTopImageview = UIView::make<UIImageView>();
    // Aspect fill scales the picture until it covers the view, so a picture of another shape
    // spills over two edges. The clip on the next line cuts that off.
    imageTopImageview->contentMode = UIViewContentModeScaleAspectFill;
    imageTopImageview->setClipsToBounds(true);
    addSubview(imageTopImageview);

    imageTitleLabel = UIView::make<UILabel>();
    imageTitleLabel->numberOfLines = 2;
    imageTitleLabel->shadowColor = UIColor::colorWithWhite(0, 0.6);
    addSubview(imageTitleLabel);
    imageStateLabel = UIView::make<UILabel>();
    addSubview(imageStateLabel);
    imagePeopleLabel = UIView::make<UILabel>();
    addSubview(imagePeopleLabel);

    imageTopViewToolView = UIView::make<UIView>();
    addSubview(imageTopViewToolView);

    topToolView = UIView::make<UIView>();
    topBackButton = imageButton(kBack);
    topToolView->addSubview(topBackButton);
    topShareButton = imageButton(kShare);
    topToolView->addSubview(topShareButton);
    // Added last, so the bar lies in front of the picture and the labels and its buttons get the
    // touches.
    addSubview(topToolView);
}

void LivePictureHeader::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, h = bounds().size.height;
    imageTopImageview->setFrame(bounds());
    topToolView->setFrame(CGRectMake(0, 0, W, kBarHeight));
    // 4.5 centres the 35-point button in the 44-point bar. The share button mirrors it, W - 40
    // leaving 5 points at the right edge.
    topBackButton->setFrame(CGRectMake(5, 4.5, 35, 35));
    topShareButton->setFrame(CGRectMake(W - 40, 4.5, 35, 35));
    // The title ends where the foot strip begins: with h at 150 it runs from 74 to 122 and the
    // strip from 122 to 150.
    imageTitleLabel->setFrame(CGRectMake(kSide, h - kToolHeight - 48, W - 2 * kSide, 48));
    // Both labels are measured from the right edge: a margin of 5, 90 for the people, a gap of 5,
    // 45 for the state. With W at 320 the state runs from 175 to 220 and the people from 225 to
    // 315.
    imageStateLabel->setFrame(CGRectMake(W - 5 - 45 - 5 - 90, h - 23, 45, 18));
    imagePeopleLabel->setFrame(CGRectMake(W - 5 - 90, h - 23, 90, 18));
    imageTopViewToolView->setFrame(CGRectMake(0, h - kToolHeight, W, kToolHeight));
}

void LiveVideoCover::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithHexString(kCoverColor));
    hidenTieleLabel = UIView::make<UILabel>();
    hidenTieleLabel->textColor = UIColor::whiteColor();
    hidenTieleLabel->font = UIFont::systemFontOfSize(15);
    hidenTieleLabel->textAlignment = NSTextAlignmentCenter;
    addSubview(hidenTieleLabel);
    clickShowButton = UIButton::buttonWithType(UIButtonTypeCustom);
    clickShowButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    clickShowButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    clickShowButton->setBackgroundColor(UIColor::colorWithHexString(kCaptionColor));
    // Half of the 26-point height set in layoutSubviews(), which gives round ends; change both
    // together.
    clickShowButton->layer()->cornerRadius = 13;
    clickShowButton->setClipsToBounds(true);
    addSubview(clickShowButton);
    backButton = imageButton(kBack);
    addSubview(backButton);
}

void LiveVideoCover::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGFloat W = bounds().size.width, h = bounds().size.height;
    backButton->setFrame(CGRectMake(5, 4.5, 35, 35));
    // The 45 points kept free on both sides hold the title clear of the back button, which ends at
    // 40, and keep it centred.
    hidenTieleLabel->setFrame(CGRectMake(45, 12, W - 90, 20));
    // A height of 100 gives y 42. Below a height of 92 the limit of 38 takes over and keeps the
    // button under the title, which ends at 32.
    clickShowButton->setFrame(CGRectMake((W - 110) / 2, std::max<CGFloat>(38, h / 2 - 8), 110, 26));
}

}  // namespace nw::live
