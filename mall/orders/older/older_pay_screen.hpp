#pragma once
// The frame and the paying flow of the two pay screens of the older group-buy orders (the
// confirmation of a new order and the payment of an existing one): the white bar titled by the
// screen, the table with the pay-way rows and the red "提交订单" footer, and the way from the pay
// parameters through the kit to the server's report. A screen keeps its own rows, what its
// button does first, and where an accepted report leads.
//
// Paying: the pay parameters of the chosen way are fetched behind a HUD; a failed fetch alerts
// "订单提交失败". Then "订单已提交现在是否支付" asks: "确定" pays through the kit, "取消" returns to
// the group-buy goods list when one is in the stack. A paid attempt is reported ("get.order.pay",
// with "source" "weixinpay" for WeChat Pay); the server's "state" 1 calls `accepted()`, a refusal
// alerts the server's "msg".
#include <initializer_list>
#include <memory>
#include <string>

#include "mall/orders/older/older_payment.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

namespace nw::older {

class PayScreen : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    PayRows payRows;
    std::string userID;
    std::shared_ptr<OlderPayment> payment = std::make_shared<OlderPayment>();

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> submitButton;

    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // The 15-point header scrolls away instead of sticking.
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- the screen's own actions
    virtual void btn_submitClick() = 0;
    void selectPayWay(long tag);

protected:
    static constexpr CGFloat kStickyHeader = 15;

    // In viewDidLoad: the frame titled `title`, its button calling btn_submitClick.
    void loadPayFrame(const std::string& title);
    // The pay-way row `row`, its button choosing the way.
    std::shared_ptr<UITableViewCell> payWayCell(UITableView& table, long row);
    // The signed-in member's id ("userid" of the defaults) into `userID`.
    void readUserID();
    // Fetches the pay parameters for the "orderid" and "orderamount" of `order`, then asks.
    void fetchAndAsk(const Json& order, const Json* configId);
    // Pays `fee` for the order through the chosen kit and reports a paid attempt.
    void payOrder(const std::string& subject, const std::string& orderId, const std::string& fee);

    // "确定" to the question.
    virtual void paygoods() = 0;
    // The server accepted the payment report.
    virtual void accepted() = 0;
    // A fetch started by fetchAndAsk ended without paying, or its question was answered.
    virtual void askEnded() {}

private:
    void askToPayNow();
    void settled(bool paid);
    void reported(const Json& reply);

    std::string payingOrder_, payingFee_;
};

// Pops to the first screen of one of these classes in the stack, from the bottom; false when none.
bool popToFirst(UIViewController& screen, std::initializer_list<const char*> classNames);

}  // namespace nw::older
