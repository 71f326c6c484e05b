/*
 * Builds the bar under a person row and keeps its two count buttons packed against the right edge.
 * initWithFrame creates the views once at provisional places. setCounts then writes the numbers
 * and the like state and calls getAutoFrame, which measures the new texts and moves the buttons. A
 * tap on the like button is passed to the delegate; the bar itself changes no count.
 */
#include "community/posts/person/rq_person_bottom.hpp"

#include "community/posts/cells/show_look.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"

namespace {
constexpr const char* kBottomGrey = "#999999";
constexpr const char* kBottomLiked = "#ee0c00";
constexpr CGFloat kBottomCountX = 24, kBottomRightMargin = 12, kBottomButtonGap = 20, kBottomIcon = 17;

// A count button of the bar: its icon at the left, the count right-aligned after it.
std::shared_ptr<UIButton> countButton(CGRect frame, std::shared_ptr<UIImage> picture, const UIFont& font,
                                      const UIColor& grey, std::shared_ptr<UIImageView>& icon,
                                      std::shared_ptr<UILabel>& count)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    icon = UIView::make<UIImageView>(CGRectMake(0, 2, kBottomIcon, kBottomIcon));
    icon->setImage(std::move(picture));
    button->addSubview(icon);
    count = Unit::createLable(CGRectMake(kBottomCountX, 0, 30, 20), "", 12);
    count->font = font;
    count->textColor = grey;
    count->numberOfLines = 1;
    count->textAlignment = NSTextAlignmentRight;
    button->addSubview(count);
    return button;
}
}  // namespace

void RQPersonBottom::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    const CGFloat W = frame.size.width;
    const UIFont font = nw::posts::showFont(14, 12);
    const UIColor grey = UIColor::colorWithHexString(kBottomGrey);

    auto clock = UIView::make<UIImageView>(CGRectMake(12, 3, 13, 13));
    clock->setImage(UIImage::imageNamed("dongtai_time"));
    addSubview(clock);
    labTime = Unit::createLable(CGRectMake(30, 0, 100, 20), "", 12);
    labTime->font = font;
    labTime->textColor = grey;
    labTime->numberOfLines = 1;
    addSubview(labTime);

    std::shared_ptr<UIImageView> commentIcon;
    btnComment = countButton(CGRectMake(W - 72, 0, 60, kHeight), UIImage::imageNamed("dongtai_pinglun"), font, grey,
                             commentIcon, labCommentNum);
    // The comment count is for display: with interaction off, a tap on it falls through to the
    // view behind instead of being swallowed by the button.
    btnComment->userInteractionEnabled = false;
    addSubview(btnComment);

    btnZan = countButton(CGRectMake(W - 152, 0, 60, kHeight), UIImage::imageNamed("dongtai_zan"), font, grey, imgZan,
                         labZanNum);
    // The bar owns the button and the button keeps this handler, so a strong capture would keep
    // the bar alive through its own button.
    std::weak_ptr<RQPersonBottom> weak = std::static_pointer_cast<RQPersonBottom>(shared_from_this());
    btnZan->addTarget(
        shared_from_this(), "btnClickedForZan:",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate.lock()) listener->btnClickedBottom(self->btnZan);
        },
        UIControlEventTouchUpInside);
    addSubview(btnZan);
}

void RQPersonBottom::setCounts(std::int64_t comments, std::int64_t likes, bool liked)
{
    setCounts(std::to_string(comments), std::to_string(likes), liked);
}

// The labels and buttons must exist, so initWithFrame has to run first. The like state is also
// stored as the button's selected state, which the delegate can read from the button it receives.
// The layout comes last because it measures the texts set here.
void RQPersonBottom::setCounts(const std::string& comments, const std::string& likes, bool liked)
{
    labCommentNum->setText(comments);
    labZanNum->setText(likes);
    imgZan->setImage(UIImage::imageNamed(liked ? "dongtai_zan_after" : "dongtai_zan"));
    labZanNum->textColor = UIColor::colorWithHexString(liked ? kBottomLiked : kBottomGrey);
    btnZan->setSelected(liked);
    getAutoFrame();
}

// Works from right to left, because the like button's place depends on the comment button's width.
// With W 375 and texts 14 and 7 wide, the comment button is 38 wide at x 325 and ends at 363. The
// like button is 31 wide at x 274 and ends at 305, 20 before its neighbour.
void RQPersonBottom::getAutoFrame()
{
    const CGFloat W = frame().size.width;
    const CGFloat commentWidth = Unit::widthWithString(labCommentNum->text(), labCommentNum->font);
    labCommentNum->setFrame(CGRectMake(kBottomCountX, 0, commentWidth, 20));
    CGRect comment = btnComment->frame();
    comment.size.width = commentWidth + kBottomCountX;
    comment.origin.x = W - comment.size.width - kBottomRightMargin;
    btnComment->setFrame(comment);

    const CGFloat likeWidth = Unit::widthWithString(labZanNum->text(), labZanNum->font);
    labZanNum->setFrame(CGRectMake(kBottomCountX, 0, likeWidth, 20));
    CGRect like = btnZan->frame();
    like.size.width = likeWidth + kBottomCountX;
    like.origin.x = comment.origin.x - like.size.width - kBottomButtonGap;
    btnZan->setFrame(like);
}
