/*
 * Builds every control of the comment bar once at a default place, then shows, hides and moves
 * them for the requested reply type. make calls the two-argument initWithFrame, which runs the
 * one-argument version to create the controls and then arrange to adapt them. Since arrange
 * dereferences the controls, it can only follow that creation step. Hidden controls still exist,
 * so owners can reach them through the members whatever the type; inputImg is the exception and is
 * set for types 1 and 4 alone.
 */
#include "comments/views/tq_reply_view.hpp"

#include <algorithm>

#include "comments/views/comment_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"

namespace {

constexpr const char* kReplyBadge = "#E60006";
constexpr const char* kReplySendBorder = "#EEEEEE";

// The second picture belongs to the selected state, not the pressed one, so it appears when an
// owner marks the button as selected.
std::shared_ptr<UIButton> replyBarButton(CGRect frame, const char* normal, const char* selected)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
    return button;
}

std::shared_ptr<UIImageView> replyBarPicture(CGRect frame, const char* name)
{
    auto view = UIView::make<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(name));
    return view;
}

}  // namespace

std::shared_ptr<TQReplyView> TQReplyView::make(CGRect frame, long replyType)
{
    auto bar = std::make_shared<TQReplyView>();
    bar->initWithFrame(frame, replyType);
    return bar;
}

void TQReplyView::initWithFrame(CGRect frame)
{
    using nw::comments::widthScaled;
    const CGFloat W = nw::comments::mainWidth();
    UIView::initWithFrame(CGRectMake(frame.origin.x, frame.origin.y, W, kHeight));
    backgroundImageView = replyBarPicture(CGRectMake(0, 0, W, kHeight), "home_nav_bg");
    replyTextFieldBackgroundImageView = replyBarPicture(CGRectMake(8, 11, widthScaled(207), 27), "comment_box@2x.png");
    // The field lies 5 points inside the left edge of its background picture, which keeps the text
    // off the drawn border.
    replyTextField = UIView::make<UITextField>(CGRectMake(13, 12, widthScaled(196), 25));
    replyTextField->font = UIFont::systemFontOfSize(12);
    replyTextField->contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
    replyTextField->setPlaceholder("我来说说……");
    replyTextField->returnKeyType = UIReturnKeyDone;
    commentButton = replyBarButton(CGRectMake(W - 150, 10, 32, 32), "pinglun_btn", "pinglun_new");
    // The badge spans W - 130 to W - 106 and the comment button W - 150 to W - 118, so it covers
    // the button's upper right corner.
    markLabel = UIView::make<UILabel>(CGRectMake(W - 150 + 20, 5, 24, 16));
    markLabel->setBackgroundColor(UIColor::colorWithHexString(kReplyBadge));
    markLabel->textColor = UIColor::whiteColor();
    markLabel->textAlignment = NSTextAlignmentCenter;
    markLabel->font = UIFont::systemFontOfSize(10);
    markLabel->setText("999+");
    markLabel->setHidden(true);
    // Half of the 16-point height gives the badge round ends; clipping is what cuts the red
    // background to that shape.
    markLabel->layer()->cornerRadius = 8;
    markLabel->setClipsToBounds(true);
    shareButton = replyBarButton(CGRectMake(W - 100, 10, 32, 32), "share_btn", "share_btn_h");
    markButton = replyBarButton(CGRectMake(W - 50, 10, 32, 32), "like_btn.png", "like_btn_h");
    sendPlaceImageView = replyBarPicture(CGRectMake(W - 60, 7, 2, 40), "bm_line@2x.png");
    // Send (W - 55 to W - 5) takes the same right end as like (W - 50 to W - 18), so no row of
    // kArrangements shows both.
    sendButton = replyBarButton(CGRectMake(W - 55, 11, 50, 27), "send_btn", "send_btn_h");
    sendButton->layer()->borderWidth = 1;
    sendButton->layer()->borderColor = UIColor::colorWithHexString(kReplySendBorder);
    sendButton->layer()->cornerRadius = 5;
    sendButton->setTitle("发送", UIControlStateNormal);
    sendButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    sendButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    sendButton->contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
    faceButton = replyBarButton(CGRectMake(10, 10, 32, 32), "back_btn_black", "back_btn_black_h");
    // Later views are drawn over earlier ones: the bar background has to come first, the field
    // after its picture and the badge after the comment button.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             backgroundImageView, replyTextFieldBackgroundImageView, replyTextField, commentButton, markLabel,
             shareButton, markButton, sendPlaceImageView, sendButton, faceButton})
        addSubview(view);
}

void TQReplyView::initWithFrame(CGRect frame, long replyType)
{
    initWithFrame(frame);
    arrange(replyType);
}

