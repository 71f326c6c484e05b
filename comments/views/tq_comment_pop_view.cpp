/*
 * Builds three strips of icon buttons for acting on a comment. TQCommentPopView and TQComentView2
 * create their buttons without actions and expose them as members, so a tap does nothing until an
 * owner adds a target. ShowView wires the buttons it displays itself: each carries its position in
 * its tag, and clickBtn turns that tag back into an index for the delegate. All three place
 * 30-point icons on a grid of 60-point columns, which the first two pass through widthScaled.
 */
#include "comments/views/tq_comment_pop_view.hpp"

#include "comments/views/comment_look.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

void TQCommentPopView::initWithFrame(CGRect frame)
{
    using nw::comments::widthScaled;
    UIImageView::initWithFrame(CGRectMake(10, frame.origin.y, widthScaled(300), kHeight));
    setImage(UIImage::imageNamed("comment_bg"));
    // A UIKit image view starts with interaction off and then passes no touches to its subviews,
    // so without this the buttons could not be tapped.
    userInteractionEnabled = true;
    struct Item {
        const char* image;
        const char* caption;
    };
    // Entry i supplies both the caption of column i and the picture of slots[i] below, so the two
    // lists must keep the same order.
    static constexpr Item kPopItems[] = {
        {"reply", "回复"}, {"good.png", "赞"}, {"copy", "复制"}, {"copy", "复制"}, {"good.png", "赞"},
    };
    const bool tall = nw::comments::mainHeight() > 480;
    for (long i = 0; i < 5; ++i) {
        // The caption box is 60 wide and the button sits 15 in from the column's start, so a
        // centred caption lies under the middle of its 30-wide icon.
        auto caption = Unit::createLable(CGRectMake(widthScaled(60.0 * static_cast<double>(i)), 40, 60, 15),
                                         kPopItems[i].caption, 12);
        caption->textAlignment = NSTextAlignmentCenter;
        caption->textColor = UIColor::whiteColor();
        caption->tag = kCaptionTag + i;
        addSubview(caption);
    }
    // Pointers to the members, so that the loop can fill each named button by index; the order is
    // also the one buttons() returns.
    std::array<std::shared_ptr<UIButton>*, 5> slots = {&replayButton, &likeButton, &copysButton, &showUserInfoButton,
                                                        &nastyButton};
    for (long i = 0; i < 5; ++i) {
        // Above a height of 480 the buttons follow the scaled columns of the captions, otherwise
        // they keep fixed steps. For i = 3 that is widthScaled(180) + 15 against 195.
        const CGFloat x = i == 0 ? 15 : (tall ? widthScaled(60.0 * static_cast<double>(i)) + 15 : 60.0 * i + 15);
        auto picture = UIImage::imageNamed(kPopItems[i].image);
        auto button = Unit::creatButton(CGRectMake(x, 5, 30, 30), "", picture, picture, nullptr);
        addSubview(button);
        *slots[static_cast<std::size_t>(i)] = button;
    }
}

void ShowView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    backGroudView = UIView::make<UIImageView>(frame);
    backGroudView->setImage(UIImage::imageNamed("comment_bg@2x"));
    addSubview(backGroudView);
    auto named = [](CGFloat x, const char* normal, const char* highlighted) {
        auto picture = UIImage::imageNamed(normal);
        return Unit::creatButton(CGRectMake(x, 5, 30, 30), "", picture, UIImage::imageNamed(highlighted), picture);
    };
    // Kept for owners; the panel shows the five buttons below.
    replayBtn = named(15, "reply@2x", "reply@2x");
    zanBtn = named(75, "good@2x.png", "good@2x.png");
    copysBtn = named(135, "copy@2x", "copy@2x");
    infoBtn = named(195, "copycopy@2x", "user_default_btn@2x");
    caiBtn = named(255, "step@2x", "step@2x");
    static constexpr const char* kShowCaptions[] = {"回复", "赞", "复制", "会员资料", "踩"};
    static constexpr const char* kShowImages[] = {"reply@2x", "good@2x", "copy@2x", "copy@2x", "step@2x"};
    // The handlers live in buttons that this view owns, so a strong pointer here would make a
    // cycle and the panel would never be freed.
    std::weak_ptr<ShowView> weak = sharedAs<ShowView>();
    for (long i = 0; i < 5; ++i) {
        addSubview(Unit::createLable(CGRectMake(60.0 * static_cast<double>(i), 40, 60, 15), kShowCaptions[i], 12));
        auto picture = UIImage::imageNamed(kShowImages[i]);
        auto button = Unit::creatButton(CGRectMake(15 + 60.0 * static_cast<double>(i), 5, 30, 30), "", picture, picture,
                                        picture);
        // The third button gets tag 102, which clickBtn reports as index 2; the base of 100 must
        // stay the same in both places.
        button->tag = 100 + i;
        button->addTarget(nullptr, "clickBtn:", nw::weakForward(weak, &ShowView::clickBtn),
                          UIControlEventTouchUpInside);
        addSubview(button);
    }
}

// Without a live delegate the tap is dropped. The panel stays on screen after a tap: taking it
// away is left to the owner, through hiddenShowView.
void ShowView::clickBtn(const std::shared_ptr<UIControl>& button)
{
    if (!button) return;
    if (auto listener = delegate.lock()) listener->clickButton(button->tag - 100);
}

void TQComentView2::initWithFrame(CGRect frame)
{
    using nw::comments::widthScaled;
    UIImageView::initWithFrame(CGRectMake(widthScaled(10), frame.origin.y, widthScaled(300), TQCommentPopView::kHeight));
    setImage(UIImage::imageNamed("comment_bg"));
    UIView::setBackgroundColor(UIColor::blackColor());
    userInteractionEnabled = true;
    const bool tall = nw::comments::mainHeight() > 480;
    auto good = UIImage::imageNamed("good.png");
    auto copy = UIImage::imageNamed("copy");
    // Like takes column 1 and copy column 3 of the five-column grid; the fixed values are 60 + 15
    // = 75 and 180 + 15 = 195.
    likeButton = Unit::creatButton(CGRectMake(tall ? widthScaled(60) + 15 : 75, 5, 30, 30), "", good, good, nullptr);
    copysButton = Unit::creatButton(CGRectMake(tall ? widthScaled(180) + 15 : 195, 5, 30, 30), "", copy, copy, nullptr);
    addSubview(likeButton);
    addSubview(copysButton);
    static constexpr const char* kTwoCaptions[] = {"赞", "复制"};
    for (long i = 0; i < 2; ++i) {
        auto caption = Unit::createLable(CGRectMake(widthScaled(60.0 * static_cast<double>(i)), 40, 60, 15),
                                         kTwoCaptions[i], 12);
        caption->textAlignment = NSTextAlignmentCenter;
        caption->textColor = UIColor::whiteColor();
        // The captions start hidden, so the panel shows its icons alone.
        caption->setHidden(true);
        addSubview(caption);
    }
}
