/*
 * Shows the draws as rows on top of a paged list: the base class supplies arrTable and the paging,
 * while this class names the request, fills the cells and decides where a tap leads. A row number
 * is used directly as an index into arrTable, both when a cell is filled and when it is tapped, so
 * the rows must keep the order of the table. The prize button in the bar works apart from the list
 * and depends on the login alone.
 */
#include "activities/draws/shake_table_view_controller.hpp"

#include "activities/draws/cells/shake_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
namespace shake_table_view_controller_local {
constexpr const char* kPlaceholder = "bg_main";
constexpr int kWifi = 1;
}  // namespace shake_table_view_controller_local
using namespace shake_table_view_controller_local;
}  // namespace

void ShakeTableViewController::viewDidLoad()
{
    // The base goes first, because the title label and the left button changed below are inherited
    // from it.
    BaseViewController::viewDidLoad();
    labelTitle->setText("摇一摇");
    labelTitle->textColor = nw::draws::hexColor(nw::draws::kBarGrey);
    btnLeft->setImage(UIImage::imageNamed("fanhui_new"), UIControlStateNormal);
    btnLeft->setBackgroundImage(nullptr, UIControlStateNormal);
    btnLeft->setBackgroundImage(nullptr, UIControlStateHighlighted);
    btnLeft->setFrame(CGRectMake(0, 25, 35, 35));

    auto prizes = UIButton::buttonWithType(UIButtonTypeSystem);
    prizes->setFrame(CGRectMake(nw::draws::screenWidth() - 80, 25, 70, 35));
    prizes->setTitle("我的奖品", UIControlStateNormal);
    prizes->setTitleColor(nw::draws::hexColor(nw::draws::kBarGrey), UIControlStateNormal);
    prizes->titleLabel()->font = UIFont::systemFontOfSize(14);
    prizes->setTintColor(UIColor::whiteColor());
    std::weak_ptr<ShakeTableViewController> weak = sharedAs<ShakeTableViewController>();
    prizes->addTarget(nullptr, "btnMyPrizeClicked:", nw::weakCall(weak, &ShakeTableViewController::btnMyPrizeClicked),
                      UIControlEventTouchUpInside);
    view()->addSubview(prizes);
    // btn is a weak pointer, so the button lives by being a subview.
    btn = prizes;
}

void ShakeTableViewController::initViews()
{
    OlderPagedList::initViews();
    myTableView->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
}

std::optional<CGFloat> ShakeTableViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return ShakeCell::rowHeight();
}

std::shared_ptr<UITableViewCell> ShakeTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<ShakeCell>(ShakeCell::kIdentifier);
    cell->delegate = sharedAs<CellDelegate>();
    const Json& record = arrTable.at(static_cast<std::size_t>(indexPath.row));
    cell->setRecord(record);
    // A setting that was never stored reads as false, so by default pictures load on any network.
    const bool picturesOnWifiOnly = NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
    // The network is probed only when the setting is on.
    const bool showPicture = !picturesOnWifiOnly || CheckNetwork::checkCurrentNetWorkStatus() == kWifi;
    // Called even when the picture is withheld, with an empty address: a dequeued cell may still
    // carry the picture of the row it served before.
    nw::showWebPicture(cell->imgView, showPicture ? nw::description(nw::objectForKey(record, "DrawImgUrl")) : "",
                       kPlaceholder);
    return cell;
}

void ShakeTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Cleared at once, so that the row is not still highlighted when the member comes back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto target = nw::draws::drawTarget(arrTable.at(static_cast<std::size_t>(indexPath.row)));
    nw::draws::open(*this, target);
}

void ShakeTableViewController::btnMyPrizeClicked()
{
    // Neither target takes parameters, so the login state decides just the class name.
    nw::draws::open(*this, {TQUser::isLogin() ? "QJPrizeViewController" : nw::LoginScreen::kClassName});
}
