#pragma once
// The quantity stepper of the group-buy pages: "-", the number (starting at "1") and "+", framed by a
// 1-point "#EEEEEE" line. The owner adds the buttons' actions and reads and writes the number.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class RQBuyToolView : public UIView {
public:
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIButton> cutBtn, addBtn;
    std::shared_ptr<UILabel> numberLab;
};
