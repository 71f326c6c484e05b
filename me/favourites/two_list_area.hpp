#pragma once
// The paging area of the screens that show two server lists side by side (favourites, messages):
// a scroll view under the 64-point bar, two screen widths wide, paging and without bounce, whose
// delegate is the screen; in it two plain tables without separators, tagged `firstTag` and
// `firstTag` + 1, with the screen as their data source and delegate, each with a pull-down header
// and a pull-up footer that run `loadNew` and `loadMore`.
#include <array>
#include <functional>
#include <memory>

#include "platform/graphics/color.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::me {

struct TwoListLook {
    std::array<CGRect, 2> tableFrames;
    UIColor tableBackground = UIColor::clearColor();
    long firstTag = 1000;
};

std::shared_ptr<UIScrollView> makeTwoListArea(const std::shared_ptr<UIViewController>& screen, const TwoListLook& look,
                                              std::function<void()> loadNew, std::function<void()> loadMore);
// The table of that list (0 or 1); null when the area has none.
std::shared_ptr<UITableView> listTable(const UIScrollView& area, long firstTag, long index);
// The list a swipe of the area settled on: any offset past the first page means the second.
long settledList(const UIScrollView& area);
// Ends the table's pull-down and pull-up, whatever the reply was.
void endPulls(UITableView& table);

}  // namespace nw::me
