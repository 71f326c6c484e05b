#pragma once
// The phone classes the kit's views choose their font sizes by: a phone is large when the main
// screen's current display mode is 1125 x 2001 or 1242 x 2208 pixels (a screen that reports no mode
// is not large).
#include "platform/ui/screen.hpp"

namespace nw {

// The main screen's current display mode is `width` x `height` pixels (never, without a mode).
inline bool isScreenMode(CGFloat width, CGFloat height)
{
    auto mode = UIScreen::mainScreen()->currentMode();
    return mode && mode->size.width == width && mode->size.height == height;
}

inline bool isLargePhoneScreen()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    return mode && ((mode->size.width == 1125 && mode->size.height == 2001) ||
                    (mode->size.width == 1242 && mode->size.height == 2208));
}

}  // namespace nw
