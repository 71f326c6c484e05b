/*
 * Runs the order form of an older goods record: quantity, bound phone number, delivery address and
 * the submit button. The quantity lives in a stepper that works out the number and which buttons
 * are enabled; setNumberOfProduct then carries the result to the total, the submit button and the
 * field. Quantity field, buttons and total label are made when the view loads and placed later,
 * when their table rows are built. Submitting sends the order from a worker, and created checks
 * the reply before opening the confirmation screen. The goods record must be set before the view
 * loads, since prices and the delivery choice are read from it.
 */
#include "mall/orders/older/submit_order_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/addresses/edit_user_address_vc.hpp"
#include "mall/orders/addresses/user_address_cell.hpp"
#include "mall/orders/addresses/user_address_list_vc.hpp"
#include "mall/orders/older/confirm_order_view_controller.hpp"
#include "mall/orders/older/older_payment.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kFormBar = 64;
constexpr const char* kFormGrey = "#F4F4F4";
constexpr const char* kFormCaptionGrey = "#C9CACA";
constexpr const char* kBindGrey = "#919191";
constexpr const char* kFormTotalRed = "#E60006";
constexpr const char* kPriceGrey = "#EEEEEE";

// Joins the parts with no separator. The order request and the confirmation screen both use it, so
// they carry the same address text.
std::string joinedAddress(const UserAddressModel& address)
{
    return address.province + address.city + address.county + address.address;
}

void alertFailure(const std::string& message) { UIAlertView::make("温馨提示", message, nullptr, "知道了", {})->show(); }

}  // namespace

namespace nw::older {

// Steps up from the number in the field, not from the stored one. From 1 to Max - 1 it adds one: 1
// becomes 2 with both buttons on, and Max - 1 becomes Max with plus off. At Max the number stays
// and plus is off.
void QuantityStepper::plus(long typed)
{
    quantity = typed;
    if (typed >= 1 && typed < Max) {
        plusEnabled = minusEnabled = true;
        ++quantity;
        if (quantity == Max) plusEnabled = false;
    } else {
        plusEnabled = false;
    }
}

// Steps down from the number in the field and never goes below 1: 3 becomes 2 with both buttons
// on, 2 becomes 1 with minus off, and 1 or less gives 1.
void QuantityStepper::minus(long typed)
{
    quantity = typed;
    if (typed >= 2) {
        plusEnabled = minusEnabled = true;
        --quantity;
        if (quantity == 1) minusEnabled = false;
    } else {
        quantity = 1;
        minusEnabled = false;
        plusEnabled = true;
    }
}

// Accepts a typed number without stepping it. A negative one becomes 0, and 0 is kept, which makes
// setNumberOfProduct hide the submit button.
void QuantityStepper::take(long typed)
{
    quantity = typed < 0 ? 0 : typed;
    refresh();
}

// Derives both flags from the quantity alone: at 1 minus is off, at Max plus is off.
void QuantityStepper::refresh()
{
    minusEnabled = quantity > 1;
    plusEnabled = quantity < Max;
}

// A bound number is shown whole, while the account's own is masked. From 7 characters on, the
// fourth to seventh become stars: "01234567890" gives "012****7890". Shorter ones keep three
// characters: "01234" gives "012**".
std::string shownPhone(const std::string& bound, const std::string& account)
{
    if (!bound.empty()) return bound;
    if (account.size() >= 7) return account.substr(0, 3) + "****" + account.substr(7);
    // Must come before the last line, where size() - 3 on a shorter text would wrap to a huge
    // unsigned count.
    if (account.size() <= 3) return account;
    return account.substr(0, 3) + std::string(account.size() - 3, '*');
}

// Builds the fields of the order request. Without an address there is no phone number to send, so
// "usermobile" gets no value; the receiver's name and address are added only for goods that are
// delivered.
Json orderCreateParameters(const std::string& userID, const Json& goods, long quantity,
                           const std::shared_ptr<UserAddressModel>& address)
{
    // The goods list travels as one text with single quotes, not as a JSON array: id 12 with
    // quantity 2 gives [{'productid':'12','skuid':'0','quetity':'2'}]. The key spelling is part of
    // the request.
    const std::string products = "[{'productid':'" + nw::older::recordText(goods, "id") + "','skuid':'0','quetity':'" +
                                 std::to_string(quantity) + "'}]";
    const Json* merchant = nw::objectForKey(goods, "sid");
    // Turns a missing or null merchant id into an empty optional instead of a JSON null. In
    // Foundation the method of this name stops at the first nil, so take care when reordering the
    // pairs.
    auto value = [](const Json* v) { return v && !v->is_null() ? std::optional<Json>(*v) : std::nullopt; };
    Json parameters = nw::dictionaryWithObjectsAndKeys(
        {{Json(userID), "userid"},
         {value(merchant), "merchantid"},
         {Json("3"), "ordertype"},
         {Json("0"), "configneedid"},
         {Json(products), "products"},
         {address ? std::optional<Json>(address->mobilephone) : std::nullopt, "usermobile"},
         {Json("0"), "deliverycode"}});
    if (nw::integerValue(nw::objectForKey(goods, "IsDelivery")) == 1 && address) {
        parameters["receivename"] = address->receivename;
        parameters["receiveaddress"] = joinedAddress(*address);
    }
    return parameters;
}

}  // namespace nw::older

