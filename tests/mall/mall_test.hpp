#pragma once
// The mall tests' fixture: the API fixture with a key window, the mall's screens registered, and
// recording makers for the screens the mall opens elsewhere (every one answers a plain screen and
// keeps its class name and arguments).
#include <string>
#include <utility>
#include <vector>

#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/rq_mall_root_vc.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

// The device's time, `offset` seconds from the virtual clock's now, as the server writes it.
inline std::string serverTimeIn(double offset)
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(offset));
}

class MallTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        mall::registerMallScreens();
        for (const char* name : {"RQAdDetailsVC", "RQMallSearchDetailsVC", "DOVuzaDetailViewController",
                                 "LoginViewController", "RobRedViewController", "GetCouponViewController",
                                 "RQMallDetailsVC", "RQMallSearchVC", "WMVerifyOrderViewController"})
            record(name);
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // Replaces a screen by a recording maker.
    void record(const std::string& name)
    {
        ScreenRegistry::registerScreen(name, [this, name](const Json& arguments) {
            opened.emplace_back(name, arguments);
            return UIViewController::make<UIViewController>();
        });
    }
    // The goods detail page recorded instead of built.
    void recordDetails() { record("RQWMallDetailsVC"); }

    // A screen in a navigation controller in the key window, loaded.
    template <class T> std::shared_ptr<UINavigationController> show(const std::shared_ptr<T>& screen)
    {
        auto navigation = UINavigationController::withRootViewController(screen);
        navigation->setNavigationBarHidden(true, false);
        window->setRootViewController(navigation);
        screen->view();
        pump();
        return navigation;
    }

    static void signIn(const std::string& userId = "880")
    {
        NSUserDefaults::standardUserDefaults().setObject(true, "isLogin");
        NSUserDefaults::standardUserDefaults().setObject(userId, "userid");
    }

    // The messages of the alerts on screen, oldest first.
    static std::vector<std::string> alertMessages()
    {
        std::vector<std::string> messages;
        for (const auto& alert : visibleAlerts()) messages.push_back(alert->alertMessage());
        return messages;
    }

    std::vector<std::pair<std::string, Json>> opened;
};

}  // namespace nw::test
