#pragma once
// Text views with a grey hint that shows while they are empty: CustomTextView (a subclass whose
// hint follows every change, typed or set in code) and the UITextView_PlaceHolder group, which
// lays a second, non-interactive text view over any text view and shows it until editing begins
// and again when editing ends with no text.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.hpp"
#include "platform/ui/text_view.hpp"

class CustomTextView : public UITextView {
public:
    ~CustomTextView() override;
    void initWithFrame(CGRect frame) override;

    const std::string& placehoder() const { return placehoder_; }
    void setPlacehoder(const std::string& placehoder);
    const UIColor& placehoderColor() const { return placehoderColor_; }
    void setPlacehoderColor(const UIColor& color);
    std::shared_ptr<UILabel> placehoderLabel() const { return placehoderLabel_.lock(); }

    // Shows the hint exactly while there is no text.
    void textDidChange();
    void setText(const std::string& text) override;
    void setAttributedText(std::optional<NSAttributedString> text) override;
    void setFont(const UIFont& font) override;
    void layoutSubviews() override;

protected:
    // Clear background, the hint label, light grey hint, system font 14, and the change observer.
    void setUpPlaceholder();

private:
    std::string placehoder_;
    UIColor placehoderColor_ = UIColor::lightGrayColor();
    std::weak_ptr<UILabel> placehoderLabel_;
    bool observing_ = false;
};

namespace UITextView_PlaceHolder {

// Adds the overlay with that text once; a second call keeps the first overlay. The overlay takes
// the text view's delegate callbacks for the beginning and end of editing (a delegate set later
// replaces them).
void addPlaceHolder(UITextView& textView, const std::string& placeHolder);
std::shared_ptr<UITextView> placeHolderTextView(const UITextView& textView);

}  // namespace UITextView_PlaceHolder