// ---- UIViewController

void SubmitOrderViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    const CGFloat w = screenW();
    view()->setBackgroundColor(hex(kFormGrey));
    std::weak_ptr<SubmitOrderViewController> weak = sharedAs<SubmitOrderViewController>();
    navBar = TQBarView::make(CGRectMake(0, 0, w, kFormBar), "确认订单");
    navBar->myblock = nw::weakCall(weak, &SubmitOrderViewController::back);
    view()->addSubview(navBar);
    tableView = UITableView::withStyle(CGRectMake(0, kFormBar, w, screenH() - kFormBar), UITableViewStylePlain);
    tableView->setBackgroundColor(hex(kFormGrey));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    // submitFooter fills in subButton, so this must come before the tap action below and before
    // setNumberOfProduct.
    tableView->setTableFooterView(nw::older::submitFooter("确认订单", subButton));
    nw::mall::onTouchUp(subButton, sharedAs<SubmitOrderViewController>(), "btn_submitClick",
                        [](SubmitOrderViewController& self, const auto&) { self.btn_submitClick(); });
    view()->addSubview(tableView);

    // The field, both buttons and the two labels are made here without a size; the table rows give
    // them their frames later. They must exist before the table asks for cells.
    lbl_num = UIView::make<UITextField>(CGRectZero);
    lbl_num->textAlignment = NSTextAlignmentCenter;
    lbl_num->keyboardType = UIKeyboardTypeNumberPad;
    lbl_num->layer()->borderWidth = 1;
    lbl_num->layer()->borderColor = hex(kPriceGrey);
    lbl_num->layer()->cornerRadius = 5;
    lbl_num->setDelegate(sharedAs<UITextFieldDelegate>());
    plusButton = UIButton::buttonWithType(UIButtonTypeCustom);
    minusButton = UIButton::buttonWithType(UIButtonTypeCustom);
    nw::mall::onTouchUp(plusButton, sharedAs<SubmitOrderViewController>(), "btn_addClick",
                        [](SubmitOrderViewController& self, const auto&) { self.btn_addClick(); });
    nw::mall::onTouchUp(minusButton, sharedAs<SubmitOrderViewController>(), "btn_subClick",
                        [](SubmitOrderViewController& self, const auto&) { self.btn_subClick(); });
    totalPriceLable = UIView::make<UILabel>(CGRectZero);
    textLabell = UIView::make<UILabel>(CGRectZero);
    // Needs all the controls above, because it writes the total, the field and the button states
    // and shows or hides the submit button.
    setNumberOfProduct(1);
    requestUserAddressData();
}

void SubmitOrderViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Coming back from a pushed screen, the phone row reads the stored numbers again and so shows
    // a newly bound one.
    if (tableView) tableView->reloadData();
}

// ---- UITableViewDataSource / UITableViewDelegate

bool SubmitOrderViewController::delivered() const
{
    return nw::integerValue(nw::objectForKey(dataDic, "IsDelivery")) == 1;
}

