#pragma once
// The fixture of the government screens' tests: the API test hosts, the request layer and the
// government screens registered, toasts recorded; a screen pushed over a root as its openers push
// it.
#include <memory>
#include <string>
#include <vector>

#include "api/requests/api_request_layer.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "government/hall/channel_home_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class GovernmentScreenTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        api::registerRequestLayer();
        government::registerGovernmentScreens();
        resetToasts();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }

    static void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(true, "isLogin");
        defaults.setObject(Json{{"userid", "58"}}, "infoDic");
    }

    // `screen` as the type its test expects, pushed over a root and loaded, its first replies in.
    template <class T> std::shared_ptr<T> push(const std::shared_ptr<UIViewController>& screen)
    {
        auto page = std::dynamic_pointer_cast<T>(screen);
        EXPECT_TRUE(page);
        if (!page) return page;
        nav = pushOverRoot(page);
        return page;
    }

    std::shared_ptr<UINavigationController> nav;
};

}  // namespace nw::test
