/*
 * Fills in what the shared paged list leaves open for the events list: the request parameters, the
 * rows and what a tap opens. The base class owns the paging and the loaded records in `arrTable`,
 * which the row methods here read by index.
 */
#include "activities/signup/sign_up_view_controller.hpp"

#include "activities/signup/cells/sign_up_cell.hpp"
#include "activities/signup/sign_up_detail_view_controller.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace {
namespace sign_up_view_controller_local {
constexpr int kSignUpViewControllerWifi = 1;
}  // namespace sign_up_view_controller_local
using namespace sign_up_view_controller_local;
}  // namespace

void SignUpViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("活动");
}

Json SignUpViewController::pageParameters(long page) const
{
    // The user id is read anew for each page request, so a login or logout between two pages
    // changes what the next one sends.
    return {{"userid", TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string()},
            {"pageIndex", page},
            {"pageSize", kPageSize},
            {"picwidth", 0},
            {"picheight", 0}};
}

std::optional<CGFloat> SignUpViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return SignUpCell::rowHeight();
}

std::shared_ptr<UITableViewCell> SignUpViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<SignUpCell>(SignUpCell::kIdentifier);
    // Pictures show when the setting is off, whatever the network, or when it is on and the
    // network status is Wi-Fi. The check runs for each row as it is made, so a network change
    // affects only rows built afterwards.
    const bool picturesOnWifiOnly = NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
    cell->setRecord(arrTable.at(static_cast<std::size_t>(indexPath.row)),
                    !picturesOnWifiOnly || CheckNetwork::checkCurrentNetWorkStatus() == kSignUpViewControllerWifi);
    return cell;
}

void SignUpViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto page = SignUpDetailViewController::initWithNewsDictionary(arrTable.at(static_cast<std::size_t>(indexPath.row)));
    // Set before the push, so the page already has it when it comes on screen.
    page->isHUODONG = true;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
