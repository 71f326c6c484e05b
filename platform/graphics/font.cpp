/*
 * Builds the font values the views hold and routes text measurement to one shared measurer. The
 * factories start from the defaults and adjust name, size and style flags; line heights and text
 * sizes then come from whichever TextMeasurer is installed at the time of the call.
 */
#include "platform/graphics/font.hpp"

#include "platform/graphics/text_layout.hpp"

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
    // The weight is read from the name alone, case-sensitively, and a medium face counts as bold.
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

std::shared_ptr<TextMeasurer>& installed()
{
    // Created on first use, so measuring works without a setup call.
    static std::shared_ptr<TextMeasurer> measurer = engineMeasurer();
    return measurer;
}

}  // namespace

void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer)
{
    // Null is swapped for the engine's measurer because textMeasurer() dereferences the pointer
    // unchecked. Don't hold a reference from textMeasurer() across this call, which may release
    // the old measurer.
    installed() = measurer ? std::move(measurer) : engineMeasurer();
}

const TextMeasurer& textMeasurer() { return *installed(); }

CGSize measureText(const std::string& text, const UIFont& font, CGFloat width, int maxLines, NSLineBreakMode mode)
{
    return textMeasurer().measure(text, font, width, maxLines, mode);
}

}  // namespace nw
