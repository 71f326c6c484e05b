#pragma once
// The stand-in screen of a tab whose root screen no feature library has registered yet: a white
// screen under the kit's bar with the tab's title. At the root of a tab it has no back button; as
// the mall it is presented over the tabs and its back button dismisses it.
#include <memory>
#include <string>

#include "foundation/screens/qj_view_controller_plus.hpp"

namespace nw::app {

class PlaceholderScreen : public QJBackViewController {
public:
    static std::shared_ptr<PlaceholderScreen> make(const std::string& title, bool dismissable);

    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJBackViewController::navgationBarPlusDidClicked;

    std::string titleText;
    bool dismissable = false;
};

}  // namespace nw::app
