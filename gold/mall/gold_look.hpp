#pragma once
// The list every gold screen puts under its 64-point bar: a plain table to the screen's bottom,
// without separators, on the given colour, fed and told by the screen.
#include <memory>

#include "platform/graphics/color.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::gold {

constexpr CGFloat kGoldBarHeight = 64;

// A label in the system font of `size` and the "#RRGGBB" `colour`.
std::shared_ptr<UILabel> goldLabel(CGRect frame, CGFloat size, const char* colour);

std::shared_ptr<UITableView> tableBelowBar(const std::shared_ptr<UIView>& parent, const UIColor& colour,
                                           const std::shared_ptr<UITableViewDataSource>& dataSource,
                                           const std::shared_ptr<UITableViewDelegate>& delegate);

}  // namespace nw::gold
