#pragma once
// The bar of the show screens: white, shadow "#e6e6e6", the back arrow "fanhui_new" at the left,
// the add button "woxiu_add_show" at the right and "我秀" in the centre. The back arrow pops; the
// add button is the subclass's (side 2).
#include "foundation/screens/qj_view_controller_plus.hpp"

class QJShowmeBaseViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJViewControllerPlus::navgationBarPlusDidClicked;
};

// The bar of the show detail screens: the back arrow and "详情", no right button.
class QJShowmeDetailBaseViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJViewControllerPlus::navgationBarPlusDidClicked;
};
