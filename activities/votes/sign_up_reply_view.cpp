/*
 * Lays out a comment bar from one fixed set of subviews, then hides or moves some of them to suit
 * the reply type. make() has initWithFrame create the parts and then calls applyReplyType, which
 * only adjusts parts that already exist. Positions on the left are fixed, with widths that may go
 * through scaled(), while those on the right are counted back from the screen's width.
 */
#include "activities/votes/sign_up_reply_view.hpp"

#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {
namespace sign_up_reply_view_local {
constexpr CGFloat kSignUpReplyViewDesignWidth = 320;
constexpr CGFloat kSignUpReplyViewSmallScreenHeight = 480;
constexpr const char* kSignUpReplyViewRed = "#E60006";
constexpr const char* kSignUpReplyViewPlaceholder = "我来说说……";
}  // namespace sign_up_reply_view_local
using namespace sign_up_reply_view_local;
}  // namespace

// Stretches a length drawn for a 320-point-wide screen: on 375 x 667, 250 becomes 250 x 375 / 320,
// about 293. Screens up to 480 points high get the value unchanged.
CGFloat SignUpReplyView::scaled(CGFloat value)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (screen.height <= kSignUpReplyViewSmallScreenHeight) return value;
    return value * screen.width / kSignUpReplyViewDesignWidth;
}

std::shared_ptr<SignUpReplyView> SignUpReplyView::make(CGRect frame, long replyType)
{
    auto bar = UIView::make<SignUpReplyView>(frame);
    bar->applyReplyType(replyType);
    return bar;
}

void SignUpReplyView::initWithFrame(CGRect frame)
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    UIView::initWithFrame(CGRect{frame.origin, {width, kHeight}});

    // Added first so that it lies behind the other parts.
    backgroundImageView = UIView::make<UIImageView>(CGRectMake(0, 0, width, kHeight));
    backgroundImageView->setImage(UIImage::imageNamed("home_nav_bg.png"));
    addSubview(backgroundImageView);

    replyTextFieldBackgroundImageView = UIView::make<UIImageView>(CGRectMake(8, 11, scaled(250), 27));
    replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed("comment_box@2x.png"));
    addSubview(replyTextFieldBackgroundImageView);

    replyTextField = UIView::make<UITextField>(CGRectMake(13, 12, scaled(240), 25));
    replyTextField->font = UIFont::systemFontOfSize(12);
    replyTextField->contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
    replyTextField->setPlaceholder(kSignUpReplyViewPlaceholder);
    replyTextField->returnKeyType = UIReturnKeyDone;
    addSubview(replyTextField);

    commentsButton = UIButton::buttonWithType(UIButtonTypeCustom);
    commentsButton->setFrame(CGRectMake(width - 50, 10, 32, 32));
    commentsButton->setImage(UIImage::imageNamed("pinglun_btn"), UIControlStateNormal);
    commentsButton->setImage(UIImage::imageNamed("pinglun_btn_h"), UIControlStateSelected);
    addSubview(commentsButton);

    // The badge overlaps the button's upper right corner: on a 320-point-wide screen the button
    // spans 270 to 302 and the badge 290 to 304. The radius of 7 is half its 14-point side, which
    // makes it a disc, and clipping keeps the drawing inside that shape.
    markLabel = UIView::make<UILabel>(CGRectMake(commentsButton->frame().origin.x + 20, 8, 14, 14));
    markLabel->setBackgroundColor(UIColor::colorWithHexString(kSignUpReplyViewRed));
    markLabel->textColor = UIColor::whiteColor();
    markLabel->textAlignment = NSTextAlignmentCenter;
    markLabel->font = UIFont::systemFontOfSize(10);
    markLabel->setText("99+");
    markLabel->layer()->cornerRadius = 7;
    markLabel->setClipsToBounds(true);
    addSubview(markLabel);

    sendPlaceImageView = UIView::make<UIImageView>(CGRectMake(width - 60, 7, 2, 40));
    sendPlaceImageView->setImage(UIImage::imageNamed("bm_line@2x.png"));
    addSubview(sendPlaceImageView);

    sendButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // Takes the same place as the comments button (265 to 315 against 270 to 302 on a
    // 320-point-wide screen), so reply types 0 to 3 show at most one of the two.
    sendButton->setFrame(CGRectMake(width - 55, 11, 50, 27));
    sendButton->setTitle("发送", UIControlStateNormal);
    sendButton->setTitleColor(UIColor::colorWithHexString(kSignUpReplyViewRed), UIControlStateNormal);
    sendButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    sendButton->contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
    addSubview(sendButton);

    faceButton = UIButton::buttonWithType(UIButtonTypeCustom);
    faceButton->setFrame(CGRectMake(10, 10, 32, 32));
    faceButton->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    faceButton->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateSelected);
    addSubview(faceButton);
}

// Expects a freshly built bar: type 0 leaves the box and the field where initWithFrame put them
// and would not undo another type's frames.
void SignUpReplyView::applyReplyType(long replyType)
{
    auto showComments = [this](bool shown) {
        commentsButton->setHidden(!shown);
        markLabel->setHidden(!shown);
    };
    auto showSend = [this](bool shown) {
        sendButton->setHidden(!shown);
        sendPlaceImageView->setHidden(!shown);
    };
    // The box picture and the field move together, so the field keeps its inset of 5 points from
    // the left and 1 from the top.
    auto box = [this](const char* image, CGRect boxFrame, CGRect fieldFrame) {
        replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed(image));
        replyTextFieldBackgroundImageView->setFrame(boxFrame);
        replyTextField->setFrame(fieldFrame);
    };
    switch (replyType) {
    case 0:
        showComments(true);
        showSend(false);
        faceButton->setHidden(true);
        break;
    case 1:
        showComments(false);
        showSend(false);
        faceButton->setHidden(true);
        box("comment_box_long1@2x.png", CGRectMake(8, 11, 303, 27), CGRectMake(13, 12, 295, 25));
        break;
    case 2:
        showComments(false);
        showSend(true);
        faceButton->setHidden(true);
        box("comment_box_long@2x.png", CGRectMake(8, 11, scaled(250), 27), CGRectMake(13, 12, scaled(240), 25));
        break;
    case 3:
        showComments(false);
        showSend(true);
        faceButton->setHidden(false);
        // The face button covers 10 to 42 from the left, so the box starts at 50 to clear it.
        box("comment_box@2x.png", CGRectMake(50, 11, 202, 27), CGRectMake(55, 12, scaled(240), 25));
        break;
    default:
        break;
    }
}
