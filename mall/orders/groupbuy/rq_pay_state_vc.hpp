#pragma once
// "付款成功" / "付款失败" after a group-buy payment, pushed by the pay way once per outcome. Paid:
// "查看订单" (the order's state page) and "继续购物" (back to the root); not paid: "继续支付" (back to
// the pay way, which keeps the chosen way).
#include <memory>
#include <string>

#include "foundation/screens/rq_base_vc.hpp"

class RQPayStateVC : public RQBaseVC {
public:
    static constexpr const char* kClassName = "RQPayStateVC";

    long payState = 1;  // 0 paid
    std::string orderid;

    std::shared_ptr<UILabel> titleLab, describLab;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UIButton> showMoreBtn, goBuyBtn, goshopBtn;

    void viewDidLoad() override;

    void gotoOrderList();
    void payOrder();
    void goShoping();
};
