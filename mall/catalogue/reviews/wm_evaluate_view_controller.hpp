#pragma once
// The page after the member confirmed a mall order's receipt: the bar "付款成功", a note, and
// "查看订单" (back to the order list) and "评价订单" (the review form for the same order).
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class WMEvaluateViewController : public UIViewController {
public:
    static constexpr const char* kClassName = "WMEvaluateViewController";
    static constexpr const char* kNote = "确认收货成功，快去评价一下吧";

    void setModel(const Json& order) { Model = order; }
    Json Model;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UILabel> goldLabel;
    std::shared_ptr<UIButton> btnSeeOrder, btnEvaluate;

    void viewDidLoad() override;
    void back();
    void seeOrder();
    void evaluate();
};
