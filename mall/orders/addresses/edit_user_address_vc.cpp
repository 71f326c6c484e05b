/*
 * Fills, checks and sends one address form, either for a new address or for the record in
 * userAddressModel. Text fields and the switch hold their own values, while the region lives in
 * the select... strings, which the picker's callback or the loaded record fills. Saving runs from
 * validation through the parameters to a reply handler and then to a delayed exit; deletion takes
 * a similar path after a confirmation. ISGM picks the service, the parameter names and the way
 * out. Callbacks that may outlive the screen hold it weakly and do nothing once it is gone.
 */
#include "mall/orders/addresses/edit_user_address_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/addresses/address_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"

namespace {

// The header's row and footer heights return 44 and 10 as literals, so a change here has to be
// made there too.
constexpr CGFloat kEditorRow = 44, kEditorFooter = 10;
// Name and street limits are inclusive: 9 units pass and 10 fail. The phone limit is the length at
// which typing stops.
constexpr std::size_t kLongestName = 9, kLongestStreet = 99, kLongestPhone = 11;
constexpr const char* kEditorCell = "UITableViewCellID";
constexpr const char* kDefaultText = "设为默认地址";
constexpr const char* kDeleteText = "删除此地址";
constexpr const char* kSaving = "正在保存,请稍后。。。";
constexpr const char* kRed = "#E60006";
constexpr const char* kGoldOrder = "NewGoldMallOrderViewController";

// A default-style cell whose text starts 10 points from the left.
class AddressEditorCell : public UITableViewCell {
public:
    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        CGRect frame = textLabel()->frame();
        frame.origin.x = 10;
        textLabel()->setFrame(frame);
    }
};

// A region id as the services take it: the number without decimals.
std::string regionIdText(double id) { return std::to_string(static_cast<long long>(id)); }

// A missing or non-text "msg" becomes an empty string, so callers can pass the result on without a
// check.
std::string replyMessage(const Json& record)
{
    const Json* message = nw::objectForKey(record, "msg");
    return message && message->is_string() ? message->get<std::string>() : "";
}

}  // namespace

// ---- UIViewController

void EditUserAddressVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<EditUserAddressVC> weak = sharedAs<EditUserAddressVC>();
    navBar = nw::addresses::addressBar(nw::weakCall(weak, &EditUserAddressVC::back));
    view()->addSubview(navBar);
    selectArea = kNoArea;
    // The fields must exist before a record is written into them and before the table asks for its
    // cells.
    makeFields();
    // Both conditions are needed for editing; otherwise the form stays blank and keeps the
    // placeholder region. The names are joined for display and also kept singly, with their ids,
    // for sending.
    if (isShowDeleteAddress && userAddressModel) {
        const auto& record = *userAddressModel;
        nameField->setText(record.receivename);
        phoneField->setText(record.mobilephone);
        addressField->setText(record.address);
        defaultAddressSwitch->setOn(record.isdefault != 0);
        selectArea = record.province + " " + record.city + " " + record.county;
        selectProvince = record.province;
        selectCity = record.city;
        selectCounty = record.county;
        selectProvinceid = std::to_string(record.provinceid);
        selectCityid = std::to_string(record.cityid);
        selectCountyid = std::to_string(record.countyid);
    }
    const CGRect bounds = view()->bounds();
    const CGFloat top = CGRectGetMaxY(navBar->frame());
    // The table leaves 60 points below it for the save button. With a height of 568 and a bar
    // ending at 64, the table is 444 high and the button is given y = 508.
    myTableView = UITableView::withStyle(CGRectMake(0, top, bounds.size.width, bounds.size.height - top - 60),
                                         UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(nw::addresses::addressGrey());
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(myTableView);
    saveButton = nw::addresses::wideButton(view(), CGRectGetMaxY(myTableView->frame()), "保存",
                                           nw::weakCall(weak, &EditUserAddressVC::saveButtonClick));
}

