#include "foundation/screens/app_frame.hpp"

#include "platform/core/notification_center.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

void QJResponder::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIResponder::touchesBegan(touches, event);
    if (touches.empty() || !touches.front()) return;
    auto app = UIApplication::sharedApplication();
    CGPoint location = touches.front()->locationInView(app->keyWindow());
    if (CGRectContainsPoint(app->statusBarFrame(), location))
        NSNotificationCenter::defaultCenter().postNotificationName(kStatusBarTappedNotification);
}

bool QJTabBarController::shouldAutorotate() const
{
    auto front = selectedViewController();
    return front ? front->shouldAutorotate() : UITabBarController::shouldAutorotate();
}

unsigned QJTabBarController::supportedInterfaceOrientations() const
{
    auto front = selectedViewController();
    return front ? front->supportedInterfaceOrientations() : UITabBarController::supportedInterfaceOrientations();
}

int QJTabBarController::preferredInterfaceOrientationForPresentation() const
{
    auto front = selectedViewController();
    return front ? front->preferredInterfaceOrientationForPresentation()
                 : UITabBarController::preferredInterfaceOrientationForPresentation();
}

bool QJNavigationController::shouldAutorotate() const
{
    auto front = visibleViewController();
    return front ? front->shouldAutorotate() : UINavigationController::shouldAutorotate();
}

unsigned QJNavigationController::supportedInterfaceOrientations() const
{
    auto front = visibleViewController();
    return front ? front->supportedInterfaceOrientations() : UINavigationController::supportedInterfaceOrientations();
}

int QJNavigationController::preferredInterfaceOrientationForPresentation() const
{
    auto front = visibleViewController();
    return front ? front->preferredInterfaceOrientationForPresentation()
                 : UINavigationController::preferredInterfaceOrientationForPresentation();
}

double QJSegueViewController::normalizedDuration(double duration)
{
    if (duration == 0) return 0.38;
    if (duration > 1) return 1;
    return duration;
}

namespace {

void addPushTransition(const std::shared_ptr<UINavigationController>& navigation, const char* subtype, double duration)
{
    auto transition = CATransition::animation();
    transition->type = kCATransitionPush;
    transition->subtype = subtype;
    transition->timingFunction = kCAMediaTimingFunctionDefault;
    transition->duration = QJSegueViewController::normalizedDuration(duration);
    navigation->view()->layer()->addAnimation(transition, "");
}

}  // namespace

void QJSegueViewController::pushViewControllerWithNavigationController(
    const std::shared_ptr<UINavigationController>& navigation, const std::shared_ptr<UIViewController>& dest,
    double duration)
{
    if (!navigation || !dest) return;
    addPushTransition(navigation, kCATransitionFromRight, duration);
    navigation->pushViewController(dest, false);
}

void QJSegueViewController::popViewControllerWithNavigationController(
    const std::shared_ptr<UINavigationController>& navigation, double duration)
{
    if (!navigation) return;
    addPushTransition(navigation, kCATransitionFromLeft, duration);
    navigation->popViewControllerAnimated(false);
}
