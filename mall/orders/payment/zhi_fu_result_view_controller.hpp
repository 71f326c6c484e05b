#pragma once
// "付款成功" / "付款失败": the outcome of a mall payment once the server was told of it, pushed by
// the payment screen after its report (and by the confirmation after an order that deductions
// paid in full). A red header says paid ("付款成功", "您的包裹已整装待发~") or not ("付款失败",
// "请继续支付试试看吧~"); the bar's title follows it.
//
// Paid: "查看订单" (from a web mall payment it first tells the web mall to reload, posting
// "refreshMallView" with {"reloadPage": 1}, and returns to the root) pushes the mall order list;
// "继续购物" posts "refreshMallView" with {"goOnShopping": 1} and returns to the root; back returns
// to the root. Not paid: "继续支付" and back pop this page only, back to the payment screen.
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class ZhiFuResultViewController : public UIViewController {
public:
    static constexpr const char* kClassName = "ZhiFuResultViewController";
    static constexpr const char* kPaidTitle = "付款成功";
    static constexpr const char* kUnpaidTitle = "付款失败";
    static constexpr const char* kRefreshMallNotification = "refreshMallView";

    std::string strType;   // "1": paid
    std::string backType;  // "mallOrder": the payment came from a web mall page

    bool paid() const { return strType == "1"; }
    std::shared_ptr<KWNavigationBar> navBar();
    std::shared_ptr<UIView> headerView();
    std::shared_ptr<UIButton> seeOrderButton, goOnShoppingButton, goOnPayButton;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- the page's own actions
    void back();
    void seeOrder();
    void goOnShopping();
    void goOnPay();

private:
    std::shared_ptr<UIButton> makeButton(const std::string& title, const char* background, CGFloat x, CGFloat y);
    std::shared_ptr<KWNavigationBar> navBar_;
    std::shared_ptr<UIView> header_;
};
