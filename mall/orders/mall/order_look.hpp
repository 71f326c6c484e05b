#pragma once
// Lengths and type sizes the order screens share: a length scaled by the screen's height (÷ 568)
// or width (÷ 320), only on screens taller than 480 points; larger type on the large phones.
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class MyCustomNavView;
class UIViewController;

namespace nw::orders {

CGFloat byHeight(CGFloat length);
CGFloat byWidth(CGFloat length);
// `large` on the 1125 x 2001 and 1242 x 2208 modes, `other` everywhere else.
CGFloat largeOr(CGFloat large, CGFloat other);
// By screen class: the large phones, the 750 x 1334 mode, all others.
CGFloat bySizeClass(CGFloat large, CGFloat medium, CGFloat small);

// A label in the system font of `size` and the "#RRGGBB" `colour`.
std::shared_ptr<UILabel> orderLabel(CGRect frame, CGFloat size, const char* colour);

// A queued cell of the table under the identifier, or a new one that `build(cell)` lays out.
template <class Cell, class Build>
std::shared_ptr<Cell> reusedCell(UITableView& tableView, const std::string& identifier, Build build)
{
    if (auto queued = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(identifier)))
        return queued;
    auto cell = UITableViewCell::withStyle<Cell>(UITableViewCellStyleDefault, identifier);
    build(cell);
    return cell;
}

// The order screens' 64-point bar across the screen, added to the screen's view; its back button
// pops the screen (held weakly).
inline constexpr CGFloat kOrderBarHeight = 64;
std::shared_ptr<MyCustomNavView> addOrderBar(const std::shared_ptr<UIViewController>& screen);

}  // namespace nw::orders
