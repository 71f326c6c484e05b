/*
 * Sets up and tears down the interface around each test and gives tests short ways to show a
 * screen, run page script and read alerts and toasts. The helpers that show a given screen ask for
 * its view, which loads it, and then pump the run loop, so a test sees the settled state when they
 * return. SetUp must have run first, since they put their navigation controller into the window it
 * makes.
 */
#include "tests/support/ui_test.hpp"

#include "platform/ui/alert.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/ui_reset.hpp"
#include "platform/web/web_view.hpp"

namespace nw::test {

void UiTest::SetUp()
{
    PlatformTest::SetUp();
    resetUserInterface();
    window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
}

void UiTest::TearDown()
{
    // Undoes SetUp in reverse: the window goes before the interface state is reset, and the
    // platform fixture goes last.
    window.reset();
    resetUserInterface();
    PlatformTest::TearDown();
}

std::shared_ptr<UINavigationController> UiTest::showNavigation()
{
    auto navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(navigation);
    return navigation;
}

void UiTest::showAsRoot(const std::shared_ptr<UIViewController>& screen)
{
    window->setRootViewController(UINavigationController::withRootViewController(screen));
    screen->view();
    pump();
}

std::shared_ptr<UINavigationController> UiTest::pushOverRoot(const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = showNavigation();
    pushLoaded(*navigation, screen);
    return navigation;
}

std::string UiTest::runScript(UIWebView& webView, const std::string& script)
{
    std::string result = webView.stringByEvaluatingJavaScriptFromString(script);
    pump();
    return result;
}

std::string UiTest::lastAlert()
{
    auto alerts = visibleAlerts();
    return alerts.empty() ? "" : alerts.back()->alertMessage();
}

void UiTest::closeAlerts()
{
    for (const auto& alert : visibleAlerts()) alert->pressButton(0);
    pump();
}

std::vector<std::string> toastTexts()
{
    std::vector<std::string> texts;
    for (const auto& record : toastLog()) texts.push_back(record.text);
    return texts;
}

bool toastShown(const std::string& text)
{
    for (const auto& record : toastLog())
        if (record.text == text) return true;
    return false;
}

}  // namespace nw::test
