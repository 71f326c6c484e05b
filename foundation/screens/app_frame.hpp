#pragma once
// The application's frame: the responder that turns a touch on the status bar into
// "kStatusBarTappedNotification", the tab and navigation containers that let the front screen
// decide about rotation, and the push and pop transitions of the kit's screens.
#include <memory>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/qj_navgation_bar.hpp"  // kStatusBarTappedNotification

class UIImage;

// The responder base of the application delegate: touches that no view took (the status-bar band
// among them) reach it.
class QJResponder : public UIApplicationDelegate {
public:
    // A touch inside the status bar's frame (in key-window coordinates) posts the notification
    // once; any other touch does nothing more.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
};

class QJTabBarController : public UITabBarController {
public:
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    int preferredInterfaceOrientationForPresentation() const override;
};

class QJNavigationController : public UINavigationController {
public:
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    int preferredInterfaceOrientationForPresentation() const override;
};

// Push and pop with a layer transition on the navigation controller's view, or pop with an animated
// snapshot of it.
//
// Pop styles: 0 is the plain transition from the left; 10 moves the snapshot into the given frame,
// or is the plain transition when that frame holds the point (0, 0). Any other style pops at once
// and animates a snapshot of the old screen over the key window while it fades: 1 out to the left,
// 2 out to the right, 3 up, 4 down (squeezed flat), 5 to 8 shrunk to a fifth into the top-left,
// bottom-left, top-right or bottom-right corner, 9 fade only, 11 grown by half; other values
// flatten it into the middle. The snapshot leaves the window when its animation ends.
class QJSegueViewController {
public:
    // 0 becomes 0.38 s, anything above 1 becomes 1 s.
    static double normalizedDuration(double duration);

    static void pushViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                           const std::shared_ptr<UIViewController>& dest,
                                                           double duration);
    static void pushViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                           const std::shared_ptr<UIViewController>& dest)
    {
        pushViewControllerWithNavigationController(navigation, dest, 0.4);
    }
    static void popViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation)
    {
        popViewControllerWithNavigationController(navigation, 0);
    }
    static void popViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                          double duration)
    {
        popViewControllerWithNavigationController(navigation, duration, 0L, CGRectZero);
    }
    static void popViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                          double duration, long style)
    {
        popViewControllerWithNavigationController(navigation, duration, style, CGRectZero);
    }
    static void popViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                          double duration, CGRect frame)
    {
        popViewControllerWithNavigationController(navigation, duration, 10L, frame);
    }
    static void popViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                          CGRect frame)
    {
        popViewControllerWithNavigationController(navigation, 0, 10L, frame);
    }
    static void popViewControllerWithNavigationController(const std::shared_ptr<UINavigationController>& navigation,
                                                          double duration, long style, CGRect frame);

    // The application's key window.
    static std::shared_ptr<UIWindow> window();
    // The view's layer drawn into a transparent bitmap of that size at scale 1.
    static std::shared_ptr<UIImage> imageWithView(const std::shared_ptr<UIView>& view, CGSize size);
    // An image view of the key window's size showing the view at that size, already in the key window
    // (null without a key window).
    static std::shared_ptr<UIImageView> imageViewWithView(const std::shared_ptr<UIView>& view);
};