std::optional<CGFloat> SubmitOrderViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section < 2) return 44;
    // Goods without delivery keep the address section but shrink it to nothing: the row and header
    // heights are 0, the header view is null and the cell is hidden. These four places must agree.
    if (!delivered()) return 0;
    // The height depends on whether an address is set, so the table is reloaded wherever
    // userAddressModel changes.
    return userAddressModel ? 90 : 50;
}

std::optional<CGFloat> SubmitOrderViewController::heightForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return 0;
    return section == 1 || delivered() ? 40 : 0;
}

std::shared_ptr<UIView> SubmitOrderViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0 || (section == 2 && !delivered())) return nullptr;
    const CGFloat w = screenW();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, w, 40));
    header->setBackgroundColor(hex(kFormGrey));
    auto label = UIView::make<UILabel>(CGRectMake(10, 0, w - 20, 39));
    label->font = UIFont::boldSystemFontOfSize(16);
    label->textColor = UIColor::lightGrayColor();
    label->setText(section == 1 ? "您绑定的手机号" : "* 请留下您的信息,方便客服与您联系");
    header->addSubview(label);
    auto line = UIView::make<UIView>(CGRectMake(0, 39, w, 1));
    line->setBackgroundColor(hex(kPriceGrey));
    header->addSubview(line);
    return header;
}

// Builds a row's content once and then reuses it, so intro, captions and unit price stay as they
// were when the cell was made. Only the total and the quantity controls change later, through
// their member pointers.
std::shared_ptr<UITableViewCell> SubmitOrderViewController::goodsRow(UITableView& table, long row)
{
    const CGFloat w = screenW();
    // Each goods row is its own cell: the stepper and the total label live in one of them.
    const std::string identifier = "Goods" + std::to_string(row);
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, identifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        auto caption = UIView::make<UILabel>(CGRectMake(10, 0, row == 0 ? w - 20 : 80, 44));
        caption->font = UIFont::systemFontOfSize(14);
        caption->textColor = hex(kFormCaptionGrey);
        caption->numberOfLines = 0;
        // Indexed by row, so the section can have at most four rows. Row 0 shows the goods'
        // "intro" instead.
        const char* captions[] = {"", "单价:", "数量:", "总价:"};
        caption->setText(row == 0 ? nw::older::recordText(dataDic, "intro") : captions[row]);
        cell->contentView()->addSubview(caption);
        if (row == 1 || row == 3) {
            auto value = row == 3 ? totalPriceLable : UIView::make<UILabel>(CGRectZero);
            value->setFrame(CGRectMake(w - 160, 0, 150, 44));
            value->textAlignment = NSTextAlignmentRight;
            value->font = UIFont::systemFontOfSize(14);
            value->textColor = hex(row == 3 ? kFormTotalRed : kBindGrey);
            if (row == 1) {
                const Json* price = nw::objectForKey(dataDic, "salePirce");
                // Uses the total's own formatting with a quantity of 1, so unit price and total
                // look alike.
                value->setText(nw::older::totalYuan(price, 1));
            }
            cell->contentView()->addSubview(value);
        }
        if (row == 2) {
            // Placed from the right edge with gaps of 5. At a width of 375, plus covers 305 to
            // 335, the field 250 to 300 and minus 215 to 245.
            plusButton->setFrame(CGRectMake(w - 40 - 30, 7, 30, 30));
            lbl_num->setFrame(CGRectMake(w - 70 - 5 - 50, 7, 50, 30));
            minusButton->setFrame(CGRectMake(w - 125 - 5 - 30, 7, 30, 30));
            cell->contentView()->addSubview(plusButton);
            cell->contentView()->addSubview(lbl_num);
            cell->contentView()->addSubview(minusButton);
        }
    }
    // Outside the creation block, so that a reused cell also shows the current quantity and button
    // states.
    if (row == 2) {
        stepper.refresh();
        showStepper();
    }
    return cell;
}

