/*
 * Loads the member's addresses into a table and reports the picked one to the opener through
 * callbacks. ISGM has to be set before the view loads, since viewDidLoad sends the first request
 * with it. Replies refill userAddressModelArray, which the row count, the cells and the taps all
 * read, and the table reloads afterwards on the main queue. The editor hands nothing back
 * directly: it posts a notification, and the list loads again. The last function registers both
 * screens and maps their arguments to fields.
 */
#include "mall/orders/addresses/user_address_list_vc.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/addresses/address_look.hpp"
#include "mall/orders/addresses/edit_user_address_vc.hpp"
#include "mall/orders/mall/member_screens.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/navigation_controller.hpp"

// The observers are registered under the raw `this`, so they are removed before that address can
// belong to another object.
UserAddressListVC::~UserAddressListVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// ---- UIViewController

void UserAddressListVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The notification centre, the bar and the button all store callbacks; made from a weak
    // pointer, these do not keep a popped screen alive.
    std::weak_ptr<UserAddressListVC> weak = sharedAs<UserAddressListVC>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Either notification reloads the list on the service its opener chose; "publishSucess" is
    // posted by other screens too, whose news could not be picked for a mall order.
    for (const char* name : {EditUserAddressVC::kPublished, EditUserAddressVC::kMallPublished})
        center.addObserver(this, nw::weakCall(weak, &UserAddressListVC::requestUserAddressIsAddData, false), name);
    view()->setBackgroundColor(UIColor::whiteColor());
    navBar = nw::addresses::addressBar(nw::weakCall(weak, &UserAddressListVC::back));
    view()->addSubview(navBar);
    const CGRect bounds = view()->bounds();
    const CGFloat top = CGRectGetMaxY(navBar->frame());
    // The bottom 60 points are kept for the button: in a view 667 high, under a bar ending at 64,
    // the table gets 607 - 64 = 543.
    const CGFloat tableBottom = bounds.size.height - 60;
    addAddressButton = nw::addresses::wideButton(view(), tableBottom, "新增",
                                                 nw::weakCall(weak, &UserAddressListVC::addAddressButtonClick));
    myTableView =
        UITableView::withStyle(CGRectMake(0, top, bounds.size.width, tableBottom - top), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(nw::addresses::addressGrey());
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(myTableView);
    requestUserAddressIsAddData(false);
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> UserAddressListVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    auto cell = UserAddressListCell::cellWithTableView(tableView);
    // A reused row still carries its last address, so the delegate and the record are set on each
    // pass.
    cell->delegate = std::static_pointer_cast<UserAddressListCellDelegate>(sharedAs<UserAddressListVC>());
    cell->userAddressModelCheck = userAddressModelCheck;
    cell->setUserAddressModel(userAddressModelArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- UITableViewDelegate

void UserAddressListVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // New records replace the array before the table reloads, so for a moment a tapped row can lie
    // past the end of a shorter list.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(userAddressModelArray.size())) return;
    // A shared pointer of its own keeps the record alive even if a callback changes the array.
    const auto record = userAddressModelArray[static_cast<std::size_t>(indexPath.row)];
    // The record goes to any opener that set this callback, the id only with strType "1"; both are
    // called before the screen is popped.
    if (backUserAddressModelData) backUserAddressModelData(record);
    if (strType == "1") {
        addressID = record->addressid;
        if (addressSelect) addressSelect(addressID);
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- UserAddressListCellDelegate

void UserAddressListVC::didClickEditButton(UserAddressListCell& cell, UIButton&)
{
    if (!myTableView) return;
    // The row is looked up at the moment of the tap, because a reused cell has no fixed index; a
    // cell the table cannot place opens nothing.
    if (auto indexPath = myTableView->indexPathForCell(cell);
        indexPath && indexPath->row < static_cast<long>(userAddressModelArray.size()))
        openEditor(userAddressModelArray[static_cast<std::size_t>(indexPath->row)]);
}

// ---- the list's own actions

void UserAddressListVC::requestUserAddressIsAddData(bool addData)
{
    // False starts over at page 1; true moves on, from 1 to 2 for example, and the reply is then
    // appended instead of replacing the rows.
    pageIndex = addData ? pageIndex + 1 : 1;
    Json parameters = {{"userid", nw::mall::storedUserId()}};
    std::weak_ptr<UserAddressListVC> weak = sharedAs<UserAddressListVC>();
    // One handler serves both services. An error or a reply that fails the check returns before
    // the array is touched.
    auto arrived = [weak, addData](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self || error || !TQTool::checkData(reply)) return;
        auto records = nw::modelsOfArray<UserAddressModel>(reply["data"]);
        if (!addData) self->userAddressModelArray.clear();
        for (auto& record : records) self->userAddressModelArray.push_back(std::move(record));
        // Weak again, since this block runs later, when the `self` locked above may be gone.
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock(); self && self->myTableView) self->myTableView->reloadData();
        });
    };
    if (ISGM) {
        parameters["pageIndex"] = std::to_string(pageIndex);
        parameters["pageSize"] = "10";
        TQHTTPRequest::post(parameters, "get.useraddress.list", "Method", arrived);
    } else {
        parameters["isdefault"] = "0";
        parameters["siteid"] = "10000";
        WHTTPRequest::getParameters(parameters, "get.onlineshop.myaddresslist", arrived);
    }
}

void UserAddressListVC::back()
{
    // Null tells the opener that the list holds no address; with rows in it, leaving this way
    // reports nothing.
    if (userAddressModelArray.empty() && backUserAddressModelData) backUserAddressModelData(nullptr);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void UserAddressListVC::addAddressButtonClick() { openEditor(nullptr); }

void UserAddressListVC::openEditor(std::shared_ptr<UserAddressModel> record)
{
    auto editor = UIViewController::make<EditUserAddressVC>();
    editor->ISGM = ISGM;
    // Read before the move below, which leaves `record` null. A null record means a new address,
    // with nothing to delete.
    editor->isShowDeleteAddress = record != nullptr;
    editor->userAddressModel = std::move(record);
    editor->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

namespace nw::addresses {

void registerAddressScreens()
{
    using nw::orders::registerMemberScreen;
    registerMemberScreen<UserAddressListVC>(
        UserAddressListVC::kClassName, [](UserAddressListVC& list, const Json& arguments) {
            list.ISGM = nw::integerValue(nw::objectForKey(arguments, "ISGM")) != 0;
            const Json* type = nw::objectForKey(arguments, "strType");
            // A missing or non-string value gives "", so the number 1 does not count as "1" and no
            // id is reported on a tap.
            list.strType = type && type->is_string() ? type->get<std::string>() : "";
        });
    registerMemberScreen<EditUserAddressVC>(
        EditUserAddressVC::kClassName, [](EditUserAddressVC& editor, const Json& arguments) {
            editor.ISGM = nw::integerValue(nw::objectForKey(arguments, "ISGM")) != 0;
        });
}

}  // namespace nw::addresses
