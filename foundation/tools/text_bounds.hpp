#pragma once
// Measuring a text as far as a screen shows it: the work is what the room holds, whatever the
// text's length (a reply may carry a text of any size). Rounded as Unit's measures are.
#include <string>

#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw {

// Unit::heightWithString for a text shown at most `atMost` points high: measured only one line
// past what fits, so a taller text answers more than `atMost` (not its whole height).
CGFloat heightWithinRoom(const std::string& text, const UIFont& font, CGFloat width, CGFloat atMost);
// The width of the text's first line shown within `atMost` points: at most that (0.5 for none).
CGFloat widthWithinRoom(const std::string& text, const UIFont& font, CGFloat atMost);

}  // namespace nw