std::shared_ptr<UITableViewCell> SubmitOrderViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                  const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return goodsRow(table, indexPath.row);
    if (indexPath.section == 2) {
        auto cell = UserAddressCell::cellWithTableView(table);
        cell->setUserAddressModel(userAddressModel);
        cell->setHidden(!delivered());
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("Phone");
    if (!cell) {
        const CGFloat w = screenW();
        cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "Phone");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->accessoryType = UITableViewCellAccessoryDisclosureIndicator;
        // textLabell is a single member placed in this one cell; its text is set below on every
        // call, because the stored number can change.
        textLabell->setFrame(CGRectMake(10, 0, w / 2, 44));
        textLabell->font = UIFont::systemFontOfSize(14);
        cell->contentView()->addSubview(textLabell);
        auto bind = UIView::make<UILabel>(CGRectMake(w / 2, 0, w / 2 - 35, 44));
        bind->textAlignment = NSTextAlignmentRight;
        bind->font = UIFont::systemFontOfSize(14);
        bind->textColor = hex(kBindGrey);
        bind->setText("绑定新号码");
        cell->contentView()->addSubview(bind);
    }
    const Json bound = NSUserDefaults::standardUserDefaults().objectForKey("bangding");
    const Json login = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    textLabell->setText(nw::older::shownPhone(bound.is_string() ? bound.get<std::string>() : std::string(),
                                              nw::older::recordText(login, "usermobile")));
    return cell;
}

void SubmitOrderViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // Ends any editing first, so a typed quantity is taken over before another screen opens.
    lbl_num->resignFirstResponder();
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) {
        nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQSafeCheckVC"));
        return;
    }
    if (indexPath.section != 2 || !delivered()) return;
    std::weak_ptr<SubmitOrderViewController> weak = sharedAs<SubmitOrderViewController>();
    // Holds the form weakly, because the address screens keep this closure and may outlive the
    // form.
    auto pickBack = [weak](std::shared_ptr<UserAddressModel> picked) {
        auto self = weak.lock();
        if (!self) return;
        self->userAddressModel = std::move(picked);
        self->tableView->reloadData();
    };
    auto navigation = navigationController();
    if (!navigation) return;
    // With an address chosen, the list opens with that one marked through userAddressModelCheck.
    // Without one, the editor comes first so that the user can enter an address.
    if (userAddressModel) {
        auto list = UIViewController::make<UserAddressListVC>();
        list->userAddressModelCheck = userAddressModel;
        list->backUserAddressModelData = pickBack;
        navigation->pushViewController(list, true);
        return;
    }
    auto editor = UIViewController::make<EditUserAddressVC>();
    editor->isShowDeleteAddress = false;
    std::weak_ptr<UINavigationController> weakNavigation = navigation;
    // Opens the address list on top of the editor, without animation, and gives it the same
    // pickBack, so the choice still reaches this form. The stack is held weakly, since it owns the
    // editor that keeps this closure.
    editor->saveButtonClickBackList = [weakNavigation, pickBack] {
        auto stack = weakNavigation.lock();
        if (!stack) return;
        auto list = UIViewController::make<UserAddressListVC>();
        list->backUserAddressModelData = pickBack;
        stack->pushViewController(list, false);
    };
    navigation->pushViewController(editor, true);
}

// Typing changes neither total nor buttons until editing ends; then the number goes through take,
// which turns a negative one into 0.
void SubmitOrderViewController::textFieldDidEndEditing(UITextField&)
{
    stepper.take(typedNumber());
    setNumberOfProduct(stepper.quantity);
}

// ---- the form's own actions

void SubmitOrderViewController::requestUserAddressData()
{
    std::weak_ptr<SubmitOrderViewController> weak = sharedAs<SubmitOrderViewController>();
    TQHTTPRequest::post({{"userid", UserInfoToolHB::userLoginID()}, {"pageIndex", "1"}, {"pageSize", "10"}},
                        "get.useraddress.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            // A failed request or reply keeps the address the form already has.
                            // Only a good reply without a first record clears it.
                            if (!self || error || !TQTool::checkData(reply)) return;
                            // The first address of the list becomes the form's starting choice;
                            // the user can change it through the address row.
                            const Json first = nw::older::firstRecord(reply);
                            if (first.is_object()) {
                                auto record = std::make_shared<UserAddressModel>();
                                record->setValuesForKeysWithDictionary(first);
                                self->userAddressModel = record;
                            } else {
                                self->userAddressModel = nullptr;
                            }
                            self->tableView->reloadData();
                        });
}

long SubmitOrderViewController::typedNumber() const
{
    return static_cast<long>(nw::integerValue(std::string_view(lbl_num->text())));
}