// Meant to run once per bar: types 1 and 4 add a new icon to the field on each call, and the
// frames they set are not put back by the other types.
void TQReplyView::arrange(long replyType)
{
    using nw::comments::widthScaled;
    const CGFloat W = nw::comments::mainWidth();
    // Rejects types that would index outside kArrangements and leaves the bar as initWithFrame
    // built it, with only the badge hidden.
    if (replyType < 0 || replyType > 4) return;
    struct Shown {
        bool back, comment, badge, share, like, send, field;
    };
    static constexpr Shown kArrangements[] = {
        {true, true, false, true, true, false, false},    // 0
        {true, false, false, false, false, false, true},  // 1
        {false, false, false, false, false, true, true},  // 2
        {true, false, false, false, false, true, true},   // 3
        {false, true, true, false, false, false, true},   // 4
    };
    const Shown& shown = kArrangements[replyType];
    faceButton->setHidden(!shown.back);
    commentButton->setHidden(!shown.comment);
    markLabel->setHidden(!shown.badge);
    shareButton->setHidden(!shown.share);
    markButton->setHidden(!shown.like);
    sendButton->setHidden(!shown.send);
    replyTextField->setHidden(!shown.field);
    // The field's box is a separate image view, so it has to be hidden together with the field or
    // an empty box would remain.
    replyTextFieldBackgroundImageView->setHidden(!shown.field);
    switch (replyType) {
    case 1: {
        // The field ends 20 points from the right edge. With W = 320 it runs from 108 to 300, well
        // clear of the back button, which ends at 42.
        const CGRect field = CGRectMake(W - 212, 10, 192, 29);
        replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed("bm_input"));
        replyTextFieldBackgroundImageView->setFrame(field);
        replyTextField->setFrame(field);
        // The leading spaces push the prompt to the right, making room for the icon before the
        // words.
        const std::string lead(35, ' '), words = "畅言一下";
        replyTextField->setPlaceholder(lead + words);
        // The pencil sits just before the words, wherever the field's font ends the leading spaces.
        const CGFloat wordsAt = replyTextField->placeholderRectForBounds(replyTextField->bounds()).origin.x +
                                nw::sizeWithFont(lead + words, replyTextField->font).width -
                                nw::sizeWithFont(words, replyTextField->font).width;
        // The icon is 16 wide and starts 19 before the words, leaving a gap of 3: words at 120 put
        // it at 101 to 117. The maximum keeps it from starting left of the field when the words
        // begin too early.
        inputImg = replyBarPicture(CGRectMake(std::max<CGFloat>(0, wordsAt - 19), 6.5, 16, 16), "bm_input_icon");
        // As a subview of the field, the icon uses the field's coordinates, not the bar's.
        replyTextField->addSubview(inputImg);
        break;
    }
    case 2:
        replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed("comment_box_long.png"));
        // With no back button in this type, the field can start at the left edge of the bar.
        replyTextFieldBackgroundImageView->setFrame(CGRectMake(8, 11, widthScaled(250), 27));
        replyTextField->setFrame(CGRectMake(13, 12, widthScaled(240), 25));
        break;
    case 3:
        replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed("comment_box.png"));
        // Starts at 50 because the back button occupies 10 to 42.
        replyTextFieldBackgroundImageView->setFrame(CGRectMake(50, 11, widthScaled(202), 27));
        replyTextField->setFrame(CGRectMake(55, 12, widthScaled(196), 25));
        break;
    case 4: {
        // The comment button takes the right end, which is free because share, like and send are
        // hidden here. The badge moves with it and keeps its offset of 20.
        commentButton->setFrame(CGRectMake(W - 50, 10, 32, 32));
        markLabel->setFrame(CGRectMake(W - 50 + 20, 5, 24, 15));
        // The field ends at W - 65, which leaves 15 points before the moved comment button.
        const CGRect field = CGRectMake(5, 10, W - 70, 29);
        replyTextFieldBackgroundImageView->setImage(UIImage::imageNamed("input_box_long"));
        replyTextFieldBackgroundImageView->setFrame(field);
        replyTextField->setFrame(field);
        replyTextField->setPlaceholder("  我来说两句");
        inputImg = replyBarPicture(CGRectMake(7, 6.5, 16, 16), "bm_input_icon");
        replyTextField->addSubview(inputImg);
        break;
    }
    default: break;
    }
    // The divider belongs to the send button, so its visibility is copied from there rather than
    // kept as another column of the table. This also covers types 0 to 4 in one place.
    sendPlaceImageView->setHidden(sendButton->hidden());
}
