/*
 * Implements a single text input: its text and caret, the layout of its side views and clear
 * button, and the editing session. Typing and deleting both end in replaceSelection, which asks
 * the delegate, edits the text, moves the caret and then announces the change; clearing has its
 * own path. Text changes through replaceSelection need an editing session, which
 * becomeFirstResponder opens and resignFirstResponder closes. Positions and lengths are in UTF-16
 * units although the strings hold UTF-8, and the plain text mirrors the attributed text whenever
 * there is one.
 */
#include "platform/ui/text_field.hpp"

#include <algorithm>

#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"

namespace nw {

// Works out what a backspace removes: the selection if there is one, otherwise the character
// before the caret. The location and length are first clamped to the text, and a caret at the
// start gives an empty range.
NSRange backwardDeleteRange(const std::string& text, NSRange selection)
{
    std::size_t len = nw::length(text);
    std::size_t loc = std::min(selection.location, len);
    if (selection.length > 0) return {loc, std::min(selection.length, len - loc)};
    if (loc == 0) return {0, 0};
    char16_t last = nw::characterAtIndex(text, loc - 1);
    // A low surrogate preceded by a high one is a single character in two units, and removing only
    // one would leave a broken half. For "a" followed by an emoji the length is 3, so a caret at 3
    // yields {1, 2}.
    if (last >= 0xDC00 && last <= 0xDFFF && loc >= 2) {
        char16_t first = nw::characterAtIndex(text, loc - 2);
        if (first >= 0xD800 && first <= 0xDBFF) return {loc - 2, 2};
    }
    return {loc - 1, 1};
}

// Splits UTF-8 text into one string per code point, reading the byte count from the lead byte:
// "aé" is three bytes and gives "a" and "é". The text must be valid UTF-8. An emoji built from
// several code points becomes several keys.
std::vector<std::string> keysForText(const std::string& text)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        keys.push_back(text.substr(i, n));
        i += n;
    }
    return keys;
}

// Clamps the range instead of failing: replacing {1, 5} in "abc" with "X" cuts the count to 2 and
// gives "aX". A location past the end appends.
std::string replaceRange(const std::string& text, NSRange range, const std::string& replacement)
{
    std::size_t len = nw::length(text);
    std::size_t loc = std::min(range.location, len);
    std::size_t count = std::min(range.length, len - loc);
    return nw::substringToIndex(text, loc) + replacement + nw::substringFromIndex(text, loc + count);
}

NSAttributedString replaceRange(const NSAttributedString& text, NSRange range, const std::string& replacement,
                                const NSAttributes& attributes)
{
    std::size_t len = text.length();
    std::size_t loc = std::min(range.location, len);
    std::size_t count = std::min(range.length, len - loc);
    // Edits a copy, so the caller's string stays as it was. Only the replacement takes the given
    // attributes; the text around it keeps its own.
    NSMutableAttributedString out(text);
    out.replaceCharactersInRange({loc, count}, NSAttributedString(replacement, attributes));
    return out;
}

}  // namespace nw

void UITextField::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
}

// Replaces the text from code: the attributed version is dropped so the two cannot disagree, and
// the caret goes to the end. Neither the delegate nor the control events are involved, unlike a
// typed change.
void UITextField::setText(const std::string& text)
{
    text_ = text;
    attributedText_.reset();
    std::size_t end = nw::length(text_);
    selection_ = {end, 0};
    setNeedsDisplay();
}

void UITextField::setAttributedText(std::optional<NSAttributedString> text)
{
    // The plain copy has to be read before the next line moves the attributed string away. No
    // value clears both.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    selection_ = {nw::length(text_), 0};
    setNeedsDisplay();
}

