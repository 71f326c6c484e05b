#pragma once
// The detail of one group-buy order, opened by the older group-buy order list's rows with the
// order (`dataDic`) and whether a refund may be asked (`isRefund`; not from "退款单").
//
// Rows: the goods (picture, name, "%@元" of "productamount"; opens the goods detail), "订单编号:",
// "下单时间:", "订单总价:" and, unpaid ("orderstate" "0"), "去支付" (the payment). A paid order
// (any state but "0" and "5") has the consumption-code box: "验证码" with "CouponSN" and
// "有效期" with the first 10 characters of "CouponEndDate" (from "get.order.detial", news API, by
// "orderid"; "网络不给力呀" when it fails), 110 points high with the row "申请退款" (the refund
// application) while a refund may be asked, 150 without it; an order in refund ("-3") opened from
// "退款单" shows "退款中..." with the amount and "查看退款进度>>" (the progress). Without
// `isRefund` no row reacts. An order without goods entries shows an empty goods row that opens
// nothing.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

class DetailsTableViewCell : public UITableViewCell {
public:
    // "Cell" the goods layout; any other identifier the line layout.
    static constexpr const char* kGoodsIdentifier = "Cell";
    static constexpr const char* kLineIdentifier = "LineCell";

    std::shared_ptr<UIImageView> detaImageView;
    std::shared_ptr<UILabel> detaTitleLabel, detaContentLabel, detaPriceLabel;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
};

class NOTSpendVController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "NOTSpendVController";

    Json dataDic = Json::object();
    bool isRefund = false;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> detailsTable;
    Json dic = Json::object();    // the first goods entry
    std::string refundStr;        // "orderstate" as text
    Json dicSN = Json::object();  // the consumption code's record

    // What the page shows for its state.
    bool unpaid() const { return refundStr == "0"; }
    bool codeShown() const { return refundStr != "0" && refundStr != "5"; }
    bool refundRow() const { return isRefund && codeShown(); }
    bool refundUnderWay() const { return !isRefund && refundStr == "-3"; }
    CGFloat codeBoxHeight() const { return codeShown() ? (isRefund ? 110 : 150) : 0; }
    // "CouponEndDate" cut to its first 10 characters.
    std::string validity() const;

    void init() override { hidesBottomBarWhenPushed = true; }
    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the page's own actions
    void openProgress();

private:
    void loadCode();
    void push(const char* className);
    void openRefund();
};

namespace nw::coupons {
void registerOrderCodeScreen();
}  // namespace nw::coupons
