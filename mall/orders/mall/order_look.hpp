#pragma once
// Lengths and type sizes the order screens share: a length scaled by the screen's height (÷ 568)
// or width (÷ 320), only on screens taller than 480 points; larger type on the large phones.
#include <memory>

#include "platform/graphics/geometry.hpp"

class MyCustomNavView;
class UIViewController;

namespace nw::orders {

CGFloat byHeight(CGFloat length);
CGFloat byWidth(CGFloat length);
// `large` on the 1125 x 2001 and 1242 x 2208 modes, `other` everywhere else.
CGFloat largeOr(CGFloat large, CGFloat other);

// The order screens' 64-point bar across the screen, added to the screen's view; its back button
// pops the screen (held weakly).
inline constexpr CGFloat kOrderBarHeight = 64;
std::shared_ptr<MyCustomNavView> addOrderBar(const std::shared_ptr<UIViewController>& screen);

}  // namespace nw::orders
