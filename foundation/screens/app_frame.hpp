#pragma once
// The application's frame: the responder that turns a touch on the status bar into
// "kStatusBarTappedNotification", the tab and navigation containers that let the front screen
// decide about rotation, and the push and pop transitions of the kit's screens.
#include <memory>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/responder.hpp"
#include "platform/ui/tab_bar_controller.hpp"

inline constexpr const char* kStatusBarTappedNotification = "kStatusBarTappedNotification";

// The responder base of the application delegate.
class QJResponder : public UIResponder {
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

// Push and pop with a layer transition on the navigation controller's view.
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
                                                          double duration);
};
