#include "platform/ui/text_view.hpp"

#include <algorithm>

#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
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
    textDelegate_ = std::dynamic_pointer_cast<UITextViewDelegate>(delegate);
}

void UITextView::setText(const std::string& text)
{
    text_ = text;
    attributedText_.reset();
    selection_ = {nw::length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setAttributedText(std::optional<NSAttributedString> text)
{
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    selection_ = {nw::length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void UITextView::setFont(const UIFont& font)
{
    font_ = font;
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

CGFloat UITextView::widthOf(std::size_t from, std::size_t to) const
{
    if (to <= from) return 0;
    std::string part = nw::substringWithRange(text_, {from, to - from});
    return nw::measureText(part, font_, 1e9, 1, NSLineBreakByClipping).width;
}

std::vector<UITextView::Fragment> UITextView::layoutFragments(CGFloat width) const
{
    std::u16string units = nw::utf16(text_);
    CGFloat lh = font_.lineHeight();
    std::vector<Fragment> out;
    std::size_t start = 0;
    auto close = [&](std::size_t end) {
        out.push_back({{start, end - start}, CGFloat(out.size()) * lh, lh});
        start = end;
    };
    for (std::size_t i = 0; i < units.size();) {
        std::size_t next = i + ((units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size()) ? 2 : 1);
        if (units[i] == u'\n') {
            close(next);
        } else if (i > start && widthOf(start, next) > width) {
            close(i);
            continue;
        }
        i = next;
    }
    close(units.size());
    return out;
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
    std::u16string units = nw::utf16(text_);
    std::size_t end = std::min(range.location + range.length, units.size());
    for (auto& f : layoutFragments(textWidth(bounds().size.width))) {
        std::size_t fs = f.range.location, fe = f.range.location + f.range.length;
        if (fe > fs && units[fe - 1] == u'\n') --fe;  // the line break has no width
        std::size_t s = std::max(fs, range.location), e = std::min(fe, end);
        if (e <= s) continue;
        CGFloat x = textContainerInset_.left + kLineFragmentPadding + widthOf(fs, s);
        CGFloat w = widthOf(s, e);
        if (w <= 0 || f.height <= 0) continue;
        out.push_back({{x, textContainerInset_.top + f.y, w, f.height}});
    }
    return out;
}

CGSize UITextView::sizeThatFits(CGSize size) const
{
    auto fragments = layoutFragments(textWidth(size.width));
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
    if (oldSize.width != bounds().size.width) updateContentSize();
}

void UITextView::layoutSubviews() { UIScrollView::layoutSubviews(); }

// ---- editing

bool UITextView::becomeFirstResponder()
{
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto d = textViewDelegate();
    if (editable && d && !d->textViewShouldBeginEditing(*this)) return false;
    nw::Keyboard::beginHandOver();
    bool took = UIScrollView::becomeFirstResponder();
    if (took && editable) nw::Keyboard::inputDidBecomeActive(*this, inputView, inputAccessoryView);
    nw::Keyboard::endHandOver();
    if (!took) return false;
    if (!editable) return true;
    editing_ = true;
    if (d) d->textViewDidBeginEditing(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification, this);
    return true;
}

bool UITextView::resignFirstResponder()
{
    if (!isFirstResponder() || !editing_) return UIScrollView::resignFirstResponder();
    auto d = textViewDelegate();
    if (d && !d->textViewShouldEndEditing(*this)) return false;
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
        attributes.try_emplace(NSFontAttributeName, font_);
        attributes.try_emplace(NSForegroundColorAttributeName, textColor);
        attributedText_ = nw::replaceRange(*attributedText_, range, replacement, attributes);
        text_ = attributedText_->string();
    } else {
        text_ = nw::replaceRange(text_, range, replacement);
    }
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
    if (range.length == 0) return false;
    return replaceSelection(range, "");
}

void UITextView::typeText(const std::string& text)
{
    for (const auto& key : nw::keysForText(text)) insertText(key);
}
