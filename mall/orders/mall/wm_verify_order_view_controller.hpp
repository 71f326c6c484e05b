#pragma once
// "确认订单": the step between choosing mall goods and paying. From the top: the delivery address
// (or the hint to add one), the goods (picture, name, chosen options, price, quantity and a message to the
// seller each) with a summary row, the freight, the red-packet, coupon and gold rows the server
// offers, its notice, and the bar with the amount to pay and "提交订单".
//
// Opened through the screen registry ("WMVerifyOrderViewController") by the cart's checkout
// (`goodsArr` the checked items, `shopCartIndex` their cart positions), buy-now (one item) and a
// web page's "ordergoods" (`goodsArr` as JSON text; text that is not an array gives no goods). A
// guest gets the login screen instead.
//
// Calls: "get.onlineshop.ordersure" ("products", "addressid": 0 for the default address) when
// opened under the "加载中" cover, and again each time the screen shows after the address list or
// the identity screen was opened or an order was made here; "get.onlineshop.myidcardcheck" after
// it, under the cover for cross-border goods.
// A failed or empty reply only removes the cover: the first time that leaves the no-address row,
// no deductions and an empty notice; later, the offer shown stays. The address shown is the
// first the reply lists (the server puts the one asked for first). Chosen deductions stay across
// reloads while the new offer still offers them; what the unpaid order made here holds counts as
// offered (replacing that order frees it). One the offer no longer holds goes, its amount back on
// the total, and a toast says so ("所选优惠券已不可用，合计已重新计算").
//
// "提交订单" without an address alerts "请填写收货地址". Cross-border goods without an identity on
// record first show a card asking for the receiver's legal name and ID number, whose "确定" opens
// "认证信息", whose "保存" makes this confirmation's order; otherwise the order is created here
// (see order_submission.hpp), after the notice
// "您已经认证，可直接确认订单进行购买" only for a member whose identity is on record (the name and
// number go with cross-border goods alone). One confirmation keeps one unpaid order: back from the
// payment, "提交订单" with nothing changed pays the order made here, at its amount; with the
// address, a deduction or a message changed it replaces that order (cancelled, what it held freed)
// by the new one. The buyer messages stay
// with their goods as typed, also when rows scroll away; a row never shown sends "".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mall/orders/mall/order_deductions.hpp"
#include "mall/orders/mall/order_records.hpp"
#include "mall/orders/mall/verify_order_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class WMVerifyOrderViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "WMVerifyOrderViewController";
    static constexpr const char* kTitle = "确认订单";
    static constexpr const char* kNoAddress = "请填写收货地址";
    static constexpr const char* kIdentityNotice =
        "由于跨境商品均由国内保税仓发货，所以请填写收货人的真实姓名与身份证号码。";
    static constexpr const char* kCertifiedNotice = "您已经认证，可直接确认订单进行购买";
    static constexpr long kMessageTag = 1000, kDeductionTag = 50;
    enum Section : long { addressSection = 0, goodsSection = 1, offerSection = 2 };

    // ---- set by the opener
    std::vector<Json> goodsArr;
    std::vector<std::int64_t> shopCartIndex;

    // ---- state
    std::shared_ptr<RQSureOrderModel> SureModel;
    Json sendGoodsArr = Json::array();
    std::string sendGoodsStr;
    long goodsRow = 1;
    std::int64_t goodsNum = 0;
    nw::money::Cents goodsSum = 0;  // before deductions, for the summary row
    nw::orders::OrderDeductions deductions;
    std::int64_t addressID = 0;
    long identityState = 0;
    std::string identityName, identityIDCard;
    Json orderDic = Json::object();
    std::string orderID;
    long refresh = 0;
    // The unpaid order made here: the parameters that made it, the amount it leaves to pay (none:
    // it did not read) and what it holds of the offer.
    struct PlacedOrder {
        std::string orderID;
        Json orderDic;
        std::optional<nw::money::Cents> due;
        nw::orders::HeldDeductions held;
    };
    std::optional<PlacedOrder> placed;

    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<VerifyOrderView> verifyView;
    std::shared_ptr<UIView> hudView;
    std::shared_ptr<DeOrderView> identityView;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0.1; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override
    {
        return section == goodsSection ? 10 : 0.1;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didEndDisplayingCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&) override;

    // ---- the screen's own actions
    void requestOrderSure();
    void verifyOrderBtnClicked();
    void clickedForIdentity();
    // The remark of each goods entry as typed so far.
    const std::vector<std::string>& remarks();

private:
    void sumGoods();
    // `covered`: the loading cover waits for the answer.
    void checkIdentity(bool covered);
    // Makes the order of `orderDic` (or pays the unpaid one made from the same parameters), its
    // notice and the payment shown over `from`.
    void placeOrder(const std::shared_ptr<UIViewController>& from, const std::string& notice);
    void uncover();
    void showPayable();
    void openAddressList();
    void openDeductionPicker(nw::orders::DeductionRow row);
    void answered(nw::orders::DeductionRow row, const std::string& text);
    void keepRemarksOfShownRows();
    void keepRemark(const std::shared_ptr<UITableViewCell>& cell);
    std::shared_ptr<UITableViewCell> goodsCell(UITableView& tableView, long row);
    std::shared_ptr<UITableViewCell> summaryCell(UITableView& tableView);
    std::shared_ptr<UITableViewCell> offerCell(UITableView& tableView, long row);
    std::vector<std::string> remarks_;
};

namespace nw::orders {
// Registers the confirmation and the identity screen with the screen registry.
void registerOrderScreens();
}  // namespace nw::orders
