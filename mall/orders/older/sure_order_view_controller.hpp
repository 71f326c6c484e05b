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

#include "mall/orders/older/older_payment.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

class SureOrderViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "SureOrderViewController";
    static constexpr const char* kNoSubject = "未知商品";

    Json dataDic = Json::object();
    nw::older::PayRows payRows;
    std::string userID;
    std::shared_ptr<nw::older::OlderPayment> payment = std::make_shared<nw::older::OlderPayment>();

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> submitButton;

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
        return section == 0 ? 15 : 50;
    }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    void btn_submitClick();
    void selectPayWay(long tag);
    void paygoods();
    // The Alipay subject: "intro" when present and not empty, else "未知商品".
    std::string subject() const;

private:
    Json line() const;
    void showINfo();
    void settled(bool paid);
    void fetchPayInfo();
    void reported(const Json& reply);
};

namespace nw::older {
// Pops to the first screen of one of these classes in the stack, from the bottom; false when none.
bool popToFirst(UIViewController& screen, std::initializer_list<const char*> classNames);
}  // namespace nw::older
