#pragma once
// The full-screen refund notice of the mall order list: a white card with the message and
// "我知道了" slid up from the bottom over a dimmed screen. Only the button closes it; touches
// elsewhere go nowhere.
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"

class RQRefundView : public UIView {
public:
    static constexpr const char* kPromotionMessage = "  该订单内的商品属于满减促销商品，暂不支持退款，请见谅！";
    // `initWithFrame:withTitle:`.
    static std::shared_ptr<RQRefundView> make(CGRect frame, const std::string& title);

    void showRefundView();
    void hiddenRefundView();
    void removeView();

    std::shared_ptr<UIView> bgView;
    std::shared_ptr<UIButton> btnSure;

private:
    void slide(CGFloat fromTop, CGFloat toTop);
};
