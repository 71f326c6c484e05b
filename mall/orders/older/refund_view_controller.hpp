#pragma once
// "申请退款" for an older group-buy order, and its refund progress. Both are opened by the order
// detail (until it lands, by class name with an order record) and show the order's first goods
// line.
//
// RefundViewController: the goods name, "退款数量", "退款金额" (the order total "orderamount", which
// is what the application sends), the only way "原路返回 (3-5个工作日)", and "确认退款", which sends
// "set.order.refundapply" ("uid", "money", "admin" = the line's goods id, "orderId") off the main
// thread behind a HUD, taking no second tap meanwhile. "state" 1 calls `block` with NO and pops;
// a refusal alerts the server's "msg"; no answer changes nothing (an action is never answered
// from a stored reply).
//
// ScheduleViewController: "退款金额" (the order total the application sent, as on the form), "数量", "团购券" (empty: the order has
// no voucher number), "退回账户" "支付宝", then "退款流程" with three red numbered steps. It asks
// the server nothing.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

class RefundViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "RefundViewController";
    static constexpr const char* kTitle = "申请退款";

    Json dataDic = Json::object();
    std::function<void(bool)> block;
    std::string userID;
    bool sending = false;

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> refundTableView;
    std::shared_ptr<UIButton> submitButton;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 3 : 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 44; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override
    {
        return section == 0 ? 20 : 70;
    }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;

    // ---- the screen's own actions
    void sectionToOneButton();

private:
    Json line_ = Json::object();
    std::shared_ptr<UIView> footer_;
    void applied(const Json& reply);
};

class ScheduleTableViewCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::shared_ptr<UILabel> scheduleTitleLab, scheduleContentLab, numberLab, topLine, botLine;
    std::shared_ptr<UIImageView> scheduleImageView;
};

class ScheduleViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "ScheduleViewController";
    static const std::array<const char*, 4>& titles();
    static const std::array<const char*, 3>& titles1();
    static const std::array<const char*, 3>& titles2();

    Json dataDic = Json::object();
    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> scheduleTableView;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long) override { return 4; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override
    {
        return section == 0 ? 15 : 0;
    }

private:
    Json line_ = Json::object();
};
