#pragma once
// Styling one range of a label's text. Each call rebuilds the label's styled text from its plain
// text, so earlier styling is lost and only the call's range is styled on top of the label's own
// font and colour. Indexes and lengths count UTF-16 units.
#include <cstdint>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/label.hpp"

namespace UILabel_Attributed {

// Colours (start, count); the range is cut to the text, so a short text never fails.
void setColor(UILabel& label, const UIColor& color, std::int64_t start, std::int64_t end);
// These three leave the label unchanged unless 0 <= index < text length (index 0 on an empty
// text) and index + length <= text length.
void setColor_fromIndex(UILabel& label, const UIColor& color, std::int64_t index, std::int64_t length);
void setFont_fromIndex(UILabel& label, const UIFont& font, std::int64_t index, std::int64_t length);
void setStyle_fromIndex(UILabel& label, std::int32_t style, std::int64_t index, std::int64_t length);

}  // namespace UILabel_Attributed
