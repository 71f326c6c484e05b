#include "platform/ui/ui_reset.hpp"

#include "platform/ui/alert.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

namespace nw {

void resetUserInterface()
{
    discardPendingTransitions();
    if (auto first = UIResponder::currentFirstResponder()) first->resignFirstResponder();
    UIWindow::resetAll();
    UIApplication::reset();
    UIScreen::setProfile(ScreenProfile{});
    UIView::setDefaultTintColor(UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
    UIView::runLayoutPass();
    resetTouches();
    resetViewAnimations();
    resetAlerts();
    UIMenuController::reset();
}

}  // namespace nw
