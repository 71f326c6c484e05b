#include "platform/ui/label.hpp"

#include <cmath>

#include "platform/graphics/text_layout.hpp"

void UILabel::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    userInteractionEnabled = false;
    opaque = false;
}

void UILabel::setText(const std::string& text)
{
    text_ = text;
    attributedText_.reset();
    setNeedsDisplay();
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text)
{
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    setNeedsDisplay();
}

CGSize UILabel::sizeThatFits(CGSize size) const
{
    if (text_.empty()) return CGSizeZero;
    CGFloat width = size.width > 0 ? size.width : 1e9;
    if (numberOfLines == 1) width = 1e9;
    CGSize s;
    if (attributedText_) {
        // Styled text is measured with its own fonts and paragraph styles.
        nw::TextLayoutOptions o;
        o.width = width >= 1e8 ? CGFLOAT_MAX : width;
        o.maxLines = numberOfLines;
        o.lineBreakMode = lineBreakMode;
        o.font = font;
        s = nw::layoutText(*attributedText_, o).size;
    } else {
        s = nw::measureText(text_, font, width, numberOfLines, lineBreakMode);
    }
    return {std::ceil(s.width), std::ceil(s.height)};
}

CGRect UILabel::textRectForBounds(CGRect bounds, int lines) const
{
    CGSize s = nw::measureText(text_, font, bounds.size.width, lines, lineBreakMode);
    return {bounds.origin, {std::min(s.width, bounds.size.width), std::min(s.height, bounds.size.height)}};
}