void EditUserAddressVC::makeFields()
{
    const CGFloat W = view()->bounds().size.width;
    // One accessory bar serves all three text fields, so its button ends editing whichever of them
    // is active.
    keyBoardAccessoryView = UIView::make<UIView>(CGRectMake(0, 0, W, 30));
    keyBoardAccessoryView->setBackgroundColor(UIColor::whiteColor());
    auto finish = UIButton::buttonWithType(UIButtonTypeCustom);
    finish->setFrame(CGRectMake(W - 45, 0, 35, 30));
    finish->setTitle("完成", UIControlStateNormal);
    finish->titleLabel()->font = UIFont::systemFontOfSize(15);
    finish->setTitleColor(UIColor::colorWithHexString(kRed), UIControlStateNormal);
    std::weak_ptr<EditUserAddressVC> weak = sharedAs<EditUserAddressVC>();
    finish->addTarget(nullptr, "finishButtonClick", nw::weakCall(weak, &EditUserAddressVC::finishButtonClick),
                      UIControlEventTouchUpInside);
    keyBoardAccessoryView->addSubview(finish);
    auto field = [this, W](const char* placeholder) {
        // The field is one point shorter than the row, 43 of 44, which leaves the separator at y =
        // 43 uncovered.
        auto made = UIView::make<UITextField>(CGRectMake(10, 0, W - 10, kEditorRow - 1));
        made->setPlaceholder(placeholder);
        made->setDelegate(sharedAs<UITextFieldDelegate>());
        made->inputAccessoryView = keyBoardAccessoryView;
        return made;
    };
    nameField = field("请输入姓名");
    phoneField = field("请输入手机号码");
    addressField = field("请输入详细地址");
    defaultAddressSwitch = UIView::make<UISwitch>(CGRectZero);
    defaultAddressSwitch->onTintColor = UIColor::colorWithHexString(kRed);
    defaultAddressSwitch->offImage = UIImage::imageNamed("off_btn");
}

// ---- UITableViewDataSource

std::shared_ptr<UITableViewCell> EditUserAddressVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    // All rows share one reuse identifier, so a recycled cell may have served any other row. Only
    // the separator is built once; everything else is cleared below before the row is set up.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kEditorCell);
    if (!cell) {
        cell = UITableViewCell::withStyle<AddressEditorCell>(UITableViewCellStyleDefault, kEditorCell);
        auto line = UIView::make<UIView>(CGRectMake(0, kEditorRow - 1, tableView.frame().size.width, 1));
        line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
        cell->contentView()->addSubview(line);
    }
    // The fields are single objects that move between cells. Only those sitting in this cell are
    // taken out, since removing the others would blank the rows that currently show them.
    for (const auto& field : {nameField, phoneField, addressField})
        if (field->superview() == cell->contentView()) field->removeFromSuperview();
    cell->textLabel()->setText("");
    cell->textLabel()->textColor = UIColor::blackColor();
    cell->accessoryType = UITableViewCellAccessoryNone;
    cell->setAccessoryView(nullptr);
    if (indexPath.section == 0) {
        switch (indexPath.row) {
        case 0: cell->contentView()->addSubview(nameField); break;
        case 1: cell->contentView()->addSubview(phoneField); break;
        case 2:
            cell->textLabel()->setText(selectArea);
            cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
            break;
        default: cell->contentView()->addSubview(addressField); break;
        }
    } else if (indexPath.section == 1) {
        cell->textLabel()->setText(kDefaultText);
        // The same switch object is handed over each time, so its state survives cell reuse and
        // can be read when saving.
        cell->setAccessoryView(defaultAddressSwitch);
    } else {
        cell->textLabel()->setText(kDeleteText);
        cell->textLabel()->textColor = UIColor::redColor();
    }
    return cell;
}

// ---- UITableViewDelegate

std::shared_ptr<UIView> EditUserAddressVC::viewForFooterInSection(UITableView& tableView, long)
{
    auto footer = UIView::make<UIView>(CGRectMake(0, 0, tableView.frame().size.width, kEditorFooter));
    footer->setBackgroundColor(UIColor::clearColor());
    return footer;
}

void EditUserAddressVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0 && indexPath.row == 2) return openAreaPicker();
    // Section 2 exists only while isShowDeleteAddress is set, as numberOfSectionsInTableView
    // returns 2 otherwise.
    if (indexPath.section == 2) confirmDelete();
}

// Answers a drag by the user. The animated scroll started in textFieldDidBeginEditing is not a
// drag, so it does not close the keyboard it makes room for.
void EditUserAddressVC::scrollViewWillBeginDragging(UIScrollView&) { view()->endEditing(true); }

// ---- AreaChoosePickVCDelegate

void EditUserAddressVC::didSelectProvinceModel(AreaChoosePickVC&, const WMCityBaseClass& province,
                                               const WMCityBaseClass* city, const WMCityBaseClass* area)
{
    // Names are copied, because the city and area pointers belong to the picker's columns. The two
    // spaces stay even when city or area is missing, so the text can no longer equal kNoArea and
    // passes the region check.
    selectArea = province.name + " " + (city ? city->name : "") + " " + (area ? area->name : "");
    selectProvince = province.name;
    // An areaid of 110101 becomes "110101", where std::to_string on a double would give
    // "110101.000000".
    selectProvinceid = regionIdText(province.areaid);
    selectCity = city ? city->name : "";
    // A missing city or area clears both name and id, so nothing from an earlier choice is sent
    // along with the new province.
    selectCityid = city ? regionIdText(city->areaid) : "";
    selectCounty = area ? area->name : "";
    selectCountyid = area ? regionIdText(area->areaid) : "";
    if (myTableView)
        myTableView->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(2, 0)}, UITableViewRowAnimationNone);
}

