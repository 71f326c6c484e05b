#pragma once
// "确认订单", the exchange of a delivered gold good: the delivery address (the member's first, or
// one chosen from the address list; the editor when there is none), a confirmation pop-up with the
// receiver's name, phone and address, and the exchange call.
//
// Registry "NewGoldMallOrderViewController" {"dataDic": the goods record}. Calls:
// "get.useraddress.list" {"userid", "pageIndex" "1", "pageSize" "10"} on opening and whenever the
// editor posts "publishSucess" (a failed one keeps the address shown); "set.order.create"
// {"userid", "merchantid", "ordertype" "3", "receivename", "usermobile", "receiveaddress" (the
// whole address), "products", "deliverycode" "0"} off the main thread under "正在兑换...". Without an
// address "确认订单" says "请选择收货地址". A success opens "兑换结果" after the gold is read again.
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::gold {
// The address as the address row shows it: province, city, county and street.
std::string wholeAddress(const Json& address);

// Who receives a delivered good.
struct GoldReceiver {
    std::string name, phone, address;
};
}  // namespace nw::gold

class NewGoldMallOrderViewController : public BaseMallViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "NewGoldMallOrderViewController";
    Json dataDic = Json::object();
    // Handed on to the exchange result.
    bool ISFamilyDetail = false, ISFamilyMainAcc = false;
    // The current address record; null for none.
    Json userAddressModel;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> subButton;
    std::shared_ptr<UIView> goldAlertView, goldAlert;
    std::shared_ptr<UILabel> labAlertName, labAlertTel, labAlertAddress;

    ~NewGoldMallOrderViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initViews() override;
    void initData() override;

    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 40; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void submit();
    void cancelAlert();
    void confirmAlert();

protected:
    // What is missing before the exchange can be sent ("" for nothing), and the receiver sent.
    virtual std::string missingReceiver() const;
    virtual nw::gold::GoldReceiver receiver() const;
    void makeAlert();

private:
    void loadAddress();
    void answered(const Json& reply);
    bool exchanging_ = false;
};

namespace nw::gold {
// Sets an exchange order page from its registry arguments {"dataDic", "ISFamilyDetail", "ISFamilyMainAcc"}.
void fillGoldOrder(NewGoldMallOrderViewController& page, const Json& arguments);
void registerGoldOrderScreens();
}  // namespace nw::gold
