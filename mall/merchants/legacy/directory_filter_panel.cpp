/*
 * Builds a three-part filter bar with its drop-down menus and turns taps into values of a filter
 * record shared with the host. `install` makes the bar first and the layer second, since the
 * layer's place is read from the bar's frame. A tap on a bar control goes to `selectType`, which
 * shows one group of menus and hides the others. The tables draw their rows from fixed lists or
 * from areas fetched in the background. A row tap ends in `didSelectRowAtIndexPath`, which writes
 * the filters and, except for an area, calls `onChoice`.
 */
#include "mall/merchants/legacy/directory_filter_panel.hpp"

#include <cstdio>
#include <iterator>

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

namespace nw::merchants {

namespace {

constexpr CGFloat kFilterBarHeight = 36, kFilterMenuRow = 40, kFilterAreaWidth = 120, kFilterBandHeight = 180;
constexpr long kFilterTitleTag = 121, kFilterArrowTag = 1000;
constexpr int kFilterAreaRequest = 182;
constexpr const char* kFilterNoAreas = "没有数据";
constexpr const char* kFilterOneRow = "人气最高";
constexpr const char* kFilterArrowDown = "arrow_down@2x";
constexpr const char* kFilterArrowUp = "arrow_up@2x";
const char* const kFilterTitles[] = {"区域", "智能排序", "附近"};
// The position of a row is its value: `didSelectRowAtIndexPath` stores the index as `orderType`,
// so "评价最高" gives "2". Moving or inserting a row changes what is asked for, and "人气最高" has to stay
// at 4, the value the one-row menu writes.
const char* const kFilterSortRows[] = {"默认排序", "离我最近", "评价最高", "最新发布",
                                       "人气最高", "价格最低", "价格最高"};
// Here too the position counts, not the text: "1000米" is row 2 and gives a `searchLimit` of "2",
// not a length in metres.
const char* const kFilterDistanceRows[] = {"附近(智能范围)", "500米", "1000米", "2000米", "5000米"};

std::string filterRowText(long row)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and a closing zero, so
    // 24 bytes hold every `long` uncut.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", row);
    return text;
}

std::shared_ptr<UIView> filterLine(CGRect frame)
{
    auto line = UIView::make(frame);
    line->setBackgroundColor(merchantColour(kMerchantLine));
    return line;
}

}  // namespace

std::shared_ptr<DirectoryFilterPanel> DirectoryFilterPanel::install(UIView& parent, CGFloat top,
                                                                    std::shared_ptr<DirectoryFilters> filters)
{
    // Both builders call `shared_from_this`, which needs an owning `shared_ptr`. The panel is
    // therefore created first and built afterwards; a constructor could not do this work.
    auto panel = std::make_shared<DirectoryFilterPanel>();
    panel->filters = std::move(filters);
    panel->makeBar(parent, top);
    panel->makePanel(parent);
    return panel;
}

