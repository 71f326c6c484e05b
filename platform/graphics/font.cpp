#include "platform/graphics/font.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

UIFont UIFont::systemFontOfSize(CGFloat size)
{
    UIFont f;
    f.size_ = size;
    return f;
}

UIFont UIFont::boldSystemFontOfSize(CGFloat size)
{
    UIFont f = systemFontOfSize(size);
    f.name_ = ".SystemFont-Bold";
    f.bold_ = true;
    return f;
}

UIFont UIFont::italicSystemFontOfSize(CGFloat size)
{
    UIFont f = systemFontOfSize(size);
    f.name_ = ".SystemFont-Italic";
    f.italic_ = true;
    return f;
}

UIFont UIFont::fontWithName(const std::string& name, CGFloat size)
{
    UIFont f = systemFontOfSize(size);
    f.name_ = name;
    f.bold_ = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos;
    return f;
}

UIFont UIFont::fontWithSize(CGFloat size) const
{
    UIFont f = *this;
    f.size_ = size;
    return f;
}

CGFloat UIFont::lineHeight() const { return nw::textMeasurer().lineHeight(*this); }

namespace nw {
namespace {

// Walks UTF-8 code points: ASCII advances half the size, anything else the full size.
class EstimateMeasurer final : public TextMeasurer {
public:
    CGSize measure(const std::string& text, const UIFont& font, CGFloat width, int maxLines,
                   NSLineBreakMode) const override
    {
        const CGFloat size = font.pointSize();
        CGFloat lineWidth = 0, widest = 0;
        int lines = text.empty() ? 0 : 1;
        for (std::size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            i += len;
            if (c == '\n') {
                widest = std::max(widest, lineWidth);
                lineWidth = 0;
                ++lines;
                continue;
            }
            CGFloat advance = c < 0x80 ? size / 2 : size;
            if (lineWidth > 0 && lineWidth + advance > width && maxLines != 1) {
                widest = std::max(widest, lineWidth);
                lineWidth = 0;
                ++lines;
            }
            lineWidth += advance;
        }
        widest = std::max(widest, lineWidth);
        if (maxLines > 0) lines = std::min(lines, maxLines);
        return {std::min(widest, width), lines * lineHeight(font)};
    }

    CGFloat lineHeight(const UIFont& font) const override { return std::ceil(font.pointSize() * 1.2); }
};

std::shared_ptr<TextMeasurer>& installed()
{
    static std::shared_ptr<TextMeasurer> measurer = std::make_shared<EstimateMeasurer>();
    return measurer;
}

}  // namespace

void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer)
{
    installed() = measurer ? std::move(measurer) : std::make_shared<EstimateMeasurer>();
}

const TextMeasurer& textMeasurer() { return *installed(); }

CGSize measureText(const std::string& text, const UIFont& font, CGFloat width, int maxLines, NSLineBreakMode mode)
{
    return textMeasurer().measure(text, font, width, maxLines, mode);
}

}  // namespace nw
