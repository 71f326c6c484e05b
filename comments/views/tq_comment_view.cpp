/*
 * Builds the two older comment input sheets from one shared bar. Each initWithFrame first calls
 * buildBar, which makes the cancel button, the title and the send button, then creates its own
 * kind of text view and hands it to styleTextView for placing. That order is required, because the
 * text view is positioned from the send button's frame. The sheets keep the frame they are given
 * and attach no actions.
 */
#include "comments/views/tq_comment_view.hpp"

#include "comments/views/comment_look.hpp"

namespace {

constexpr const char* kOlderSheetButtonText = "#717171";
constexpr const char* kOlderSheetTitle = "#E60006";
constexpr const char* kOlderSheetBorder = "#E3E3E3";

std::shared_ptr<UIButton> olderSheetButton(CGRect frame, const char* title)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitle(title, UIControlStateHighlighted);
    button->titleLabel()->font = UIFont::systemFontOfSize(15);
    button->setTitleColor(UIColor::colorWithHexString(kOlderSheetButtonText), UIControlStateNormal);
    return button;
}

}  // namespace

namespace nw::comments {

// Must run once per sheet and before styleTextView, which dereferences sureBtn_.
void OlderSheet::buildBar()
{
    const CGFloat W = mainWidth();
    UIView::setBackgroundColor(UIColor::whiteColor());
    cancelBtn_ = olderSheetButton(CGRectMake(10, 10, 40, 30), "取消");
    sureBtn_ = olderSheetButton(CGRectMake(W - 50, 10, 40, 30), "发送");
    titleLab_ = commentLabel(UIFont::boldSystemFontOfSize(17), UIColor::colorWithHexString(kOlderSheetTitle));
    // The buttons end at x 50 and begin again at W - 50, so margins of 60 keep the title 10 points
    // clear of both.
    titleLab_->setFrame(CGRectMake(60, 15, W - 120, 20));
    titleLab_->setText("畅言一下");
    titleLab_->numberOfLines = 0;
    titleLab_->textAlignment = NSTextAlignmentCenter;
    addSubview(cancelBtn_);
    addSubview(sureBtn_);
    addSubview(titleLab_);
}

void OlderSheet::styleTextView(UITextView& textView) const
{
    // The send button ends at y 40, so the text view spans 50 to 170 and leaves 10 points below it
    // in a sheet of kHeight 180.
    textView.setFrame(CGRectMake(10, CGRectGetMaxY(sureBtn_->frame()) + 10, mainWidth() - 20, 120));
    textView.layer()->borderWidth = 0.5;
    textView.layer()->borderColor = UIColor::colorWithHexString(kOlderSheetBorder);
    textView.layer()->cornerRadius = 3;
    // Clipping keeps the scrolled text inside the rounded corners.
    textView.setClipsToBounds(true);
    textView.setFont(UIFont::systemFontOfSize(15));
}

}  // namespace nw::comments

void TQCommentView::initWithFrame(CGRect frame)
{
    OlderSheet::initWithFrame(frame);
    buildBar();
    textView_ = UIView::make<UITextView>();
    styleTextView(*textView_);
    addSubview(textView_);
}

void TQCommentViewChange::initWithFrame(CGRect frame)
{
    OlderSheet::initWithFrame(frame);
    buildBar();
    customTextView_ = UIView::make<CustomTextView>();
    // Taking the base UITextView by reference lets the placeholder variant share the exact frame
    // and look of the plain one.
    styleTextView(*customTextView_);
    customTextView_->setPlacehoderColor(UIColor::lightGrayColor());
    addSubview(customTextView_);
}
