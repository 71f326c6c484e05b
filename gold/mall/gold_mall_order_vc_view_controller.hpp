#pragma once
// "确认订单" in its older form: the member types the receiver's name, phone and address into three
// fields under "※请留下信息，方便客服与您联系", checks them in the "确认信息" pop-up and sends the
// exchange; a success leads to "兑换结果".
//
// Registry "GoldMallOrderVCViewController" {"dataDic": the goods record, "ISFamilyDetail",
// "ISFamilyMainAcc"}; no screen of the app opens it. Calls: "set.order.create" {"userid",
// "merchantid", "ordertype" "3", "receivename", "usermobile", "receiveaddress" (the fields' texts),
// "products" (one piece), "deliverycode" "0"} off the main thread under "正在兑换...". An empty
// field says which ("请输入兑换人姓名", "请输入兑换人电话", "请输入兑换人地址"); a refusal shows the
// server's "msg", any other failure "订单提交失败", and the pop-up stays for another try.
#include <array>
#include <memory>

#include "gold/mall/new_gold_mall_order_view_controller.hpp"
#include "platform/ui/text_field.hpp"

class GoldMallOrderVCViewController : public NewGoldMallOrderViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "GoldMallOrderVCViewController";
    static constexpr CGFloat kFieldRow = 44, kHintHeader = 40;

    std::shared_ptr<UITextField> nameField, telField, addressField;

    // ---- BaseMallViewController
    void initViews() override;
    void initData() override {}

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 2 ? 3 : 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kFieldRow; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override
    {
        return section == 2 ? kHintHeader : 0;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;

    // Ends editing and brings the list back to its top.
    void finishEditing();

protected:
    std::string missingReceiver() const override;
    nw::gold::GoldReceiver receiver() const override;

private:
    std::array<std::shared_ptr<UITableViewCell>, 3> fieldRows_;
};

namespace nw::gold {
void registerOlderGoldOrderScreen();
}  // namespace nw::gold
