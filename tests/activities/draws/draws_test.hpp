#pragma once
// The fixture of the draw screens: a key window with a navigation controller over a plain root
// screen, test hosts, the draw screens registered, the screens of other libraries (login, phone
// binding) registered as recording stand-ins, and helpers for signing in and reading what was sent.
#include <string>
#include <utility>
#include <vector>

#include "activities/draws/draw_screens.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

using Reply = ScriptedTransport::Reply;

// A reply envelope of the rows ("{record}" is one row, "{}" none).
inline Json drawEnvelope(std::vector<Json> rows) { return {{"data", Json(std::move(rows))}, {"verification", 1}}; }

class DrawsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        draws::registerDrawScreens();
        ScreenRegistry::registerScreen("BindPhoneViewController", [this](const Json& arguments) {
            opened.emplace_back("BindPhoneViewController", arguments);
            return UIViewController::make<UIViewController>();
        });
        LoginScreen::setMaker([this](LoginContinuation) {
            opened.emplace_back(LoginScreen::kClassName, Json::object());
            return UIViewController::make<UIViewController>();
        });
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
        screen->viewDidAppear(false);
        pump();
        return screen;
    }

    // The class name of the screen on top of the stack as the registry made it, or of a stand-in.
    std::string topName() const
    {
        auto top = navigation->viewControllers().back();
        std::string name = ScreenRegistry::classNameOf(top);
        if (name.empty() && !opened.empty()) name = opened.back().first;
        return name;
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

inline const Json kPhoneMember = {{"userid", 57}, {"usermobile", "13800001111"}, {"Nolvet", "读者"}};
inline const Json kNoPhoneMember = {{"userid", 58}, {"usermobile", ""}};

}  // namespace nw::test
