// The Nearwell app. At launch it checks that the request cipher works (every signed call depends
// on it), registers the client's request layer and model classes, then runs the app in a window
// or headless (app/shell/nearwell.hpp).
#include <cstdio>

#include "api/config/api_config.hpp"
#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_models.hpp"
#include "app/launch/own_hosts.hpp"
#include "app/shell/nearwell.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/window.hpp"

namespace {

// What the app shows until its own launch is built: the five tabs, each a screen that shows its
// title.
class LaunchPlaceholder : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication&, const Json&) override
    {
        window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setBackgroundColor(UIColor::whiteColor());
        std::vector<std::shared_ptr<UIViewController>> tabs;
        for (const char* title : {"新闻", "政务", "广场", "商城", "我"}) {
            auto screen = UIViewController::make();
            screen->setTitle(title);
            auto label = UIView::make<UILabel>(CGRect{{0, 200}, {UIScreen::mainScreen()->bounds().size.width, 40}});
            label->setText(title);
            label->textAlignment = NSTextAlignmentCenter;
            label->font = UIFont::boldSystemFontOfSize(28);
            screen->view()->setBackgroundColor(UIColor::whiteColor());
            screen->view()->addSubview(label);
            auto navigation = UINavigationController::withRootViewController(screen);
            navigation->tabBarItem()->title = title;
            tabs.push_back(navigation);
        }
        auto root = UIViewController::make<UITabBarController>();
        root->setViewControllers(tabs);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return true;
    }
};

}  // namespace

// Fontconfig keeps its font caches for the life of the process; the leak checker of the sanitizer
// build is told not to report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv)
{
    if (!nw::api::verifyRequestCipher()) {
        std::fputs("Nearwell: the request cipher does not work here; no call could be signed.\n", stderr);
        return 1;
    }
    nw::api::registerRequestLayer();
    nw::app::registerModelClasses();
    // The delegate is made once the run's settings are final, so the allow-list follows them.
    return nw::shell::runNearwell(argc, argv, [] {
        nw::app::allowScriptsOnOwnHosts();
        return std::make_shared<LaunchPlaceholder>();
    });
}