void EditUserAddressVC::areaChoosePickVCDidClose(AreaChoosePickVC& picker)
{
    picker.view()->removeFromSuperview();
    picker.removeFromParentViewController();
    // Released last, since this may be the final owner and `picker` must not be used afterwards.
    areaPicker.reset();
}

// ---- UITextFieldDelegate

void EditUserAddressVC::textFieldDidBeginEditing(UITextField& textField)
{
    // The street is the fourth row, starting at 3 * 44 = 132. Scrolling by 100 brings it to 32
    // points below the table's top, away from the keyboard; finishButtonClick scrolls back.
    if (&textField == addressField.get() && myTableView) myTableView->setContentOffset(CGPointMake(0, 100), true);
}

bool EditUserAddressVC::shouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                                      const std::string& replacement)
{
    // Typing stops at eleven digits; a paste or a replacement is judged when the form is saved.
    if (&textField != phoneField.get() || range.length != 0 || replacement.empty()) return true;
    // The text is measured before the insertion: at 10 units another character is accepted, at 11
    // it is refused. Deleting arrives with an empty replacement and has already been allowed
    // above.
    return nw::length(textField.text()) < kLongestPhone;
}

// ---- the editor's own actions

std::optional<std::string> EditUserAddressVC::validationMessage() const
{
    const std::string& name = nameField->text();
    if (!Unit::isInputCorrect(name)) return "请输入姓名";
    if (nw::length(name) > kLongestName) return "您的姓名过长";
    if (!Unit::isMobileNumber(phoneField->text())) return "请输入正确手机号码";
    // The placeholder doubles as the "nothing chosen" mark, so its text must not be changed in one
    // place alone.
    if (selectArea == kNoArea) return "请选择地区";
    const std::string& street = addressField->text();
    if (!Unit::isInputCorrect(street)) return "请输入详细地址";
    if (nw::length(street) > kLongestStreet) return "您的详细地址过长";
    return std::nullopt;
}

Json EditUserAddressVC::saveParameters() const
{
    const std::string flag = defaultAddressSwitch->on() ? "1" : "0";
    Json parameters = {{"receivename", nameField->text()}, {"mobilephone", phoneField->text()},
                       {"address", addressField->text()},  {"province", selectProvince},
                       {"provinceid", selectProvinceid},   {"city", selectCity},
                       {"cityid", selectCityid},           {"county", selectCounty},
                       {"countyid", selectCountyid}};
    // The two services spell the same data differently: "uid" and "isDefault" here, "userid" and
    // "isdefault" in the other branch, which also sends a site id.
    if (ISGM) {
        parameters["uid"] = nw::mall::storedUserId();
        parameters["isDefault"] = flag;
    } else {
        parameters["userid"] = nw::mall::storedUserId();
        parameters["isdefault"] = flag;
        parameters["siteid"] = "10000";
    }
    // The id is what marks the request as a change to an existing address; a new one goes out
    // without it.
    if (isShowDeleteAddress && userAddressModel) parameters["addressid"] = std::to_string(userAddressModel->addressid);
    return parameters;
}

void EditUserAddressVC::saveButtonClick()
{
    if (auto message = validationMessage()) {
        TQTool::showAlert(*message);
        return;
    }
    // Blocks a second tap while the request is running, which would otherwise send the form twice.
    saveButton->userInteractionEnabled = false;
    TQTool::showHud(view(), kSaving, true);
    std::weak_ptr<EditUserAddressVC> weak = sharedAs<EditUserAddressVC>();
    auto arrived = [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        // Button and progress display are restored before the reply is judged, so a failed save
        // leaves the form usable for another try.
        self->saveButton->userInteractionEnabled = true;
        TQTool::hideHud(self->view(), true);
        // The empty check has to precede the access to element 0 below. Any failure here ends the
        // handling with the form still open.
        if (error || !TQTool::checkData(reply) || nw::integerValue(nw::objectForKey(reply, "verification")) != 1 ||
            reply["data"].empty())
            return;
        const Json& record = reply["data"][0];
        self->afterSave(nw::integerValue(nw::objectForKey(record, "state")), replyMessage(record));
    };
    if (ISGM)
        HHTTPRequest::postParameters(saveParameters(), "set.useraddress.add", arrived);
    else
        WHTTPRequest::postParameters(saveParameters(), "set.onlineshop.myaddressdetail", arrived);
}

