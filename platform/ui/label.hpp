#pragma once
// Labels: the text and how it is set (font, colour, alignment, lines, line breaks). Sizing asks
// the installed text measurer; drawing is the drawing side's. Labels take no touches by default.
#include <optional>
#include <string>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/view.hpp"

class UILabel : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    const std::string& text() const { return text_; }
    // Setting the text replaces any attributed text; setting the attributed text sets the text.
    virtual void setText(const std::string& text);
    const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
    virtual void setAttributedText(std::optional<NSAttributedString> text);

    UIFont font = UIFont::systemFontOfSize(17);
    UIColor textColor = UIColor::blackColor();
    std::optional<UIColor> highlightedTextColor;
    std::optional<UIColor> shadowColor;
    CGSize shadowOffset{0, -1};
    NSTextAlignment textAlignment = NSTextAlignmentLeft;
    int numberOfLines = 1;  // 0 = as many as needed
    NSLineBreakMode lineBreakMode = NSLineBreakByTruncatingTail;
    bool adjustsFontSizeToFitWidth = false;
    CGFloat minimumScaleFactor = 0;
    CGFloat preferredMaxLayoutWidth = 0;
    bool highlighted = false;
    bool enabled = true;

    // The measured text size within `size.width` (and the line limit), rounded up to whole points.
    CGSize sizeThatFits(CGSize size) const override;
    CGRect textRectForBounds(CGRect bounds, int numberOfLines) const;

private:
    std::string text_;
    std::optional<NSAttributedString> attributedText_;
};
