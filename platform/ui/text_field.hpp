#pragma once
// Text fields: one line of editable text with a placeholder, side views, a clear button and the
// keyboard's traits; a delegate that may refuse to begin or end editing, refuse a change of the
// text (shouldChangeCharactersInRange) and handle the return key; editing control events and
// notifications.
//
// Setting the text in code calls nothing and posts nothing. The typing front (insertText,
// deleteBackward, pressReturn, tapClearButton; typeText types one character after the other) is
// what the keyboard does: it asks the delegate first, then changes the text at the selection,
// sends the editing-changed actions and posts UITextFieldTextDidChangeNotification with the field
// as sender. Ranges and lengths count UTF-16 units, as the phone does; one delete removes a whole
// character (both halves of a surrogate pair).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/image_ref.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/label.hpp"

class UITextField;

enum UITextBorderStyle { UITextBorderStyleNone, UITextBorderStyleLine, UITextBorderStyleBezel, UITextBorderStyleRoundedRect };
enum UITextFieldViewMode {
    UITextFieldViewModeNever,
    UITextFieldViewModeWhileEditing,
    UITextFieldViewModeUnlessEditing,
    UITextFieldViewModeAlways,
};

inline const char* const UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline const char* const UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline const char* const UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual bool textFieldShouldEndEditing(UITextField&) { return true; }
    virtual void textFieldDidEndEditing(UITextField&) {}
    // `textField:shouldChangeCharactersInRange:replacementString:`; false refuses the change.
    virtual bool shouldChangeCharactersInRange(UITextField&, NSRange /*range*/, const std::string& /*replacement*/)
    {
        return true;
    }
    virtual bool textFieldShouldClear(UITextField&) { return true; }
    virtual bool textFieldShouldReturn(UITextField&) { return true; }
};

namespace nw {

// The range one backward delete removes in `text` with the selection `selection` (UTF-16 units):
// the selection itself, else the character before it (a surrogate pair whole); empty at the start.
NSRange backwardDeleteRange(const std::string& text, NSRange selection);
// The keys a keyboard sends to type `text`: one code point each.
std::vector<std::string> keysForText(const std::string& text);
// `text` with `range` (UTF-16 units, held within the text) replaced.
std::string replaceRange(const std::string& text, NSRange range, const std::string& replacement);
// The same on attributed text: runs before the range stay, runs after it move, the inserted text
// takes `attributes`.
NSAttributedString replaceRange(const NSAttributedString& text, NSRange range, const std::string& replacement,
                                const NSAttributes& attributes);

}  // namespace nw

class UITextField : public UIControl {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }

    const std::string& text() const { return text_; }
    virtual void setText(const std::string& text);
    const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
    virtual void setAttributedText(std::optional<NSAttributedString> text);
    const std::string& placeholder() const { return placeholder_; }
    virtual void setPlaceholder(const std::string& placeholder);
    const std::optional<NSAttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    virtual void setAttributedPlaceholder(std::optional<NSAttributedString> placeholder);
    // The placeholder's colour (the attributed placeholder's, when it sets one).
    UIColor placeholderColor = UIColor::colorWithWhite(0.7, 1);

    UIFont font = UIFont::systemFontOfSize(17);
    UIColor textColor = UIColor::blackColor();
    NSTextAlignment textAlignment = NSTextAlignmentLeft;
    UITextBorderStyle borderStyle = UITextBorderStyleNone;
    UIKeyboardType keyboardType = UIKeyboardTypeDefault;
    UIReturnKeyType returnKeyType = UIReturnKeyDefault;
    UIKeyboardAppearance keyboardAppearance = UIKeyboardAppearanceDefault;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationTypeSentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionTypeDefault;
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;
    bool clearsOnBeginEditing = false;
    bool adjustsFontSizeToFitWidth = false;
    CGFloat minimumFontSize = 0;
    UITextFieldViewMode clearButtonMode = UITextFieldViewModeNever;
    std::shared_ptr<UIImage> background;

    std::shared_ptr<UIView> leftView() const { return leftView_; }
    void setLeftView(const std::shared_ptr<UIView>& view);
    UITextFieldViewMode leftViewMode = UITextFieldViewModeNever;
    std::shared_ptr<UIView> rightView() const { return rightView_; }
    void setRightView(const std::shared_ptr<UIView>& view);
    UITextFieldViewMode rightViewMode = UITextFieldViewModeNever;
    std::shared_ptr<UIView> inputView;
    std::shared_ptr<UIView> inputAccessoryView;

    bool isEditing() const { return editing_; }
    // Whether the clear button shows now (by the mode, the editing state and a non-empty text).
    bool clearButtonShown() const;
    // Whether the placeholder shows now (the text is empty).
    bool placeholderShown() const { return text_.empty(); }
    NSRange selectedRange() const { return selection_; }
    void setSelectedRange(NSRange range);

    // Geometry hooks for subclasses.
    virtual CGRect textRectForBounds(CGRect bounds) const;
    virtual CGRect editingRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }
    virtual CGRect placeholderRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }
    virtual CGRect leftViewRectForBounds(CGRect bounds) const;
    virtual CGRect rightViewRectForBounds(CGRect bounds) const;
    virtual CGRect clearButtonRectForBounds(CGRect bounds) const;
    void layoutSubviews() override;

    bool canBecomeFirstResponder() const override { return enabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // A tap on the field starts editing; one on the clear button, while it shows, empties the field.
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // ---- typing
    // Returns whether the text changed (false when the delegate refused or the field is not
    // editing).
    bool insertText(const std::string& text);
    bool deleteBackward();
    void typeText(const std::string& text);
    // The return key: asks textFieldShouldReturn and sends the did-end-on-exit actions.
    bool pressReturn();
    bool tapClearButton();

private:
    bool replaceSelection(NSRange range, const std::string& replacement);
    bool viewShows(UITextFieldViewMode mode) const;

    std::weak_ptr<UITextFieldDelegate> delegate_;
    std::string text_;
    std::optional<NSAttributedString> attributedText_;
    std::string placeholder_;
    std::optional<NSAttributedString> attributedPlaceholder_;
    std::shared_ptr<UIView> leftView_;
    std::shared_ptr<UIView> rightView_;
    NSRange selection_{};
    bool editing_ = false;
};
