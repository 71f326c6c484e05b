#pragma once
// "申请退款": the refund of a whole paid mall order, opened by the order list's "退款" with the
// order. The member marks one of five reasons and submits: "set.onlineshop.orderrefund" (mall
// API: "uid", "orderid", "money" = the order's total with two decimals, "appremark" = the reason,
// "siteid"). No reason toasts "请选择退款理由" and sends nothing. The reply's "msg" comes as an
// alert; state 1 also pops the form, back to the list. A failed or refused request says nothing and
// the member may submit again; while a request runs the button takes no tap.
//
// RefundTableViewCell is the two-layout row of the older refund progress: "Cell" a title and a
// value, "cell" a title and a picture.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "mall/orders/mall/order_list_records.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class WMApplyRCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMApplyRCell";
    static std::shared_ptr<WMApplyRCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UIButton> btnState;
    std::shared_ptr<UILabel> labTitle;
};

class RefundTableViewCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UILabel> refundTitleLab, refundContentLab;
    std::shared_ptr<UIImageView> refundContentImageView;

private:
    void refundTableViewCellSetTypeToUp();
    void refundTableViewSetTypeToNext();
};

class ApplyReturnViewController : public BaseTableViewController {
public:
    static constexpr const char* kClassName = "ApplyReturnViewController";
    static constexpr const char* kNoReason = "请选择退款理由";
    static constexpr long kMarkTagBase = 10;
    static const std::array<const char*, 5>& reasons();

    RQMyOrderBaseClass model;
    std::string strReason;
    std::shared_ptr<UIView> headView;
    std::shared_ptr<UIButton> btnSub;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the form's own actions
    void btnClickedForReturnApply();
    bool sending() const { return sending_; }

private:
    bool sending_ = false;
};