void UITextField::setPlaceholder(const std::string& placeholder)
{
    placeholder_ = placeholder;
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void UITextField::setAttributedPlaceholder(std::optional<NSAttributedString> placeholder)
{
    placeholder_ = placeholder ? placeholder->string() : std::string();
    // Takes the placeholder colour from the first character. The length test comes first because
    // an empty string has no character 0 to ask about, and a value of another type leaves the
    // colour unchanged.
    if (placeholder && placeholder->length() > 0)
        if (auto value = placeholder->attribute(NSForegroundColorAttributeName, 0))
            if (auto colour = std::get_if<UIColor>(&*value)) placeholderColor = *colour;
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void UITextField::setLeftView(const std::shared_ptr<UIView>& view)
{
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = view;
    if (view) addSubview(view);
    setNeedsLayout();
}

void UITextField::setRightView(const std::shared_ptr<UIView>& view)
{
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = view;
    if (view) addSubview(view);
    setNeedsLayout();
}

// Clamps the range to the text, so {10, 5} on a four-unit text becomes {4, 0}, a caret at the end.
void UITextField::setSelectedRange(NSRange range)
{
    std::size_t len = nw::length(text_);
    std::size_t loc = std::min(range.location, len);
    selection_ = {loc, std::min(range.length, len - loc)};
}

bool UITextField::viewShows(UITextFieldViewMode mode) const
{
    switch (mode) {
    case UITextFieldViewModeNever:
        return false;
    case UITextFieldViewModeWhileEditing:
        return editing_;
    case UITextFieldViewModeUnlessEditing:
        return !editing_;
    case UITextFieldViewModeAlways:
        return true;
    }
    return false;
}

bool UITextField::clearButtonShown() const { return !text_.empty() && viewShows(clearButtonMode); }

CGRect UITextField::leftViewRectForBounds(CGRect bounds) const
{
    if (!leftView_) return CGRectZero;
    CGSize s = leftView_->frame().size;
    return {0, (bounds.size.height - s.height) / 2, s.width, s.height};
}

CGRect UITextField::rightViewRectForBounds(CGRect bounds) const
{
    if (!rightView_) return CGRectZero;
    CGSize s = rightView_->frame().size;
    return {bounds.size.width - s.width, (bounds.size.height - s.height) / 2, s.width, s.height};
}

CGRect UITextField::clearButtonRectForBounds(CGRect bounds) const
{
    // A 19-point square whose right edge sits 5 points from the field's edge: in a 200 x 31 field
    // it starts at (176, 6).
    return {bounds.size.width - 24, (bounds.size.height - 19) / 2, 19, 19};
}

CGRect UITextField::textRectForBounds(CGRect bounds) const
{
    CGFloat left = borderStyle == UITextBorderStyleNone ? 0 : 7;
    // The right edge mirrors the border inset, so it must be computed before a left view widens
    // the left one. Only views that currently show narrow the text: in a bordered 200-point field
    // with just the clear button, it runs from 7 to 176, 169 wide.
    CGFloat right = bounds.size.width - left;
    if (leftView_ && viewShows(leftViewMode)) left = std::max(left, CGRectGetMaxX(leftViewRectForBounds(bounds)));
    if (rightView_ && viewShows(rightViewMode)) right = std::min(right, rightViewRectForBounds(bounds).origin.x);
    if (clearButtonShown()) right = std::min(right, clearButtonRectForBounds(bounds).origin.x);
    return {left, 0, std::max<CGFloat>(0, right - left), bounds.size.height};
}

void UITextField::layoutSubviews()
{
    UIControl::layoutSubviews();
    CGRect b = bounds();
    if (leftView_) {
        // Visibility can depend on editing, which is why starting and ending an editing session
        // both request layout.
        leftView_->setHidden(!viewShows(leftViewMode));
        leftView_->setFrame(leftViewRectForBounds(b));
    }
    if (rightView_) {
        rightView_->setHidden(!viewShows(rightViewMode));
        rightView_->setFrame(rightViewRectForBounds(b));
    }
}

// ---- editing

bool UITextField::becomeFirstResponder()
{
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    // The hand-over brackets the change of responder and is closed before the failure return, so
    // it ends on both outcomes. The keyboard learns of this field only if it took the role.
    nw::Keyboard::beginHandOver();
    bool took = UIControl::becomeFirstResponder();
    if (took) nw::Keyboard::inputDidBecomeActive(*this, inputView, inputAccessoryView);
    nw::Keyboard::endHandOver();
    if (!took) return false;
    // Set before the event, delegate and notification below, so that their handlers already find
    // the field editable.
    editing_ = true;
    // This clearing skips the delegate's textFieldShouldClear and sends no change event, unlike
    // tapClearButton.
    if (clearsOnBeginEditing) {
        text_.clear();
        attributedText_.reset();
    }
    selection_ = {nw::length(text_), 0};
    setNeedsLayout();
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    if (d) d->textFieldDidBeginEditing(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidBeginEditingNotification, this);
    return true;
}

bool UITextField::resignFirstResponder()
{
    if (!isFirstResponder()) return UIControl::resignFirstResponder();
    auto d = delegate();
    // The delegate can refuse while nothing has changed yet; a refusal leaves the field editing.
    if (d && !d->textFieldShouldEndEditing(*this)) return false;
    if (!UIControl::resignFirstResponder()) return false;
    editing_ = false;
    nw::Keyboard::inputDidResign(*this);
    setNeedsLayout();
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    if (d) d->textFieldDidEndEditing(*this);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidEndEditingNotification, this);
    return true;
}

void UITextField::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIControl::touchesEnded(touches, event);
    if (!enabled()) return;
    // The clear button takes a fingertip's width around it.
    if (clearButtonShown() && !touches.empty() &&
        CGRectContainsPoint(CGRectInset(clearButtonRectForBounds(bounds()), -6, -6),
                            touches.front()->locationInView(sharedView()))) {
        tapClearButton();
        // The touch ends here even if the delegate refused the clearing, so a tap on the button
        // does not start editing.
        return;
    }
    if (!isFirstResponder()) becomeFirstResponder();
}