void DirectoryFilterPanel::makeBar(UIView& parent, CGFloat top)
{
    const CGFloat width = merchantScreenWidth(), third = width / 3;
    bar = UIView::make(CGRectMake(0, top, width, kFilterBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    // The controls hold the panel weakly, so the views' actions do not keep it alive in a cycle
    // with the views it owns.
    std::weak_ptr<DirectoryFilterPanel> weak = shared_from_this();
    for (long i = 0; i < 3; ++i) {
        auto control = UIView::make<UIControl>(CGRectMake(third * i, 0, third, kFilterBarHeight));
        control->tag = kAreaTag + i;
        // The tag's value is bound at this moment, so it has to be set on the control before this
        // call.
        control->addTarget(nullptr, "selectType:", nw::weakCall(weak, &DirectoryFilterPanel::selectType, control->tag),
                           UIControlEventTouchUpInside);
        auto title = UIView::make<UILabel>(CGRectMake(0, 0, third - 14, kFilterBarHeight));
        title->setText(kFilterTitles[i]);
        title->font = UIFont::systemFontOfSize(14);
        title->textColor = UIColor::blackColor();
        title->textAlignment = NSTextAlignmentCenter;
        title->tag = kFilterTitleTag + i;
        control->addSubview(title);
        auto arrow = UIView::make<UIImageView>(CGRectMake(third - 24, (kFilterBarHeight - 6) / 2, 12, 6));
        arrow->setImage(UIImage::imageNamed("arrow_down"));
        arrow->tag = kFilterArrowTag + i;
        control->addSubview(arrow);
        // A divider on the left edge of the second and third controls, 8 points short at both
        // ends, so 20 points high.
        if (i > 0) control->addSubview(filterLine(CGRectMake(0, 8, 1, kFilterBarHeight - 16)));
        titles.push_back(title);
        arrows.push_back(arrow);
        bar->addSubview(control);
    }
    bar->addSubview(filterLine(CGRectMake(0, kFilterBarHeight - 1, width, 1)));
    // The directory lists from right under its navigation bar: the bar stays out of sight.
    CGRect frame = bar->frame();
    // `makePanel` reads this frame: at height 0 the layer starts at the bar's own top. Giving the
    // bar its 36 points back would move the layer down, and shorten it, by as much.
    frame.size.height = 0;
    bar->setFrame(frame);
    bar->setHidden(true);
    parent.addSubview(bar);
}

void DirectoryFilterPanel::makePanel(UIView& parent)
{
    const CGFloat width = merchantScreenWidth();
    const CGFloat top = bar->frame().origin.y + bar->frame().size.height;
    // The layer reaches the bottom of the screen and the menus stop 180 points above that. With a
    // 568-point screen and a top of 64, the layer is 504 points high and each menu 324.
    const CGFloat height = merchantScreenHeight() - top, menuHeight = height - kFilterBandHeight;
    blackView = UIView::make(CGRectMake(0, top, width, height));
    blackView->setBackgroundColor(UIColor::blackColor());
    blackView->setAlpha(0.8);
    blackView->setHidden(true);
    // Areas and circles share the width side by side, while the other three menus take all of it
    // from the same corner. The groups would cover each other, so `selectType` hides the rest
    // whenever it shows one.
    areaTable = makeMenu(CGRectMake(0, 0, kFilterAreaWidth, menuHeight), false);
    circleTable = makeMenu(CGRectMake(kFilterAreaWidth, 0, width - kFilterAreaWidth, menuHeight), true);
    sortTable = makeMenu(CGRectMake(0, 0, width, menuHeight), true);
    oneRowTable = makeMenu(CGRectMake(0, 0, width, menuHeight), true);
    distanceTable = makeMenu(CGRectMake(0, 0, width, menuHeight), true);
    // The band under the menus closes the panel.
    auto band = UIView::make(CGRectMake(0, menuHeight, width, kFilterBandHeight));
    band->setBackgroundColor(UIColor::clearColor());
    band->userInteractionEnabled = true;
    std::weak_ptr<DirectoryFilterPanel> weak = shared_from_this();
    band->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &DirectoryFilterPanel::hiddenBlackView)));
    blackView->addSubview(band);
    parent.addSubview(blackView);
}

