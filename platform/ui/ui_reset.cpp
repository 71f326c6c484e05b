/*
 * Puts the interface's process-wide state back to a start, for the next test or for the end of a
 * run. Both functions begin with pending transitions, the first responder and the keyboard, and
 * take the windows down before the application object. The second also resets the main run loop.
 */
#include "platform/ui/ui_reset.hpp"

#include "platform/core/run_loop.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

namespace nw {

void resetUserInterface()
{
    discardPendingTransitions();
    // Resigns before the windows go, while the responder can still be in its view tree.
    if (auto first = UIResponder::currentFirstResponder()) first->resignFirstResponder();
    Keyboard::reset();
    resetToasts();
    UIPasteboard::reset();
    PhotoBrowser::resetRecords();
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

void endUserInterface()
{
    discardPendingTransitions();
    if (auto first = UIResponder::currentFirstResponder()) first->resignFirstResponder();
    Keyboard::reset();
    resetAlerts();
    resetToasts();
    UIMenuController::reset();
    // The windows and the delegate that holds the key window: every screen goes with them.
    UIWindow::resetAll();
    UIApplication::reset();
    // Blocks still queued or timed hold screens and views; releasing them may queue more.
    auto& loop = RunLoop::main();
    // Stops at the first round that leaves neither a queued turn nor a timer; the limit keeps work
    // that queues itself again from looping forever.
    for (int round = 0; round < 16; ++round) {
        loop.reset();
        if (!loop.hasQueuedTurns() && !loop.nextFireTime()) break;
    }
    resetViewAnimations();
    UIView::runLayoutPass();
}

}  // namespace nw
