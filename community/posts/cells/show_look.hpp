#pragma once
// The show screens' measures: W and H are the main screen's size in points; the scaled forms
// apply only on screens taller than 480 points.
#include "platform/graphics/font.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace nw::posts {

inline CGFloat screenW() { return UIScreen::mainScreen()->bounds().size.width; }
inline CGFloat screenH() { return UIScreen::mainScreen()->bounds().size.height; }
// x × W / 320, on screens taller than 480.
inline CGFloat scaledW(CGFloat x) { return screenH() > 480 ? x * screenW() / 320 : x; }
// x × H / 568, on screens taller than 480.
inline CGFloat scaledH(CGFloat x) { return screenH() > 480 ? x * screenH() / 568 : x; }
// `large` points on the large phones, else `normal`.
inline UIFont showFont(CGFloat large, CGFloat normal)
{
    return UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? large : normal);
}

}  // namespace nw::posts
