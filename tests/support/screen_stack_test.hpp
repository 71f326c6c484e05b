#pragma once
// The fixture of screen tests that push onto a navigation stack: test hosts, a key window with a
// navigation controller over a plain root screen (made by makeStack() once the test's screens are
// registered), screens of other libraries registered as recording stand-ins (class name and
// arguments kept in `opened`), and the member's sign-in in the user defaults.
#include <string>
#include <utility>
#include <vector>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class ScreenStackTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
    }

    void TearDown() override
    {
        ScreenRegistry::reset();
        LoginScreen::reset();
        UiTest::TearDown();
    }

    void makeStack()
    {
        root = UIViewController::make<UIViewController>();
        navigation = UINavigationController::withRootViewController(root);
        window->setRootViewController(navigation);
        navigation->view();
        pump();
    }

    // `className` opens a plain screen and is noted in `opened`.
    void standIn(const std::string& className)
    {
        ScreenRegistry::registerScreen(className, [this, className](const Json& arguments) {
            opened.emplace_back(className, arguments);
            return UIViewController::make<UIViewController>();
        });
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
