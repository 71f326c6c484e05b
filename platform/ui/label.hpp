#pragma once
// Labels: the text and how it is set (font, colour, alignment, lines, line breaks). Sizing asks
// the installed text measurer; drawing is the drawing side's. Labels take no touches by default.
//
// With the real text engine measuring, a label lays its text out once and keeps it: sizeThatFits
// and drawing share the laid-out text until the text, its attributes, the font, the colours, the
// alignment, the line settings or the width change (labels showing a text another label showed
// lately at the same width and look share that one too).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/view.hpp"

namespace nw {
class TextFrame;
}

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

    // The text as drawn: the label's font, colour (highlighted or dimmed as set), alignment and line
    // breaks under the text's own attributes.
    NSAttributedString drawnText() const;
    // The drawn text laid out `width` wide (CGFLOAT_MAX: unbounded) by the real engine.
    std::shared_ptr<const nw::TextFrame> textFrame(CGFloat width) const;
    // The font a one-line label draws with in `width`: with `adjustsFontSizeToFitWidth`, a text
    // wider than `width` shrinks until it fits, but not below `minimumScaleFactor` of the font
    // (0: no limit); otherwise the label's font.
    UIFont fittedFont(CGFloat width) const;
    // What `drawLabel` draws: `textFrame(width)`, or the text laid out in `fittedFont(width)`.
    std::shared_ptr<const nw::TextFrame> drawnFrame(CGFloat width) const;

private:
    // What the laid-out text depends on besides the text itself.
    struct Look {
        UIFont font;
        UIColor color;
        NSTextAlignment alignment;
        NSLineBreakMode lineBreakMode;
        int numberOfLines;
        bool operator==(const Look&) const = default;
    };
    struct KeptFrame {
        std::shared_ptr<const nw::TextFrame> frame;
        std::uint64_t textVersion = 0;
        Look look;
        CGFloat width = 0;
    };
    Look look() const;
    bool measuresWithKeptFrames() const;

    std::string text_;
    std::optional<NSAttributedString> attributedText_;
    // Bumped whenever the text or the attributed text changes.
    std::uint64_t textVersion_ = 1;
    // The last two widths laid out (measuring and drawing often differ), the latest first.
    mutable std::array<KeptFrame, 2> kept_;
};
