#pragma once
// The bar over a keyboard: a flexible space and "完成" at the right, which runs `done` (the
// screen's own step that ends the typing).
#include <functional>
#include <memory>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/bars.hpp"

namespace nw {

std::shared_ptr<UIToolbar> doneToolbar(CGRect frame, UIBarButtonItemStyle style, UIBarButtonItem::Action done);

}  // namespace nw
