/*
 * Sorts the phone into one of three size classes by matching the current mode's pixels exactly,
 * portrait way round, afresh on every call.
 */
#include "foundation/screens/screen_class.hpp"

#include "platform/ui/screen.hpp"

namespace nw {

ScreenClass screenClass()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return ScreenClass::small;
    const CGSize size = mode->size;
    if ((size.width == 1125 && size.height == 2001) || (size.width == 1242 && size.height == 2208))
        return ScreenClass::large;
    if (size.width == 750 && size.height == 1334) return ScreenClass::medium;
    return ScreenClass::small;
}

}  // namespace nw
