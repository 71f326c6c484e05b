#pragma once
// The round "write" button that floats over a list's lower right corner and opens the writing
// page of the screen that adds it.
#include <memory>

#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/screen.hpp"

namespace nw {

// `side` points square, its left edge 63 points in from the screen's right edge and its top
// `fromBottom` points above the screen's foot; "wx_write", and "wx_write_h" while pressed. The
// caller wires it and adds it.
inline std::shared_ptr<UIButton> makeWriteButton(CGFloat side, CGFloat fromBottom)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(screen.width - 63, screen.height - fromBottom, side, side));
    button->setBackgroundImage(UIImage::imageNamed("wx_write"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("wx_write_h"), UIControlStateHighlighted);
    return button;
}

}  // namespace nw
