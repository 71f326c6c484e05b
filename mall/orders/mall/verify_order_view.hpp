#pragma once
// The bottom bar of the order screens: a white bar with a grey top line, the amount label at the
// left and the main action at the right ("提交订单" in white on #D64B49, 100 points scaled by width).
// The amount label is made on first use with the placeholder "合计：￥ 294"; users set its text
// ("合计：￥%.2f"), its alignment and the button's title and target.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class VerifyOrderView : public UIView {
public:
    static constexpr const char* kSubmitTitle = "提交订单";

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> verifyBtn;
    std::shared_ptr<UILabel> amountLB();

    // "合计：￥" and the amount, "合计：" in black.
    void showAmount(const std::string& yuan);

private:
    std::shared_ptr<UILabel> amount_;
};
