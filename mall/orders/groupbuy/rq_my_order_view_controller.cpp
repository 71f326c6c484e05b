/*
 * Draws a short menu table whose rows lead to other screens, which are looked up by class name in
 * the screen registry. The row number links everything: it picks the title, the picture and the
 * target in kLists, so these arrays must keep the same order and length. The cell builder and the
 * table delegate take their height from one helper, which keeps the cell's layout and the row in
 * step.
 */
#include "mall/orders/groupbuy/rq_my_order_view_controller.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/graphics/image.hpp"

using nw::mall::hex;
using nw::mall::screenW;

namespace {

constexpr CGFloat kEntryRowHeight = 50;
constexpr std::array<const char*, 2> kLists = {"WMMyOrderViewController", "RQOrderListView"};

// Screens up to 480 points high keep 50; taller ones scale from 568, so a 667-point screen gets
// 667 / 568 * 50, about 58.7.
CGFloat entryRowHeight()
{
    return nw::mall::screenH() > 480 ? nw::mall::screenH() / 568 * kEntryRowHeight : kEntryRowHeight;
}

}  // namespace

std::shared_ptr<RQMyOrderCell> RQMyOrderCell::cellWithTableView(UITableView& tableView)
{
    // The callback only builds the fixed layout; the title and picture depend on the row and are
    // set by cellForRowAtIndexPath.
    return nw::orders::reusedCell<RQMyOrderCell>(
        tableView, kReuseIdentifier, [](const std::shared_ptr<RQMyOrderCell>& cell) {
            const CGFloat W = screenW(), H = entryRowHeight();
            cell->setFrame(CGRectMake(0, 0, W, H));
            cell->imgView = UIView::make<UIImageView>(CGRectMake(15, (H - 28) / 2, 28, 28));
            cell->contentView()->addSubview(cell->imgView);
            cell->labTitle = UIView::make<UILabel>(CGRectMake(55, 0, W - 90, H));
            cell->labTitle->font = UIFont::systemFontOfSize(nw::mall::screenH() > 480 ? W / 320 * 14 : 14);
            cell->labTitle->textColor = hex(nw::mall::kBodyText);
            cell->contentView()->addSubview(cell->labTitle);
            auto line = UIView::make<UIView>(CGRectMake(15, H - 1, W - 15, 1));
            line->setBackgroundColor(hex(nw::mall::kLine));
            cell->contentView()->addSubview(line);
            cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        });
}

void RQMyOrderViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    labelTitle->setText(kTitle);
    view()->setBackgroundColor(UIColor::whiteColor());
}

void RQMyOrderViewController::initData() { BaseTableViewController::initData(); }

std::shared_ptr<UITableViewCell> RQMyOrderViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    auto cell = RQMyOrderCell::cellWithTableView(tableView);
    // The cast turns a negative row into a huge number, so the single upper-bound check below
    // rejects both ends.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= arrTitle.size()) return cell;
    cell->labTitle->setText(arrTitle[row]);
    cell->imgView->setImage(UIImage::imageNamed(arrPic[row]));
    return cell;
}

std::optional<CGFloat> RQMyOrderViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return entryRowHeight();
}

void RQMyOrderViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= kLists.size()) return;
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(kLists[row]));
}

namespace nw::orders {

void registerOrderEntryScreen()
{
    ScreenRegistry::registerScreen(RQMyOrderViewController::kClassName,
                                   [](const Json&) -> std::shared_ptr<UIViewController> {
                                       // The login state is read when the factory runs, not at
                                       // registration, so a later login is noticed on the next
                                       // opening.
                                       if (nw::mall::storedUserId().empty()) return nw::mall::loginScreen();
                                       auto entry = UIViewController::make<RQMyOrderViewController>();
                                       entry->hidesBottomBarWhenPushed = true;
                                       return entry;
                                   });
}

}  // namespace nw::orders
