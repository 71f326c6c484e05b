#pragma once
// The bases of the newer draw screens: the kit's white bar with the back arrow (a tap pops) and a
// grey title at 19 points.
//
// QJShakeBackViewController: titled "我的奖品"; the prize pages, the prize overview, the winners
// and the QR page derive from it. QJShakeBaseViewController: titled "摇一摇", with the label
// "我的奖品" at the right of the bar, which the shake screen answers.
#include <memory>
#include <string>

#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/label.hpp"

class QJShakeBackViewController : public QJBackViewController {
public:
    void viewDidLoad() override;

protected:
    // The grey bar title at 19 points.
    void setGreyTitle(const std::string& title);
    // A 60 x 35 grey label at 14 points, right-aligned, that takes taps (for the bar's right side).
    static std::shared_ptr<UILabel> makeRightLabel(const std::string& text);
};

class QJShakeBaseViewController : public QJShakeBackViewController {
public:
    void viewDidLoad() override;
};
