/*
 * Each setter copies the label's plain text into a fresh mutable string, adds one attribute over
 * one range and hands the string back to the label. The two kinds differ in how they treat a range
 * that does not fit: setColor clamps it, while the _fromIndex setters share styleRange, which
 * returns before touching the label when checkedRange refuses.
 */
#include "ui-kit/text/label_attributed.hpp"

#include <algorithm>
#include <optional>

namespace UILabel_Attributed {

namespace {

std::optional<NSRange> checkedRange(std::int64_t length, std::int64_t index, std::int64_t count)
{
    // Negative numbers go first, as the casts below would turn them into huge unsigned ones.
    if (index < 0 || count < 0) return std::nullopt;
    // With length 5, index 4 and count 1 pass, but index 5 is refused even with count 0. An empty
    // text takes only index 0 with count 0.
    bool indexInside = index <= length - 1 || (length == 0 && index == 0);
    if (!indexInside || index + count > length) return std::nullopt;
    return NSMakeRange(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

void styleRange(UILabel& label, const std::string& name, const NSAttributeValue& value, std::int64_t index,
                std::int64_t length)
{
    NSMutableAttributedString styled(label.text());
    auto range = checkedRange(static_cast<std::int64_t>(styled.length()), index, length);
    if (!range) return;
    styled.addAttribute(name, value, *range);
    label.setAttributedText(styled);
}

}  // namespace

void setColor(UILabel& label, const UIColor& color, std::int64_t start, std::int64_t end)
{
    NSMutableAttributedString styled(label.text());
    auto length = static_cast<std::int64_t>(styled.length());
    std::int64_t from = std::clamp<std::int64_t>(start, 0, length);
    // The last argument is a count, so it is limited to what follows the start: length 10 with 8
    // and 5 colours 2 units from 8.
    std::int64_t count = std::clamp<std::int64_t>(end, 0, length - from);
    styled.addAttribute(NSForegroundColorAttributeName, color,
                        NSMakeRange(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
    label.setAttributedText(styled);
}

void setColor_fromIndex(UILabel& label, const UIColor& color, std::int64_t index, std::int64_t length)
{
    styleRange(label, kCTForegroundColorAttributeName, color, index, length);
}

void setFont_fromIndex(UILabel& label, const UIFont& font, std::int64_t index, std::int64_t length)
{
    styleRange(label, kCTFontAttributeName, UIFont::fontWithName(font.fontName(), font.pointSize()), index, length);
}

void setStyle_fromIndex(UILabel& label, std::int32_t style, std::int64_t index, std::int64_t length)
{
    styleRange(label, kCTUnderlineStyleAttributeName, static_cast<long>(style), index, length);
}

}  // namespace UILabel_Attributed
