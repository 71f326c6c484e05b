#pragma once
// The merchant directory's filter bar and the panel it opens: three controls ("区域" 1314,
// "智能排序" 1315, "附近" 1316) over a dim layer that holds five menus: the areas (left, 120
// points) beside their business circles, the sort orders, a one-row menu ("人气最高") and the
// distances. The directory keeps the bar hidden at height 0, so no reader opens the menus; the
// panel still works as the bar would drive it.
//
// "区域" asks "get.area.list" ({"area": 182}) off the main thread and applies the reply on it: the
// first area is chosen and its circles listed; a reply with no areas shows "没有数据". A business
// circle, a sort order, the one-row menu or a distance changes the filters and asks the directory
// for its first page again (`onChoice`); an area only lists its circles.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class UIImageView;
class UILabel;

namespace nw::merchants {

// What the merchant call carries of the filters, with the row the circle and distance menus paint.
struct DirectoryFilters {
    std::string areaId, circleId, searchKey, orderType = "0", searchLimit = "0";
    long selectedRow = -1;
};

class DirectoryFilterPanel : public UITableViewDataSource,
                             public UITableViewDelegate,
                             public std::enable_shared_from_this<DirectoryFilterPanel> {
public:
    static constexpr long kAreaTag = 1314, kSortTag = 1315, kDistanceTag = 1316;

    // Adds the bar at `top` of `parent` (hidden, height 0) and the hidden panel under it.
    static std::shared_ptr<DirectoryFilterPanel> install(UIView& parent, CGFloat top,
                                                         std::shared_ptr<DirectoryFilters> filters);

    std::shared_ptr<DirectoryFilters> filters;
    // A choice that asks for the merchants again.
    std::function<void()> onChoice;

    std::shared_ptr<UIView> bar, blackView;
    std::shared_ptr<UITableView> areaTable, circleTable, sortTable, oneRowTable, distanceTable;
    std::vector<std::shared_ptr<UILabel>> titles;
    std::vector<std::shared_ptr<UIImageView>> arrows;
    std::vector<Json> areas, circles;

    // A bar control tapped.
    void selectType(long tag);
    // Applies an area-list reply to the area menu.
    void loadArea(const Json& reply);
    // Closes the panel.
    void hiddenBlackView();

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 40; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void makeBar(UIView& parent, CGFloat top);
    void makePanel(UIView& parent);
    std::shared_ptr<UITableView> makeMenu(CGRect frame, bool grey);
    void fetchAreas();
    void close(std::initializer_list<std::shared_ptr<UIView>> views);
    void chosen();
};

}  // namespace nw::merchants
