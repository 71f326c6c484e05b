/*
 * Gives text views a hint in two ways. CustomTextView holds a label as a subview, and
 * textDidChange shows or hides it, reached from the text setters and, for typing, from the change
 * notification. Its hint exists only after initWithFrame has run the set-up; before that, the
 * setters find no label and skip it. The second way lays a whole text view on top and switches it
 * from the delegate callbacks for editing.
 */
#include "ui-kit/text/placeholder_text_views.hpp"

#include <limits>

#include "platform/core/notification_center.hpp"

// ---- CustomTextView

CustomTextView::~CustomTextView()
{
    // The observer block holds a raw pointer to this view, so it must not outlive it.
    if (observing_) NSNotificationCenter::defaultCenter().removeObserver(this);
}

void CustomTextView::initWithFrame(CGRect frame)
{
    UITextView::initWithFrame(frame);
    setUpPlaceholder();
}

void CustomTextView::setUpPlaceholder()
{
    setBackgroundColor(UIColor::clearColor());
    // A repeated set-up replaces the old label instead of stacking a second one over it.
    if (auto old = placehoderLabel()) old->removeFromSuperview();
    auto label = UIView::make<UILabel>();
    label->numberOfLines = 0;
    label->setBackgroundColor(UIColor::clearColor());
    addSubview(label);
    placehoderLabel_ = label;
    setPlacehoderColor(UIColor::lightGrayColor());
    // The hint text may have been set before the label existed; it is applied here from the stored
    // copy.
    label->setText(placehoder_);
    // Runs after placehoderLabel_ is assigned, so that the override gives the label the same font
    // as the text.
    setFont(UIFont::systemFontOfSize(14));
    // Registered once per view, however often the set-up runs; a second observer would repeat each
    // update.
    if (!observing_) {
        observing_ = true;
        CustomTextView* self = this;
        // The last argument limits the observer to changes in this view, not in other text views.
        NSNotificationCenter::defaultCenter().addObserver(
            this, [self](const NSNotification&) { self->textDidChange(); }, UITextViewTextDidChangeNotification, this);
    }
    textDidChange();
}

void CustomTextView::setPlacehoder(const std::string& placehoder)
{
    placehoder_ = placehoder;
    if (auto label = placehoderLabel()) label->setText(placehoder_);
    // A new hint may wrap to a different number of lines, so its height is measured again in
    // layoutSubviews.
    setNeedsLayout();
}

void CustomTextView::setPlacehoderColor(const UIColor& color)
{
    placehoderColor_ = color;
    if (auto label = placehoderLabel()) label->textColor = color;
}

void CustomTextView::textDidChange()
{
    if (auto label = placehoderLabel()) label->setHidden(!text().empty());
}

void CustomTextView::setText(const std::string& text)
{
    UITextView::setText(text);
    // UITextView posts no change notification for text set in code, so the hint is updated by
    // hand.
    textDidChange();
}

void CustomTextView::setAttributedText(std::optional<NSAttributedString> text)
{
    UITextView::setAttributedText(std::move(text));
    textDidChange();
}

void CustomTextView::setFont(const UIFont& font)
{
    UITextView::setFont(font);
    if (auto label = placehoderLabel()) label->font = font;
    setNeedsLayout();
}

void CustomTextView::layoutSubviews()
{
    UITextView::layoutSubviews();
    auto label = placehoderLabel();
    if (!label) return;
    // The offsets 5 and 8 match UITextView's default text position, so the hint sits where typing
    // begins. A view 320 wide leaves 310 for the hint, and the unlimited height lets it wrap
    // freely.
    CGFloat width = bounds().size.width - 2 * 5;
    CGFloat height = label->sizeThatFits({width, std::numeric_limits<CGFloat>::max()}).height;
    label->setFrame(CGRectMake(5, 8, width, height));
}

// ---- UITextView_PlaceHolder

namespace UITextView_PlaceHolder {

namespace {

// The overlay is also the text view's delegate for the two editing callbacks; the text view owns
// it as a subview, so it lives as long as the text view shows it.
class PlaceHolderOverlay : public UITextView, public UITextViewDelegate {
public:
    void textViewDidBeginEditing(UITextView&) override { setHidden(true); }
    void textViewDidEndEditing(UITextView& textView) override
    {
        if (textView.text().empty()) setHidden(false);
    }
};

}  // namespace

void addPlaceHolder(UITextView& textView, const std::string& placeHolder)
{
    // A second overlay would take over as delegate and leave the first without callbacks, so it
    // would never hide.
    if (placeHolderTextView(textView)) return;
    auto overlay = UIView::make<PlaceHolderOverlay>(textView.bounds());
    overlay->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    overlay->setFont(textView.font());
    overlay->setBackgroundColor(UIColor::clearColor());
    overlay->textColor = UIColor::grayColor();
    // Touches pass through the overlay to the text view below, which can then begin editing.
    overlay->userInteractionEnabled = false;
    overlay->setText(placeHolder);
    textView.addSubview(overlay);
    textView.setDelegate(std::static_pointer_cast<UITextViewDelegate>(overlay));
}

std::shared_ptr<UITextView> placeHolderTextView(const UITextView& textView)
{
    // The overlay is recognised by its class, which is private to this file, so no tag or stored
    // pointer is needed.
    for (const auto& view : textView.subviews())
        if (auto overlay = std::dynamic_pointer_cast<PlaceHolderOverlay>(view)) return overlay;
    return nullptr;
}

}  // namespace UITextView_PlaceHolder
