#pragma once
// "确认订单", the order form of the older group-buy goods: opened by the goods page's buy button
// (and by class name with a goods record). Rows: the goods' "intro", "单价:", "数量:" with a
// stepper (1 to 100000; a typed number is taken when editing ends, through the same checks),
// "总价:" (red); "您绑定的手机号": the number bound by the SMS check ("bangding") in full, else the
// account phone masked ("138****5678"), "绑定新号码" opening the SMS check; for delivered goods
// ("IsDelivery" 1) the address, picked from the address list or made in the editor.
//
// Calls: "get.useraddress.list" (the first address, once); "确认订单" sends "set.order.create"
// (synchronous, off the main thread behind a HUD, one at a time) and opens "提交订单" with the
// reply when the server accepts; "请选择收货地址" without an address for delivered goods; a reply
// without "data" is "订单提交失败"; a refusal alerts the server's "msg"; an empty "data" does
// nothing.
#include <memory>
#include <string>

#include "mall/orders/addresses/address_records.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

namespace nw::older {

// The quantity stepper's rules, apart from its views.
struct QuantityStepper {
    static constexpr long Max = 100000;
    long quantity = 1;
    bool plusEnabled = true, minusEnabled = false;

    // The number in the field becomes the quantity, then one is added (1 to Max − 1) or nothing.
    void plus(long typed);
    // The number in the field becomes the quantity, then one is taken (2 and more) or it becomes 1.
    void minus(long typed);
    // A typed number taken when editing ends: the quantity, with the buttons' states of a reload.
    void take(long typed);
    // The buttons' states as a reload sets them.
    void refresh();
};

// The phone shown: the bound number in full, else the account phone with its 4th to 7th
// characters as "****" (a shorter one starred from its 4th character on).
std::string shownPhone(const std::string& bound, const std::string& account);

// The ordered parameters of "set.order.create".
Json orderCreateParameters(const std::string& userID, const Json& goods, long quantity,
                           const std::shared_ptr<UserAddressModel>& address);

}  // namespace nw::older

class SubmitOrderViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "SubmitOrderViewController";
    static constexpr const char* kNoAddress = "请选择收货地址";

    Json dataDic = Json::object();
    nw::older::QuantityStepper stepper;
    std::shared_ptr<UserAddressModel> userAddressModel;
    std::string userID;
    bool submitting = false;

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> subButton, plusButton, minusButton;
    std::shared_ptr<UITextField> lbl_num;
    std::shared_ptr<UILabel> totalPriceLable, textLabell;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 4 : 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITextFieldDelegate
    void textFieldDidEndEditing(UITextField& textField) override;

    // ---- the form's own actions
    void requestUserAddressData();
    void setNumberOfProduct(long number);
    void btn_addClick();
    void btn_subClick();
    void btn_submitClick();
    void back();

private:
    bool delivered() const;
    long typedNumber() const;
    void showStepper();
    void created(const Json& reply);
    std::shared_ptr<UITableViewCell> goodsRow(UITableView& table, long row);
};
