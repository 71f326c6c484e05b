/*
 * Posts status-bar touches as a notification, passes rotation questions to the front screen, and
 * runs the push and pop transitions. The containers fall back to the UIKit answer when they have
 * no screen to ask. A push, and a plain pop, put a transition on the navigation view's layer and
 * then change the stack without animation. The other pops lay a picture of the old screen over the
 * key window, change the stack beneath it and animate the picture away.
 */
#include "foundation/screens/app_frame.hpp"

#include "platform/core/notification_center.hpp"
#include "platform/graphics/context.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/ui/window.hpp"

void QJResponder::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIResponder::touchesBegan(touches, event);
    // Only the first touch of the set counts; the others are not looked at.
    if (touches.empty() || !touches.front()) return;
    auto app = UIApplication::sharedApplication();
    // The location is taken in key-window coordinates so that it can be compared with the status
    // bar's frame.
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
    // The visible controller may be one presented over the stack, so it can differ from the top of
    // the stack.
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
    // Zero stands for "no duration given", which is how the short pop overloads pass it. Values
    // below zero come back unchanged.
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
    // Not animated, because the layer's transition already shows the change; the stack's own
    // animation would run on top of it.
    navigation->pushViewController(dest, false);
}

namespace {

// The frame (0, 0, 0, 0) and every frame that holds the point (0, 0), edges included.
bool holdsOrigin(CGRect frame)
{
    // Standardizing turns negative sizes around first: (50, 50, -60, -60) becomes (-10, -10, 60,
    // 60), which holds the origin, while (10, 10, 50, 50) does not.
    frame = CGRectStandardize(frame);
    return CGRectGetMinX(frame) <= 0 && CGRectGetMaxX(frame) >= 0 && CGRectGetMinY(frame) <= 0 &&
           CGRectGetMaxY(frame) >= 0;
}

}  // namespace

void QJSegueViewController::popViewControllerWithNavigationController(
    const std::shared_ptr<UINavigationController>& navigation, double duration, long style, CGRect frame)
{
    if (!navigation) return;
    duration = normalizedDuration(duration);
    // The overload that takes a style without a frame passes CGRectZero, so style 10 without a
    // target ends up here too.
    if (style == 0 || (style == 10 && holdsOrigin(frame))) {
        // The helper normalizes the duration again, which changes nothing: 0.38 stays 0.38.
        addPushTransition(navigation, kCATransitionFromLeft, duration);
        navigation->popViewControllerAnimated(false);
        return;
    }
    // The picture must be taken before the pop, since afterwards the navigation view shows the
    // previous screen. It already covers the window, so the sudden change beneath it is not seen.
    auto snapshot = imageViewWithView(navigation->view());
    navigation->popViewControllerAnimated(false);
    // Without a key window there is no picture; the pop has still happened, only without an
    // animation.
    if (!snapshot) return;
    const CGFloat W = snapshot->frame().size.width, H = snapshot->frame().size.height;
    constexpr CGFloat s = 0.2;
    // Both blocks hold the snapshot, and the second removes it whether or not the animation ran to
    // its end.
    UIView::animateWithDuration(duration, [snapshot, style, frame, W, H] {
        switch (style) {
        // The left edge goes from 0 to -W while the width shrinks to nothing, so the picture
        // narrows as it leaves.
        case 1: snapshot->setFrame(CGRect{{-W, 0}, {0, H}}); break;
        case 2: snapshot->setFrame(CGRect{{2 * W, 0}, {0, H}}); break;
        case 3: snapshot->setFrame(CGRect{{0, -H}, {W, 0}}); break;
        case 4: snapshot->setFrame(CGRect{{0, 2 * H}, {W, 0}}); break;
        case 5: snapshot->setFrame(CGRect{{0, 0}, {s * W, s * H}}); break;
        case 6: snapshot->setFrame(CGRect{{0, (1 - s) * H}, {s * W, s * H}}); break;
        case 7: snapshot->setFrame(CGRect{{(1 - s) * W, 0}, {s * W, s * H}}); break;
        // With W 320 and H 568 the corner styles end at 64 by 113.6; this one ends at (256,
        // 454.4), its far edges still on the window's.
        case 8: snapshot->setFrame(CGRect{{(1 - s) * W, (1 - s) * H}, {s * W, s * H}}); break;
        case 9: break;
        case 10: snapshot->setFrame(frame); break;
        // A transform scales about the centre, so a width of 320 grows to 480, 80 points beyond
        // each side.
        case 11: snapshot->setTransform(CGAffineTransformMakeScale(1.5, 1.5)); break;
        default: snapshot->setFrame(CGRect{{0, H / 2}, {W, 0}}); break;
        }
        snapshot->setAlpha(0);
    }, [snapshot](bool) { snapshot->removeFromSuperview(); });
}

std::shared_ptr<UIWindow> QJSegueViewController::window() { return UIApplication::sharedApplication()->keyWindow(); }

std::shared_ptr<UIImage> QJSegueViewController::imageWithView(const std::shared_ptr<UIView>& view, CGSize size)
{
    if (!view) return nullptr;
    // Scale 1 gives one pixel per point, whatever the screen's own scale is.
    UIGraphicsBeginImageContextWithOptions(size, false, 1.0);
    // A missing context only skips the drawing; the begin and end calls must stay paired, so do
    // not return between them.
    if (auto context = UIGraphicsGetCurrentContext()) view->layer()->renderInContext(context);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

std::shared_ptr<UIImageView> QJSegueViewController::imageViewWithView(const std::shared_ptr<UIView>& view)
{
    auto key = window();
    if (!key) return nullptr;
    // The window's size, not the view's, sets the picture's size and with it the W and H of the
    // pop animation.
    const CGSize size = key->frame().size;
    auto imageView = UIView::make<UIImageView>(CGRect{{0, 0}, size});
    imageView->setImage(imageWithView(view, size));
    key->addSubview(imageView);
    return imageView;
}