// Needs `blackView` in place, as the table becomes its subview. The panel serves every menu as
// data source and delegate, so the row methods tell the tables apart by comparing addresses.
std::shared_ptr<UITableView> DirectoryFilterPanel::makeMenu(CGRect frame, bool grey)
{
    auto table = UITableView::withStyle(frame, UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    if (grey) table->setBackgroundColor(merchantColour(kMerchantPageGrey));
    table->setDataSource(shared_from_this());
    table->setDelegate(shared_from_this());
    table->setHidden(true);
    blackView->addSubview(table);
    return table;
}

// ---- the bar's steps

void DirectoryFilterPanel::selectType(long tag)
{
    // The last branch below takes whatever is neither area nor sort; without this check a foreign
    // tag would open the distance menu.
    if (tag < kAreaTag || tag > kDistanceTag) return;
    blackView->setHidden(false);
    // Views added to the parent after the panel would otherwise lie over the menus.
    if (auto parent = blackView->superview()) parent->bringSubviewToFront(blackView);
    for (long i = 0; i < 3; ++i)
        arrows[i]->setImage(UIImage::imageNamed(kAreaTag + i == tag ? kFilterArrowUp : kFilterArrowDown));
    if (tag == kAreaTag) {
        // The reply comes later, so the menus open at once with the rows of the last reply, or
        // empty the first time, until `loadArea` fills them.
        fetchAreas();
        // The table's own hidden state is the toggle: one tap opens the menu, the next on the same
        // control closes it together with the layer. The circle table is shown and hidden along
        // with the area table, so testing one is enough.
        if (areaTable->hidden()) {
            areaTable->setHidden(false);
            circleTable->setHidden(false);
            close({sortTable, oneRowTable, distanceTable});
        } else {
            close({areaTable, circleTable, blackView});
        }
    } else if (tag == kSortTag) {
        // Coming from the areas, only their two tables go; the layer, shown above, stays up for
        // the sort menu.
        close({areaTable, circleTable});
        if (sortTable->hidden()) {
            sortTable->setHidden(false);
            close({oneRowTable, distanceTable});
        } else {
            close({sortTable, blackView});
        }
    } else {
        close({areaTable, circleTable, sortTable, oneRowTable});
        if (distanceTable->hidden())
            distanceTable->setHidden(false);
        else
            close({distanceTable, blackView});
    }
}

void DirectoryFilterPanel::fetchAreas()
{
    std::weak_ptr<DirectoryFilterPanel> weak = shared_from_this();
    // The background step captures nothing, so it touches no state of the panel. The reply goes
    // through a weak pointer, and a request under way does not keep the panel alive.
    nw::callInBackground(
        [] {
            return TQHTTPRequset::getAreaList({{"area", kFilterAreaRequest}});
        },
        nw::weakForward(weak, &DirectoryFilterPanel::loadArea));
}

void DirectoryFilterPanel::loadArea(const Json& reply)
{
    const Json data = valueOf(reply, "data");
    // A reply without a "data" array is dropped, and the earlier areas, circles and filters stay
    // as they were.
    if (!data.is_array()) return;
    areas = data.get<std::vector<Json>>();
    if (areas.empty()) {
        TQTool::showAlert(kFilterNoAreas);
        return;
    }
    areaTable->reloadData();
    // Has to follow the reload, which clears a table's selection. Selecting a row from code does
    // not call `didSelectRowAtIndexPath`, so the title, the area id and the circles are set by
    // hand below.
    areaTable->selectRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), false, UITableViewScrollPositionNone);
    titles[0]->setText(textOf(areas[0], "name"));
    filters->areaId = textOf(areas[0], "areaid");
    const Json first = valueOf(areas[0], "data");
    // An area without a "data" array gets an empty circle list, so the circles of the area before
    // it do not linger.
    circles = first.is_array() ? first.get<std::vector<Json>>() : std::vector<Json>{};
    circleTable->reloadData();
}

void DirectoryFilterPanel::hiddenBlackView()
{
    // Closing this way leaves the filters as they are and does not call `onChoice`.
    close({blackView, areaTable, circleTable, sortTable, oneRowTable, distanceTable});
}

void DirectoryFilterPanel::close(std::initializer_list<std::shared_ptr<UIView>> views)
{
    for (const auto& view : views) view->setHidden(true);
}

void DirectoryFilterPanel::chosen()
{
    // The host may leave `onChoice` unset, and calling an empty `std::function` throws.
    if (onChoice) onChoice();
}

// ---- UITableViewDataSource / UITableViewDelegate

long DirectoryFilterPanel::numberOfRowsInSection(UITableView& tableView, long)
{
    if (&tableView == areaTable.get()) return static_cast<long>(areas.size());
    if (&tableView == circleTable.get()) return static_cast<long>(circles.size());
    if (&tableView == sortTable.get()) return static_cast<long>(std::size(kFilterSortRows));
    if (&tableView == oneRowTable.get()) return 1;
    return static_cast<long>(std::size(kFilterDistanceRows));
}

