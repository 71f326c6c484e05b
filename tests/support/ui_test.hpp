#pragma once
// A fixture for view and controller tests: the platform fixture plus a fresh screen (the default
// 320 x 568 profile), application, window registry, touch history and layout queue, and a key
// window of the screen's size; helpers that show screens in a navigation stack and read the alerts
// and toasts on screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/platform_test.hpp"

class UIWebView;

namespace nw::test {

class UiTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A navigation controller over a plain root page, made the window's root.
    std::shared_ptr<UINavigationController> showNavigation();
    // `screen` as the root of a navigation controller that becomes the window's root, its view
    // loaded and the run loop served.
    void showAsRoot(const std::shared_ptr<UIViewController>& screen);
    // Pushes `screen` on `navigation`, loads its view and serves the run loop; gives the screen.
    template <class Screen>
    std::shared_ptr<Screen> pushLoaded(UINavigationController& navigation, std::shared_ptr<Screen> screen)
    {
        navigation.pushViewController(screen, false);
        screen->view();
        pump();
        return screen;
    }
    // Pushes `screen` over a plain root in a navigation controller that becomes the window's root,
    // loads its view and serves the run loop; gives the navigation controller.
    std::shared_ptr<UINavigationController> pushOverRoot(const std::shared_ptr<UIViewController>& screen);
    // Runs `script` in the web view's page, then serves the run loop; gives the script's result.
    std::string runScript(UIWebView& webView, const std::string& script);
    // The message of the newest alert on screen, or "" where none shows.
    static std::string lastAlert();
    // Presses the first button of every alert on screen, then serves the run loop.
    void closeAlerts();

    std::shared_ptr<UIWindow> window;
};

// The first view of type T in the tree under `view` (the view itself included), depth first, or null.
template <class T> std::shared_ptr<T> findView(const std::shared_ptr<UIView>& view)
{
    if (!view) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
    for (const auto& sub : view->subviews())
        if (auto found = findView<T>(sub)) return found;
    return nullptr;
}

// The texts of the toasts in the log (emptied before each test), oldest first.
std::vector<std::string> toastTexts();
// Whether the log holds a toast with that text.
bool toastShown(const std::string& text);

}  // namespace nw::test
