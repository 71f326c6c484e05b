#pragma once
// "我的钱包": the member's balance on a dark panel under a dark bar, the withdrawal button, and
// three tiles below: "红包" (MyRedEnvelopeViewController), "优惠券" (MyCouponsViewController), both
// through the registry, and "敬请期待", which opens nothing. The bar's "收支明细" opens the records
// (RQPaymentDetailsVC). Opened by the me tab's "我的钱包" row.
//
// Calls (news API, GET): "get.member.balance" ("userid") when the page is built and after an
// accepted withdrawal; its first record's "account" is read as money and shown as "￥…" as
// received. "update.member.balance" ("userid", "account" = that balance in yuan with two decimals)
// after the member confirms the withdrawal card; its reply's "msg" is shown in an alert, whatever
// the state. A failed or refused balance, one without a record, or one that is not an amount keeps
// "￥--" and leaves the withdrawal button inert, so nothing is asked of the server before the page
// knows the balance; a balance of zero or less says "暂无可提现的余额" and sends nothing. While a
// withdrawal is under way the button is off; one lost on the network says so.
//
// The status bar is light while the page shows and back to the default when it goes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

class RQWalletViewController : public BaseMallViewController {
public:
    static constexpr const char* kClassName = "RQWalletViewController";
    static constexpr const char* kRefundQuestion =
        "申请提现后系统将向平台发出提现申请，稍后会有客服人员跟您联系，是否确认取现？";
    // The tiles' tags, left to right.
    static constexpr long kRedPacketTag = 100, kCouponTag = 101, kMoreTag = 102;

    // The balance exactly as received; none until the reply arrives.
    std::optional<std::string> strMoney;
    // The balance in cents, when it is an amount of money.
    std::optional<std::int64_t> balanceCents;
    // A withdrawal is under way.
    bool withdrawing = false;
    std::shared_ptr<UIView> goldView;
    std::shared_ptr<UILabel> labMoney;
    std::shared_ptr<UIButton> btnRefund;
    // The white panel of the three tiles under goldView.
    std::shared_ptr<UIView> tilePanel;
    // The withdrawal card while it is shown.
    std::shared_ptr<DeOrderView> refundView;

    // The tile panel's height: 133 on screens below 736 points, scaled by height / 667 above.
    static CGFloat panelHeight(CGFloat screenHeight);
    // A tile icon's side: 51 on screens below 736 points, scaled by width / 375 above.
    static CGFloat iconSide(CGFloat screenWidth, CGFloat screenHeight);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initViews() override;
    void initData() override;

    // ---- the page's own actions
    void btnRightClicked() override;
    void btnClickedForNext(const std::shared_ptr<UIButton>& button);
    void btnClickedForRefund();
    void sureRefund();

protected:
    Look look() const override;

private:
    void makeGoldView();
    void loadBalance();
    void makeTiles();
    void push(const char* className);
};

namespace nw::wallet {
// Registers the wallet and its records as member screens.
void registerWalletScreens();
}  // namespace nw::wallet
