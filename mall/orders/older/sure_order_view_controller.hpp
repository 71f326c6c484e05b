#pragma once
// "确认订单" for an existing unpaid order of the older group-buy generation: opened by the order
// list's pay button and by the order detail's pay row (until it lands, by class name with an
// order record). Rows: the first goods line's name with its unit price "%@元", "数量:" and
// "总价:" (red); then "选择支付方式": Alipay, and WeChat Pay when WeChat is installed.
//
// "提交订单" fetches the pay parameters of the chosen way (OlderPayment), asks "订单已提交现在是否
// 支付" and hands them to the kit; a failed fetch alerts "订单提交失败". A paid attempt of this
// screen is reported ("get.order.pay"); the server's "state" 1 returns to the order list (which
// reloads its current tab) or the group-buy goods list, whichever is lower in the stack; a
// refusal alerts the server's "msg". "取消" returns to the goods list when one is in the stack.
// A payment the server has not confirmed is never offered again before the order's state says it
// is unpaid (OlderPayment::confirm and whenUnpaid).
#include <memory>
#include <string>

#include "mall/orders/older/older_pay_screen.hpp"
#include "platform/core/json.hpp"

class SureOrderViewController : public nw::older::PayScreen {
public:
    static constexpr const char* kClassName = "SureOrderViewController";
    static constexpr const char* kNoSubject = "未知商品";

    Json dataDic = Json::object();

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 44; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override
    {
        return section == 0 ? kStickyHeader : 50;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;

    // ---- the screen's own actions
    void btn_submitClick() override;
    void paygoods() override;
    // The Alipay subject: "intro" when present and not empty, else "未知商品".
    std::string subject() const;

private:
    Json line() const;
    void accepted() override;
};