std::shared_ptr<UITableViewCell> DirectoryFilterPanel::cellForRowAtIndexPath(UITableView& tableView,
                                                                             const NSIndexPath& indexPath)
{
    const long row = indexPath.row;
    // A new cell is made for each call instead of a reused one, so the line and the selected
    // background added below cannot pile up on it.
    auto cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "menu");
    auto label = cell->textLabel();
    label->font = UIFont::systemFontOfSize(14);
    label->textColor = UIColor::blackColor();
    label->textAlignment = NSTextAlignmentCenter;
    const bool oneRow = &tableView == oneRowTable.get();
    const CGFloat width = tableView.frame().size.width;
    cell->contentView()->addSubview(filterLine(CGRectMake(0, oneRow ? 43 : kFilterMenuRow - 1, width, 1)));
    if (&tableView == areaTable.get()) {
        label->textAlignment = NSTextAlignmentLeft;
        label->setText(textOf(areas[row], "name"));
        auto selected = UIView::make(CGRectMake(0, 0, width, kFilterMenuRow));
        selected->setBackgroundColor(UIColor::redColor());
        // The chosen area is marked by the table's own selection, unlike the circles, whose chosen
        // row is painted through its text colour.
        cell->setSelectedBackgroundView(selected);
    } else if (&tableView == circleTable.get()) {
        label->textAlignment = NSTextAlignmentLeft;
        cell->setBackgroundColor(UIColor::clearColor());
        label->setText(textOf(circles[row], "name"));
        // The starting value of `selectedRow`, -1, equals no row, so nothing is red before a
        // choice.
        if (row == filters->selectedRow) label->textColor = merchantColour(kMerchantRed);
    } else if (&tableView == sortTable.get()) {
        label->setText(kFilterSortRows[row]);
    } else if (oneRow) {
        label->setText(kFilterOneRow);
    } else {
        label->setText(kFilterDistanceRows[row]);
        if (row == filters->selectedRow) label->textColor = merchantColour(kMerchantRed);
    }
    return cell;
}

void DirectoryFilterPanel::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const long row = indexPath.row;
    // The rows below index the vectors and fixed lists directly, so a row outside the tapped
    // table's current count stops here.
    if (row < 0 || row >= numberOfRowsInSection(tableView, 0)) return;
    if (&tableView == areaTable.get()) {
        filters->areaId = textOf(areas[row], "areaid");
        titles[0]->setText(textOf(areas[row], "name"));
        const Json inner = valueOf(areas[row], "data");
        circles = inner.is_array() ? inner.get<std::vector<Json>>() : std::vector<Json>{};
        circleTable->reloadData();
        // Leaves before `chosen`: an area only swaps the circle list, and the menus stay open for
        // picking a circle.
        return;
    }
    if (&tableView == circleTable.get()) {
        if (!areaTable->hidden()) close({areaTable, circleTable, blackView});
        const Json scid = valueOf(circles[row], "scid");
        // A string "scid" wins; when it is absent or of another type, the circle's "id" is used.
        filters->circleId = scid.is_string() ? scid.get<std::string>() : textOf(circles[row], "id");
        filters->selectedRow = row;
        circleTable->reloadData();
    } else if (&tableView == sortTable.get()) {
        filters->orderType = filterRowText(row);
        // "离我最近" also narrows the search.
        if (row == 1) filters->searchLimit = filterRowText(5);
        titles[1]->setText(kFilterSortRows[row]);
        close({sortTable, blackView});
    } else if (&tableView == oneRowTable.get()) {
        filters->orderType = filterRowText(4);
        close({oneRowTable});
    } else {
        filters->searchLimit = filterRowText(row);
        close({distanceTable, blackView});
    }
    // Comes after the filters are written, so that `onChoice` already sees the new values.
    chosen();
}

}  // namespace nw::merchants
