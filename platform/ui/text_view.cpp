/*
 * Keeps a text, its selection and its line layout in step, and turns typing into changes that a
 * delegate may refuse. Typing runs through replaceSelection, which asks the delegate, rewrites the
 * text, moves the caret, updates the content size and only then reports the change. Layout is
 * lazy: laidOut keeps one result, which the fragments, the content size and the selection
 * rectangles read. Code that alters the text or the font must call forgetLayout before
 * updateContentSize, or the size comes from stale lines.
 */
#include "platform/ui/text_view.hpp"

#include <algorithm>

#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/text_field.hpp"

void UITextView::initWithFrame(CGRect frame)
{
    UIScrollView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    updateContentSize();
}

void UITextView::setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate)
{
    UIScrollView::setDelegate(delegate);
    // UITextViewDelegate inherits the scroll delegate virtually, so only a dynamic cast can go
    // down to it. A delegate without the text methods leaves textDelegate_ empty.
    textDelegate_ = std::dynamic_pointer_cast<UITextViewDelegate>(delegate);
}

void UITextView::setText(const std::string& text)
{
    text_ = text;
    attributedText_.reset();
    forgetLayout();
    // The caret goes to the end of the new text. selection_ is written directly, so
    // textViewDidChangeSelection is not called.
    selection_ = {nw::length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setAttributedText(std::optional<NSAttributedString> text)
{
    // The string is copied out before the argument is moved from; no value gives an empty text.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    forgetLayout();
    selection_ = {nw::length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setFont(const UIFont& font)
{
    font_ = font;
    forgetLayout();
    updateContentSize();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset)
{
    textContainerInset_ = inset;
    updateContentSize();
}

void UITextView::setSelectedRange(NSRange range)
{
    std::size_t len = nw::length(text_);
    std::size_t loc = std::min(range.location, len);
    // Capping the length by len - loc avoids the overflow that location + length could cause. In a
    // text of 5 units {3, 10} becomes {3, 2}, and {9, 1} becomes {5, 0}.
    NSRange r{loc, std::min(range.length, len - loc)};
    if (r == selection_) return;
    selection_ = r;
    if (auto d = textViewDelegate()) d->textViewDidChangeSelection(*this);
}

// ---- layout

CGFloat UITextView::textWidth(CGFloat boundsWidth) const
{
    return std::max<CGFloat>(0, boundsWidth - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding);
}

const nw::TextLayoutResult& UITextView::laidOut(CGFloat width) const
{
    const nw::TextMetric metric = nw::textMetric();
    // A call with another width replaces the single cached result, so don't hold the returned
    // reference across such a call or across forgetLayout.
    if (layout_ && layout_->width == width && layout_->metric == metric) return layout_->result;
    nw::TextLayoutOptions options;
    options.width = width;
    options.font = font_;
    options.lineBreakMode = NSLineBreakByCharWrapping;
    layout_ = Layout{width, metric, nw::layoutText(NSAttributedString(text_, {{NSFontAttributeName, font_}}), options)};
    return layout_->result;
}

void UITextView::forgetLayout()
{
    layout_.reset();
    // The UTF-16 copy is indexed with ranges from the layout, so both must describe the same text
    // and are dropped together.
    units_.reset();
}

std::vector<UITextView::Fragment> UITextView::layoutFragments(CGFloat width) const
{
    const nw::TextLayoutResult& laid = laidOut(width);
    const CGFloat lh = font_.lineHeight();
    std::vector<Fragment> out;
    out.reserve(laid.lines.size() + 1);
    // Lines share one height, so y is the index times lh: out.size() is read before the push, and
    // with lh 15 the third line starts at 30.
    for (const auto& line : laid.lines) out.push_back({line.range, CGFloat(out.size()) * lh, lh});
    // An empty text, or one that ends in a line break, still has a line for the caret below.
    const std::size_t end = out.empty() ? 0 : out.back().range.location + out.back().range.length;
    const std::u16string& units = textUnits();
    // If "ab\n" is laid out as one line {0, 3}, end is 3 and unit 2 is a break, so {3, 0} is added
    // one line down. The test end > 0 keeps the index from going below zero.
    if (out.empty() || (end > 0 && (units[end - 1] == u'\n' || units[end - 1] == u'\r')))
        out.push_back({{end, 0}, CGFloat(out.size()) * lh, lh});
    return out;
}

const std::u16string& UITextView::textUnits() const
{
    if (!units_) units_ = nw::utf16(text_);
    return *units_;
}

std::vector<NSRange> UITextView::lineFragmentRanges()
{
    std::vector<NSRange> out;
    for (auto& f : layoutFragments(textWidth(bounds().size.width))) out.push_back(f.range);
    return out;
}

std::vector<UITextSelectionRect> UITextView::selectionRectsForRange(NSRange range)
{
    std::vector<UITextSelectionRect> out;
    const CGFloat width = textWidth(bounds().size.width);
    const std::u16string& units = textUnits();
    // Leaving here also keeps the unsigned subtraction below from wrapping.
    if (range.location >= units.size()) return out;
    const std::size_t end = range.location + std::min(range.length, units.size() - range.location);
    const CGFloat lh = font_.lineHeight();
    // The lines are read directly because their carets are needed. The search below skips lines
    // that end at or before the start: with lines {0, 4} and {4, 3}, location 4 finds the second.
    const auto& lines = laidOut(width).lines;
    // The first line that ends after the range's start; lines are in text order.
    auto it = std::upper_bound(lines.begin(), lines.end(), range.location,
                               [](std::size_t at, const nw::TextLine& l) { return at < l.range.location + l.range.length; });
    for (; it != lines.end() && it->range.location < end; ++it) {
        const std::size_t fs = it->range.location;
        std::size_t fe = fs + it->range.length;
        if (fe > fs && units[fe - 1] == u'\n') --fe;  // the line break has no width
        const std::size_t s = std::max(fs, range.location), e = std::min(fe, end);
        if (e <= s) continue;
        // Carets are indexed from the line's start: for a line {4, 6} and a range {6, 2} these are
        // carets 2 and 4. The end index can equal the line's length.
        const CGFloat x0 = it->carets[s - fs], x1 = it->carets[e - fs];
        const CGFloat w = x1 - x0;
        if (w <= 0 || lh <= 0) continue;
        const CGFloat y = CGFloat(it - lines.begin()) * lh;
        out.push_back({{textContainerInset_.left + kLineFragmentPadding + x0, textContainerInset_.top + y, w, lh}});
    }
    return out;
}

CGSize UITextView::sizeThatFits(CGSize size) const
{
    auto fragments = layoutFragments(textWidth(size.width));
    // Fragments stack without gaps, so the bottom of the last is the whole height. Three lines of
    // 15 with insets of 8 above and below give 61.
    CGFloat h = fragments.empty() ? 0 : fragments.back().y + fragments.back().height;
    return {size.width, h + textContainerInset_.top + textContainerInset_.bottom};
}

void UITextView::updateContentSize()
{
    CGSize s = sizeThatFits(bounds().size);
    setContentSize({bounds().size.width, s.height});
}

void UITextView::boundsSizeChanged(CGSize oldSize)
{
    UIScrollView::boundsSizeChanged(oldSize);
    // The height follows from the width alone, so a change of height only needs no new layout.
    if (oldSize.width != bounds().size.width) updateContentSize();
}

void UITextView::layoutSubviews() { UIScrollView::layoutSubviews(); }

// ---- editing

bool UITextView::becomeFirstResponder()
{
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto d = textViewDelegate();
    // A view that is only selectable skips this question; it can become first responder, but
    // editing does not begin.
    if (editable && d && !d->textViewShouldBeginEditing(*this)) return false;
    nw::Keyboard::beginHandOver();
    bool took = UIScrollView::becomeFirstResponder();
    if (took && editable) nw::Keyboard::inputDidBecomeActive(*this, inputView, inputAccessoryView);
    // Closes the hand-over before the failure return below, so that begin and end stay paired.
    nw::Keyboard::endHandOver();
    if (!took) return false;
    if (!editable) return true;
    // Set before the delegate and the observers run, so they see isEditing() as true and may
    // already type.
    editing_ = true;
    if (d) d->textViewDidBeginEditing(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification, this);
    return true;
}

bool UITextView::resignFirstResponder()
{
    // A view that is not editing resigns without asking the delegate or posting the end of
    // editing.
    if (!isFirstResponder() || !editing_) return UIScrollView::resignFirstResponder();
    auto d = textViewDelegate();
    if (d && !d->textViewShouldEndEditing(*this)) return false;
    // Editing ends only once the delegate and the base class have both agreed; a refusal by either
    // leaves editing_ set.
    if (!UIScrollView::resignFirstResponder()) return false;
    editing_ = false;
    nw::Keyboard::inputDidResign(*this);
    if (d) d->textViewDidEndEditing(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidEndEditingNotification, this);
    return true;
}

void UITextView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (editable && !isFirstResponder()) {
        becomeFirstResponder();
        // The touch that asks for editing stops here, even when becomeFirstResponder refuses.
        return;
    }
    UIScrollView::touchesEnded(touches, event);
}

bool UITextView::replaceSelection(NSRange range, const std::string& replacement)
{
    if (!editing_ || !editable) return false;
    auto d = textViewDelegate();
    if (d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
    if (attributedText_) {
        NSAttributes attributes = typingAttributes;
        // try_emplace fills in the font and the colour only where typingAttributes has none.
        attributes.try_emplace(NSFontAttributeName, font_);
        attributes.try_emplace(NSForegroundColorAttributeName, textColor);
        attributedText_ = nw::replaceRange(*attributedText_, range, replacement, attributes);
        text_ = attributedText_->string();
    } else {
        text_ = nw::replaceRange(text_, range, replacement);
    }
    forgetLayout();
    // The caret lands after the inserted text: replacing {2, 3} with "ab" gives {4, 0}. It is set
    // before textViewDidChange, so the delegate reads the new position.
    selection_ = {range.location + nw::length(replacement), 0};
    updateContentSize();
    setNeedsDisplay();
    if (d) d->textViewDidChange(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification, this);
    return true;
}

bool UITextView::insertText(const std::string& text) { return replaceSelection(selection_, text); }

bool UITextView::deleteBackward()
{
    NSRange range = nw::backwardDeleteRange(text_, selection_);
    // At the start of the text there is nothing to delete, so the delegate is not asked.
    if (range.length == 0) return false;
    return replaceSelection(range, "");
}

void UITextView::typeText(const std::string& text)
{
    // Each key is a change of its own, placed at the selection the previous one left; the delegate
    // can refuse one and accept the next.
    for (const auto& key : nw::keysForText(text)) insertText(key);
}