// Applies one edit and returns whether it happened. It is refused outside an editing session or by
// the delegate, and then the text, caret and listeners are untouched.
bool UITextField::replaceSelection(NSRange range, const std::string& replacement)
{
    if (!editing_) return false;
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    if (attributedText_) {
        // Inserted characters take the field's current font and colour, not those of their
        // neighbours.
        NSAttributes typing{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, textColor}};
        attributedText_ = nw::replaceRange(*attributedText_, range, replacement, typing);
        text_ = attributedText_->string();
    } else {
        text_ = nw::replaceRange(text_, range, replacement);
    }
    // The caret lands after the inserted text: "b" typed at {1, 0} in "ac" gives "abc" and {2, 0}.
    // A deletion inserts nothing, so the caret stays at the start of the range.
    selection_ = {range.location + nw::length(replacement), 0};
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidChangeNotification, this);
    return true;
}

bool UITextField::insertText(const std::string& text) { return replaceSelection(selection_, text); }

bool UITextField::deleteBackward()
{
    NSRange range = nw::backwardDeleteRange(text_, selection_);
    // With nothing to delete, the delegate is not asked and no change is announced.
    if (range.length == 0) return false;
    return replaceSelection(range, "");
}

void UITextField::typeText(const std::string& text)
{
    // Each key is a separate edit at the caret left by the one before, so the delegate judges them
    // one by one. A refused key does not stop the rest.
    for (const auto& key : nw::keysForText(text)) insertText(key);
}

bool UITextField::pressReturn()
{
    if (!editing_) return false;
    auto d = delegate();
    // Without a delegate the answer is yes. This neither changes the text nor ends editing by
    // itself; that is left to the handlers.
    bool answer = !d || d->textFieldShouldReturn(*this);
    if (answer) sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    return answer;
}

// Empties the field if the button shows and the delegate agrees. It does not require editing, so
// it cannot go through replaceSelection, and it announces the change itself.
bool UITextField::tapClearButton()
{
    if (!clearButtonShown()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    text_.clear();
    attributedText_.reset();
    selection_ = {0, 0};
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidChangeNotification, this);
    return true;
}