void EditUserAddressVC::afterSave(long state, const std::string& message)
{
    // The toast is attached to the window and not to this view, so it can outlast the pop half a
    // second later.
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, message, 1.0, nw::ToastPosition::center());
    // For any state but 1 the message is shown and the form stays open with its contents.
    if (state != 1) return;
    std::weak_ptr<EditUserAddressVC> weak = sharedAs<EditUserAddressVC>();
    dispatch_after(0.5, dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto navigation = self->navigationController();
        if (self->ISGM) {
            if (navigation) {
                // Walks the stack from its root and returns to the first screen registered under
                // that class name. If none matches, nothing is popped and the notification is
                // still posted.
                for (const auto& screen : navigation->viewControllers())
                    if (nw::ScreenRegistry::classNameOf(screen) == kGoldOrder) {
                        navigation->popToViewController(screen, true);
                        break;
                    }
            }
            NSNotificationCenter::defaultCenter().postNotificationName(kPublished);
            return;
        }
        // The locked `self` keeps the editor alive through the pop, so its callback can still be
        // called afterwards. The list callback runs before the notification goes out.
        if (navigation) navigation->popViewControllerAnimated(true);
        if (self->saveButtonClickBackList) self->saveButtonClickBackList();
        NSNotificationCenter::defaultCenter().postNotificationName(kMallPublished);
    });
}

void EditUserAddressVC::openAreaPicker()
{
    view()->endEditing(true);
    // A new picker is made for each opening, so no earlier wheel position carries over. The editor
    // owns it, while it refers back weakly, which avoids an ownership cycle.
    areaPicker = UIViewController::make<AreaChoosePickVC>();
    areaPicker->delegate = std::static_pointer_cast<AreaChoosePickVCDelegate>(sharedAs<EditUserAddressVC>());
    areaPicker->view()->setFrame(view()->bounds());
    view()->addSubview(areaPicker->view());
    addChildViewController(areaPicker);
}

void EditUserAddressVC::confirmDelete()
{
    std::weak_ptr<EditUserAddressVC> weak = sharedAs<EditUserAddressVC>();
    auto alert = UIAlertView::make("温馨提示", "确定删除地址", nullptr, "取消", {"确定"});
    alert->onClick = [weak](UIAlertView&, long index) {
        // Index 0 is the cancel button and 1 the first of the other buttons, so deletion starts on
        // 1 alone.
        if (auto self = weak.lock(); self && index == 1) self->deleteAddress();
    };
    alert->show();
}

void EditUserAddressVC::deleteAddress()
{
    // The request needs the record's id, so without a record nothing is sent.
    if (!userAddressModel) return;
    std::weak_ptr<EditUserAddressVC> weak = sharedAs<EditUserAddressVC>();
    auto arrived = [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self || error || !TQTool::checkData(reply) ||
            nw::integerValue(nw::objectForKey(reply, "verification")) != 1 || reply["data"].empty())
            return;
        const Json& record = reply["data"][0];
        if (auto window = UIWindow::keyWindow())
            nw::makeToast(window, replyMessage(record), 1.0, nw::ToastPosition::center());
        // A refusal by the service is toasted like a success, but the screen stays open.
        if (nw::integerValue(nw::objectForKey(record, "state")) != 1) return;
        dispatch_after(0.5, dispatch_get_main_queue(), [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto navigation = self->navigationController();
            // The news branch posts its notification before the pop, the mall branch after it.
            if (self->ISGM) NSNotificationCenter::defaultCenter().postNotificationName(kPublished);
            if (navigation) navigation->popViewControllerAnimated(true);
            if (!self->ISGM) NSNotificationCenter::defaultCenter().postNotificationName(kMallPublished);
        });
    };
    // Each service identifies the record by a different field: uaid for news, addressid for the
    // mall.
    if (ISGM)
        TQHTTPRequest::post({{"uaid", userAddressModel->uaid}}, "set.useraddress.list", "Method", arrived);
    else
        WHTTPRequest::postParameters(nw::mall::memberParameters({{"addressid", userAddressModel->addressid}}),
                                     "set.onlineshop.myaddresslist", arrived);
}

void EditUserAddressVC::finishButtonClick()
{
    if (myTableView) myTableView->setContentOffset(CGPointMake(0, 0), true);
    view()->endEditing(true);
}

void EditUserAddressVC::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
