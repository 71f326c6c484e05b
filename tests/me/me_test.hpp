#pragma once
// The fixture of the member centre's screens: a key window with a navigation controller over a
// plain root screen, test hosts, every screen another library owns registered as a recording
// stand-in (its class name and arguments are kept), and helpers that read what was sent.
#include <string>
#include <utility>
#include <vector>

#include "foundation/screens/screen_registry.hpp"
#include "me/centre/me_screens.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

using Reply = ScriptedTransport::Reply;

inline Json meEnvelope(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }

class MeTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        me::registerMeScreens();
        for (const char* name :
             {"LoginViewController", "RQUserInfoVC", "RQPersonDynamicVC", "RQMyOrderViewController",
              "RQWalletViewController", "RQVouchersViewController", "GoldMallViewController", "FamilyViewController",
              "FamilyNewViewController", "RQSignInViewController", "QJSearchViewController",
              "DOVuzaDetailViewController", "DOVuzaAlbumViewController", "LivingViewController", "RQWMallDetailsVC",
              "DOVuzaSpecialTopicViewController", "ZhiBoDetailVC"}) {
            const std::string className = name;
            ScreenRegistry::registerScreen(className, [this, className](const Json& arguments) {
                opened.emplace_back(className, arguments);
                return UIViewController::make<UIViewController>();
            });
        }
        root = UIViewController::make<UIViewController>();
        navigation = UINavigationController::withRootViewController(root);
        window->setRootViewController(navigation);
        navigation->view();
        pump();
    }

    void TearDown() override
    {
        ScreenRegistry::reset();
        LoginScreen::reset();
        UiTest::TearDown();
    }

    template <class T> std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        navigation->pushViewController(screen, false);
        screen->view();
        screen->viewWillAppear(false);
        pump();
        return screen;
    }

    // The class names opened since the last call.
    std::vector<std::string> takeOpened()
    {
        std::vector<std::string> names;
        for (const auto& [name, arguments] : opened) names.push_back(name);
        opened.clear();
        return names;
    }

    std::vector<std::string> toastTexts()
    {
        std::vector<std::string> texts;
        for (const auto& record : toastLog()) texts.push_back(record.text);
        resetToasts();
        return texts;
    }

    static NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

    static void signIn(const Json& record)
    {
        defaults().setObject(record, "infoDic");
        defaults().setObject(record.value("userid", Json()), "userid");
        defaults().setBool(true, "isLogin");
    }
    static void signOut()
    {
        defaults().removeObjectForKey("infoDic");
        defaults().removeObjectForKey("userid");
        defaults().setBool(false, "isLogin");
    }

    std::vector<std::pair<std::string, Json>> opened;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace nw::test
