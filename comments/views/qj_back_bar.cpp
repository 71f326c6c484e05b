/*
 * Builds a bar with a comment field, a comment-count button and a notice that comments are off,
 * and reports taps to a delegate. The one-argument `initWithFrame` creates all the views; the
 * three-argument one calls it first, then hides what the style does not use and sets the colours.
 * Both buttons share `btnClicked`, which tells them apart by tag. The count button's title decides
 * its width, and `layoutSubviews` gives the field what is left.
 */
#include "comments/views/qj_back_bar.hpp"

#include <algorithm>

#include "comments/views/comment_look.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

namespace {

constexpr const char* kBackBarFieldTitle = "  我来说两句...";
constexpr const char* kBackBarDisabled = "抱歉，本文不支持评论";
constexpr const char* kBackBarFieldBorder = "#cccccc";
constexpr const char* kBackBarFieldText = "#cacaca";
constexpr const char* kBackBarLine = "#e5e5e5";
constexpr const char* kBackBarLight = "#fbfbfb";
constexpr const char* kBackBarDisabledText = "b0b0b0";
constexpr const char* kBackBarMarkPicture = "pinglun_new";
// The first count no longer written out: 9999 shows as " 9999", 10000 as " 9999+".
constexpr long kBackBarMaxShown = 10000;
constexpr CGFloat kBackBarInset = 15, kBackBarTop = 8;

}  // namespace

std::shared_ptr<QJBackBar> QJBackBar::make(CGRect frame, long barStyle, long barColor)
{
    // The bar must be owned by a `shared_ptr` before it is initialised, since `initWithFrame`
    // takes a weak pointer to itself for the tap handlers.
    auto bar = std::make_shared<QJBackBar>();
    bar->initWithFrame(frame, barStyle, barColor);
    return bar;
}

void QJBackBar::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    // The bar owns its buttons and they own the handler, so a strong pointer here would keep the
    // bar alive for good.
    std::weak_ptr<QJBackBar> weak = sharedAs<QJBackBar>();
    auto onTap = nw::weakForward(weak, &QJBackBar::btnClicked);

    // Added first so that it lies behind all the other views.
    auto background = UIView::make<UIImageView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    addSubview(background);
    bgView_ = background;

    std::shared_ptr<UIButton> field = UIView::make<UIButton>();
    field->UIView::setBackgroundColor(UIColor::whiteColor());
    field->layer()->borderWidth = 1;
    field->layer()->borderColor = UIColor::colorWithHexString(kBackBarFieldBorder);
    field->layer()->cornerRadius = 5;
    field->setClipsToBounds(true);
    // The tag is what the delegate receives: 0 for the field, 1 for the count button.
    field->tag = 0;
    field->titleLabel()->font = nw::comments::fontByPhone(15, 13);
    field->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    field->titleLabel()->textAlignment = NSTextAlignmentLeft;
    field->setTitle(kBackBarFieldTitle, UIControlStateNormal);
    field->setTitleColor(UIColor::colorWithHexString(kBackBarFieldText), UIControlStateNormal);
    field->addTarget(nullptr, "btnClicked:", onTap, UIControlEventTouchUpInside);
    addSubview(field);
    btnComment_ = field;

    auto mark = UIButton::buttonWithType(UIButtonTypeCustom);
    mark->tag = 1;
    mark->titleLabel()->font = nw::comments::fontByPhone(15, 13);
    mark->contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    mark->setTitleColor(UIColor::lightGrayColor(), UIControlStateNormal);
    mark->addTarget(nullptr, "btnClicked:", onTap, UIControlEventTouchUpInside);
    addSubview(mark);
    btnCommentMark_ = mark;

    auto line = UIView::make<UIView>();
    addSubview(line);
    lineView_ = line;

    // Added last, so it lies over the rest; styles other than 2 hide it.
    auto disabled = nw::comments::commentLabel(nw::comments::fontByPhone(20, 18),
                                               UIColor::colorWithHexString(kBackBarDisabledText));
    disabled->setText(kBackBarDisabled);
    disabled->textAlignment = NSTextAlignmentCenter;
    addSubview(disabled);
    lblDisable_ = disabled;
}

void QJBackBar::initWithFrame(CGRect frame, long style, long barColor)
{
    // Has to come first: the lines below work on views that this call creates.
    initWithFrame(frame);
    barStyle = style;
    // Style 2 shows only the notice, style 1 only the field, and any other value the field with
    // the count button.
    if (style == 2) {
        btnComment()->setHidden(true);
        btnCommentMark()->setHidden(true);
    } else if (style == 1) {
        btnCommentMark()->setHidden(true);
        lblDisable()->setHidden(true);
    } else {
        lblDisable()->setHidden(true);
    }
    lineView()->setBackgroundColor(UIColor::colorWithHexString(kBackBarLine));
    // Colour 1 blackens the field as well; otherwise the field keeps the white it was created
    // with.
    if (barColor == 1) {
        bgView()->UIView::setBackgroundColor(UIColor::blackColor());
        btnComment()->UIView::setBackgroundColor(UIColor::blackColor());
    } else {
        bgView()->UIView::setBackgroundColor(UIColor::colorWithHexString(kBackBarLight));
    }
    auto picture = UIImage::imageNamed(kBackBarMarkPicture);
    btnCommentMark()->setImage(picture, UIControlStateNormal);
    btnCommentMark()->setImage(picture, UIControlStateSelected);
}

void QJBackBar::setCommentNumber(long number)
{
    commentNumber_ = number;
    // Zero is stored but leaves the button's title and the layout as they are.
    if (number == 0) return;
    btnCommentMark()->setTitle(number < kBackBarMaxShown ? " " + std::to_string(number) : std::string(" 9999+"),
                               UIControlStateNormal);
    // A longer title needs a wider button, which narrows the field, so the frames are worked out
    // again at once.
    layoutSubviews();
}

// Colours the background view in place of the bar itself, which that view covers. Before the view
// exists the call does nothing.
void QJBackBar::setBackgroundColor(std::optional<UIColor> color)
{
    if (auto background = bgView()) background->UIView::setBackgroundColor(color);
}

void QJBackBar::btnClicked(const std::shared_ptr<UIControl>& button)
{
    if (!button) return;
    // The delegate is held weakly; once it is gone, taps are ignored.
    if (auto listener = delegate.lock()) listener->backBarDidClicked(*this, button->tag);
}

void QJBackBar::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    auto mark = btnCommentMark();
    const std::string title = mark->titleForState(UIControlStateNormal).value_or("");
    // The title's measured width plus 36 points. The font must match the one set on the button in
    // `initWithFrame`, or the measured width will not fit the title.
    const CGFloat M = NSString_QJExt::sizeOfTextWithFont(title, nw::comments::fontByPhone(15, 13)).width + 26 + 10;
    auto field = btnComment();
    // Only style 0 gives up room for the count button. With W = 320 and a title 30 wide, M is 66
    // and the field 320 - 30 - 66 = 224 wide; the button then runs from 239 to 305, which leaves
    // the same 15-point inset on the right.
    field->setFrame(CGRectMake(kBackBarInset, kBackBarTop, W - 2 * kBackBarInset - (barStyle == 0 ? M : 0),
                               H - 2 * kBackBarTop));
    mark->setFrame(CGRectMake(CGRectGetMaxX(field->frame()), kBackBarTop, M, H - 2 * kBackBarTop));
    lineView()->setFrame(CGRectMake(0, 0, W, 1));
    lblDisable()->setFrame(CGRectMake(0, 0, W, H));
    if (auto background = bgView()) background->setFrame(CGRectMake(0, 0, W, H));
}