void SubmitOrderViewController::showStepper()
{
    lbl_num->setText(std::to_string(stepper.quantity));
    plusButton->setEnabled(stepper.plusEnabled);
    minusButton->setEnabled(stepper.minusEnabled);
    // The look of a disabled button comes from swapping the images of the normal and highlighted
    // states, so both must change along with the enabled flag.
    plusButton->setImage(UIImage::imageNamed(stepper.plusEnabled ? "add_btn_red" : "reduce_btn01"),
                         UIControlStateNormal);
    plusButton->setImage(UIImage::imageNamed(stepper.plusEnabled ? "add_btn_red_after" : "reduce_btn01"),
                         UIControlStateHighlighted);
    minusButton->setImage(UIImage::imageNamed(stepper.minusEnabled ? "add_red01" : "reduce_btn"), UIControlStateNormal);
    minusButton->setImage(UIImage::imageNamed(stepper.minusEnabled ? "add_red01" : "reduce_btn_after"),
                          UIControlStateHighlighted);
}

// Sets the quantity and everything that depends on it, but not the two button flags: callers run
// plus, minus or take first. At 0 the submit button is hidden, so no order can be sent from it.
void SubmitOrderViewController::setNumberOfProduct(long number)
{
    stepper.quantity = number;
    totalPriceLable->setText(nw::older::totalYuan(nw::objectForKey(dataDic, "salePirce"), number));
    subButton->setHidden(number == 0);
    showStepper();
}

void SubmitOrderViewController::btn_addClick()
{
    // Read before resigning, because ending the edit runs textFieldDidEndEditing, which rewrites
    // the field. With 3 typed, the total is first set for 3, then plus makes it 4 and the total is
    // set again.
    const long typed = typedNumber();
    lbl_num->resignFirstResponder();
    stepper.plus(typed);
    setNumberOfProduct(stepper.quantity);
}

void SubmitOrderViewController::btn_subClick()
{
    // Read before resigning for the same reason as in btn_addClick.
    const long typed = typedNumber();
    lbl_num->resignFirstResponder();
    stepper.minus(typed);
    setNumberOfProduct(stepper.quantity);
}

// Sends the order unless one is already on its way. The address check comes before the flag is
// raised, so after that alert the button still works.
void SubmitOrderViewController::btn_submitClick()
{
    if (submitting) return;
    if (delivered() && !userAddressModel) {
        alertFailure(kNoAddress);
        return;
    }
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    userID = stored.is_null() ? std::string() : nw::description(&stored);
    const Json parameters = nw::older::orderCreateParameters(userID, dataDic, stepper.quantity, userAddressModel);
    submitting = true;
    std::weak_ptr<SubmitOrderViewController> weak = sharedAs<SubmitOrderViewController>();
    // The worker uses a copy of the parameters, and the reply handler holds the form weakly, so a
    // closed form is not kept alive by the request.
    nw::callUnderHud(
        view(), "", [parameters] { return TQHTTPRequset::setOrderCreate(parameters); },
        nw::weakForward(weak, &SubmitOrderViewController::created));
}

// Frees the submit button first, so that every outcome allows another try. A reply without a
// "data" array shows the general failure text, an empty array does nothing, and a first record
// whose "state" is not 1 shows the server's "msg".
void SubmitOrderViewController::created(const Json& reply)
{
    submitting = false;
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array()) return alertFailure(nw::older::kSubmitFailed);
    if (data->empty()) return;
    const Json first = (*data)[0];
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1)
        return alertFailure(nw::older::recordText(first, "msg"));
    lbl_num->resignFirstResponder();
    if (typedNumber() == 0) return;
    const Json login = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    // The confirmation screen gets the whole reply, not just its first record, and the login's
    // phone number unmasked, unlike the text in the phone row.
    Json arguments = {{"dataDic", dataDic},
                      {"number", stepper.quantity},
                      {"reciveDic", reply},
                      {"phone", nw::older::recordText(login, "usermobile")}};
    // Name and address are passed on only for delivered goods, as in the order request.
    if (delivered() && userAddressModel) {
        arguments["name"] = userAddressModel->receivename;
        arguments["address"] = joinedAddress(*userAddressModel);
    }
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(ConfirmOrderViewController::kClassName, arguments));
}

void SubmitOrderViewController::back()
{
    // Does nothing when the form is not in a navigation stack.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
