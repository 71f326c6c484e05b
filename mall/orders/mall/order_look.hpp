#pragma once
// Lengths and type sizes the order screens share: a length scaled by the screen's height (÷ 568)
// or width (÷ 320), only on screens taller than 480 points; larger type on the large phones.
#include "platform/graphics/geometry.hpp"

namespace nw::orders {

CGFloat byHeight(CGFloat length);
CGFloat byWidth(CGFloat length);
// `large` on the 1125 x 2001 and 1242 x 2208 modes, `other` everywhere else.
CGFloat largeOr(CGFloat large, CGFloat other);

}  // namespace nw::orders
