#pragma once
// The bars of the tip screens. QJReporterAwardBaseViewController (the tip screen): a red bar
// (#ee0c00) with a white back arrow, the white title "赞赏" and the right item "我的赞赏".
// QJReporterAwardBackViewController (the result page and the tip list): a white bar with a grey
// shadow line and the dark back arrow; the subclass sets its title. A left tap pops the screen.
#include <memory>

#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/ui/label.hpp"

class QJReporterAwardBaseViewController : public QJViewControllerPlus {
public:
    static constexpr const char* kTitle = "赞赏";
    static constexpr const char* kMyTips = "我的赞赏";

    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJViewControllerPlus::navgationBarPlusDidClicked;
};

class QJReporterAwardBackViewController : public QJBackViewController {
public:
    static constexpr const char* kTitleColour = "#909090";
    static constexpr CGFloat kTitleSize = 19;

    void viewDidLoad() override;
};
