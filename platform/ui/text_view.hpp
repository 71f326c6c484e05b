#pragma once
// Text views: scrolling, multi-line editable text (plain or attributed) with a selection, a
// delegate that may refuse a change (shouldChangeTextInRange), and the editing notifications with
// the view as sender.
//
// As with text fields, setting the text in code calls nothing and posts nothing, and the typing
// front goes through the delegate like a keyboard: shouldChangeTextInRange, then the change at the
// selection, then textViewDidChange and UITextViewTextDidChangeNotification. One backward delete
// removes one character: a surrogate pair, or one U+FFFC attachment with its attributes.
//
// Layout: the text is broken into line fragments within the bounds' width less the container
// inset and a padding of 5 points on each side (at new lines, and where the next character would
// not fit); the content size is the fragments' height plus the inset. selectionRectsForRange gives
// one rectangle per fragment the range covers, and none for an empty part. The text is laid out in
// one pass of the text engine per width and kept until it changes, so a long text costs what its
// length does, not its length times its lines.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"

class UITextView;

inline const char* const UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline const char* const UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline const char* const UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class UITextViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(UITextView&) { return true; }
    virtual void textViewDidBeginEditing(UITextView&) {}
    virtual bool textViewShouldEndEditing(UITextView&) { return true; }
    virtual void textViewDidEndEditing(UITextView&) {}
    // `textView:shouldChangeTextInRange:replacementText:`; false refuses the change.
    virtual bool shouldChangeTextInRange(UITextView&, NSRange /*range*/, const std::string& /*text*/) { return true; }
    virtual void textViewDidChange(UITextView&) {}
    virtual void textViewDidChangeSelection(UITextView&) {}
};

// A rectangle of a selection (`UITextSelectionRect`).
struct UITextSelectionRect {
    CGRect rect;
};

class UITextView : public UIScrollView {
public:
    static constexpr CGFloat kLineFragmentPadding = 5;

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UITextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }
    // Also the scroll view's delegate; its text methods are used when it is a UITextViewDelegate.
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) override;

    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
    virtual void setAttributedText(std::optional<NSAttributedString> text);
    UIFont font() const { return font_; }
    virtual void setFont(const UIFont& font);
    UIColor textColor = UIColor::blackColor();
    NSTextAlignment textAlignment = NSTextAlignmentLeft;
    NSAttributes typingAttributes;
    bool editable = true;
    bool selectable = true;
    UIEdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(UIEdgeInsets inset);

    UIKeyboardType keyboardType = UIKeyboardTypeDefault;
    UIReturnKeyType returnKeyType = UIReturnKeyDefault;
    UIKeyboardAppearance keyboardAppearance = UIKeyboardAppearanceDefault;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationTypeSentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionTypeDefault;
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;
    std::shared_ptr<UIView> inputView;
    std::shared_ptr<UIView> inputAccessoryView;

    bool isEditing() const { return editing_; }
    NSRange selectedRange() const { return selection_; }
    // Held within the text; tells the delegate when it changes.
    void setSelectedRange(NSRange range);

    // One rectangle per line fragment that the range covers, in the view's content coordinates;
    // empty rectangles are dropped.
    std::vector<UITextSelectionRect> selectionRectsForRange(NSRange range);
    // The line fragments of the text as laid out now: their UTF-16 ranges.
    std::vector<NSRange> lineFragmentRanges();
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

    bool canBecomeFirstResponder() const override { return editable || selectable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // ---- typing (see above); each returns whether the text changed.
    bool insertText(const std::string& text);
    bool deleteBackward();
    void typeText(const std::string& text);

protected:
    void boundsSizeChanged(CGSize oldSize) override;

private:
    struct Fragment {
        NSRange range;
        CGFloat y = 0;
        CGFloat height = 0;
    };
    // The text laid out once for a width (kept until the text, the font or the width changes):
    // its lines and carets serve the fragments, the content size and the selection rectangles.
    struct Layout {
        CGFloat width = 0;
        nw::TextMetric metric = nw::TextMetric::real;
        nw::TextLayoutResult result;
    };
    const nw::TextLayoutResult& laidOut(CGFloat width) const;
    void forgetLayout();
    const std::u16string& textUnits() const;
    std::vector<Fragment> layoutFragments(CGFloat width) const;
    CGFloat textWidth(CGFloat boundsWidth) const;
    bool replaceSelection(NSRange range, const std::string& replacement);
    void updateContentSize();

    std::weak_ptr<UITextViewDelegate> textDelegate_;
    std::string text_;
    std::optional<NSAttributedString> attributedText_;
    UIFont font_ = UIFont::systemFontOfSize(12);
    UIEdgeInsets textContainerInset_{8, 0, 8, 0};
    NSRange selection_{};
    bool editing_ = false;
    mutable std::optional<Layout> layout_;
    mutable std::optional<std::u16string> units_;
};
