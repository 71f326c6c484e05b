#pragma once
// The kit's multi-line text input: a plain view around a system text view with a grey
// placeholder, optional line spacing, a row count, a keyboard-height query, and link items shown
// inside the text as non-editable images that turn back into their text when the text is read.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_view.hpp"
#include "ui-kit/text/link_label.hpp"

class QJTextView : public UIView, public UITextViewDelegate {
public:
    static std::shared_ptr<QJTextView> make(CGRect frame, const std::string& placeholder);
    void initWithFrame(CGRect frame) override;
    void initWithFrame(CGRect frame, const std::string& placeholder);

    std::shared_ptr<UITextView> txtView() const { return txtView_.lock(); }
    std::shared_ptr<UILabel> lblPlaceHolder() const { return lblPlaceHolder_.lock(); }
    const std::optional<UIFont>& currentFont() const { return currentFont_; }

    // ---- text
    // With link items, the text with every item image turned back into its text.
    std::string text() const;
    // No text shows the placeholder; a text leaves it as it was.
    void setText(const std::optional<std::string>& text);
    std::optional<NSAttributedString> attributedText() const;
    void setAttributedText(const std::optional<NSAttributedString>& text);
    std::string attributedNormalText() const { return textFromAttributedString(); }
    // The text drawn into the next item image.
    void setAttributedNormalText(const std::string& text) { attributedNormalText_ = text; }
    std::string textFromAttributedString() const;

    // ---- pass-through settings
    void setKeyboardType(UIKeyboardType type);
    CGPoint contentOffset() const;
    void setContentOffset(CGPoint offset);
    CGSize contentSize() const;
    void setContentSize(CGSize size);
    UIEdgeInsets contentInset() const;
    void setContentInset(UIEdgeInsets inset);
    void setScrollsToTop(bool scrollsToTop);
    // The inner view's background; the wrapper stays clear.
    void setBackgroundColor(std::optional<UIColor> color) override;
    void setCornerRadius(CGFloat radius);     // 0 changes nothing
    void setBorderWidth(CGFloat width);       // -1 or less changes nothing
    void setBorderColor(const std::optional<UIColor>& color);
    void setTextColor(const std::optional<UIColor>& color);
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    std::optional<bool> showsHorizontalScrollIndicator;
    std::optional<bool> showsVerticalScrollIndicator;
    void setShowsHorizontalScrollIndicator(bool shows);
    void setShowsVerticalScrollIndicator(bool shows);

    // ---- fonts and spacing
    double textFontSize() const { return textFontSize_; }
    void setTextFontSize(double size);
    double lineHeight() const { return lineHeight_; }
    void setLineHeight(double height);
    static NSAttributes attributesWithLineHeight(double lineHeight, const UIFont& font, const UIColor& txtColor);

    // ---- placeholder
    void setPlaceHolder(const std::optional<std::string>& placeHolder);
    void setPlaceholderColor(const std::optional<UIColor>& color);
    void setPlaceholderFontSize(double size);

    // ---- measures and focus
    long rowNumber() const;
    // How far the keyboard of a show or change notification reaches up from the screen's bottom.
    static double positionWithNotification(const NSNotification& notification);
    using UIView::becomeFirstResponder;
    void becomeFirstResponder(std::shared_ptr<void> object);
    std::shared_ptr<void> object;

    // ---- link items
    const std::optional<QJLinkLabelItems>& linkItem() const { return linkItem_; }
    // Adds the items not yet in the list and their images at the caret; nothing without a font.
    void setLinkItem(const QJLinkLabelItems& items);
    void setLinkItemColor(const std::optional<UIColor>& color) { linkItemColor_ = color; }
    // Forgets the item list (the images stay).
    void setResetLinkItem(bool) { linkItem_.reset(); }
    const std::map<std::string, std::shared_ptr<NSTextAttachment>>& itemsDict() const { return itemsDict_; }

    void layoutSubviews() override;

    // ---- inner view's delegate
    void textViewDidBeginEditing(UITextView& textView) override { textViewDidChange(textView); }
    void textViewDidChange(UITextView& textView) override;

private:
    void appendTextWithItems(const std::shared_ptr<QJLinkLabelItem>& item);
    void applyLineHeight();
    // The item texts whose images are still in the text.
    std::vector<std::string> itemTextsInText() const;

    std::weak_ptr<UITextView> txtView_;
    std::weak_ptr<UILabel> lblPlaceHolder_;
    std::optional<UIFont> currentFont_;
    bool editable_ = true;
    double textFontSize_ = 0;
    double lineHeight_ = 0;
    std::optional<UIColor> linkItemColor_;
    std::optional<QJLinkLabelItems> linkItem_;
    std::map<std::string, std::shared_ptr<NSTextAttachment>> itemsDict_;
    std::string attributedNormalText_;
};
