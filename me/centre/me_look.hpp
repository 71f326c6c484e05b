#pragma once
// Sizes of the member centre and the favourites, drawn for a 375 x 667 screen: on screens at least
// 736 points high, widths and squares scale by the screen width / 375 and heights by the screen
// height / 667; shorter screens take them as they are.
#include "platform/ui/screen.hpp"

namespace nw::me {

inline bool tallScreen() { return UIScreen::mainScreen()->bounds().size.height >= 736; }
inline CGFloat scaledW(CGFloat size)
{
    return tallScreen() ? size * UIScreen::mainScreen()->bounds().size.width / 375 : size;
}
inline CGFloat scaledH(CGFloat size)
{
    return tallScreen() ? size * UIScreen::mainScreen()->bounds().size.height / 667 : size;
}

}  // namespace nw::me
