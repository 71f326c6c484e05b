#include "mall/orders/mall/order_look.hpp"

#include "foundation/screens/screen_class.hpp"
#include "platform/ui/screen.hpp"

namespace nw::orders {

namespace {

constexpr CGFloat kSmallScreenHeight = 480, kBaseHeight = 568, kBaseWidth = 320;

}  // namespace

CGFloat byHeight(CGFloat length)
{
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    return height > kSmallScreenHeight ? length * height / kBaseHeight : length;
}

CGFloat byWidth(CGFloat length)
{
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    return bounds.size.height > kSmallScreenHeight ? length * bounds.size.width / kBaseWidth : length;
}

CGFloat largeOr(CGFloat large, CGFloat other) { return nw::screenClass() == nw::ScreenClass::large ? large : other; }

CGFloat bySizeClass(CGFloat large, CGFloat medium, CGFloat small)
{
    switch (nw::screenClass()) {
    case nw::ScreenClass::large: return large;
    case nw::ScreenClass::medium: return medium;
    default: return small;
    }
}

}  // namespace nw::orders
