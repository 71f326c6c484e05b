#pragma once
// "收货地址", the member's shipping addresses, opened by an order screen to pick one: the mall order
// confirmation (mall service, `strType` "1": the tapped address's id goes back through
// `getAddressID`), the gold-goods exchange order (news service, `ISGM`) and the older group-buy form
// (the record goes back through `backUserAddressModelData`). A tap hands the address back and
// closes; back from an empty list hands back none.
//
// Calls: "get.useraddress.list" (news: "userid", "pageIndex" 1, "pageSize" 10: the first ten) or
// "get.onlineshop.myaddresslist" (mall: "userid", "isdefault" 0, "siteid"). A failed load keeps the
// rows shown; an empty reply empties the list (no empty-state text: the bar, the table and "新增").
// "新增" and a row's edit button open the address editor on the same service; the list reloads
// when the editor posts "publishSucess" or "WmPublishSucess" after a save or a delete. Another
// screen posting "publishSucess" only reloads the list: it keeps the service its opener chose.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mall/orders/addresses/user_address_list_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class UserAddressListVC : public UIViewController,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public UserAddressListCellDelegate {
public:
    static constexpr const char* kClassName = "UserAddressListVC";

    bool ISGM = false;
    std::function<void(std::shared_ptr<UserAddressModel>)> backUserAddressModelData;
    std::shared_ptr<UserAddressModel> userAddressModelCheck;
    std::string strType;
    std::function<void(std::int64_t)> addressSelect;
    std::int64_t addressID = 0;
    long pageIndex = 1;
    std::vector<std::shared_ptr<UserAddressModel>> userAddressModelArray;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UIButton> addAddressButton;

    ~UserAddressListVC() override;
    void getAddressID(std::function<void(std::int64_t)> block) { addressSelect = std::move(block); }

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(userAddressModelArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return UserAddressListCell::kHeight;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UserAddressListCellDelegate
    void didClickEditButton(UserAddressListCell& cell, UIButton& button) override;

    // ---- the list's own actions
    void requestUserAddressIsAddData(bool addData);
    void back();
    void addAddressButtonClick();

private:
    void openEditor(std::shared_ptr<UserAddressModel> record);
};

namespace nw::addresses {
// Registers the address list and editor with the screen registry.
void registerAddressScreens();
}  // namespace nw::addresses
