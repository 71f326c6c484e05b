#pragma once
// Small helpers the interaction channel's screens share: the screen's size, colours from 0-255
// parts, and a record's value as text.
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"

namespace nw::interaction {

inline CGFloat screenW() { return UIScreen::mainScreen()->bounds().size.width; }
inline CGFloat screenH() { return UIScreen::mainScreen()->bounds().size.height; }
inline UIColor rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }
// The round write button floating over the channel's lists, 63 points in from the right edge.
inline constexpr CGFloat kWriteSide = 53;

// The record's value under `key` as text: a string as it is, a number as written, nothing for a
// missing or null value.
inline std::string textIn(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    if (!value || value->is_null()) return {};
    return value->is_string() ? value->get<std::string>() : value->dump();
}

}  // namespace nw::interaction
