#pragma once
// The round icon of a column in the square pages' column strips.
#include <functional>
#include <memory>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/image_view.hpp"

namespace nw::square {

// The column's icon at `frame`, rounded by `radius` and tagged `tag`: the column's
// "mobilecolumnimage" ("default_icon" while it loads, and always in no-picture mode); a tap runs
// `onTap`.
std::shared_ptr<UIImageView> columnIcon(const Json& column, CGRect frame, CGFloat radius, long tag, bool noPictures,
                                        std::function<void()> onTap);

}  // namespace nw::square
