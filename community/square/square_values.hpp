#pragma once
// Small readers the square's older pages share: a record's value as text, and the screen's
// measures.
#include <string>

#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/screen.hpp"

namespace nw::square {

// The "%@" text of a record's value; empty for a missing or null one.
inline std::string recordText(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    return value && !value->is_null() ? description(value) : std::string();
}

inline CGFloat screenW() { return UIScreen::mainScreen()->bounds().size.width; }
inline CGFloat screenH() { return UIScreen::mainScreen()->bounds().size.height; }
// Height-scaled and width-scaled v: v × H / 568 and v × W / 320 on screens taller than 480
// points, else v.
inline CGFloat heightScaled(CGFloat v) { return screenH() > 480 ? v * screenH() / 568 : v; }
inline CGFloat widthScaled(CGFloat v) { return screenH() > 480 ? v * screenW() / 320 : v; }

}  // namespace nw::square
