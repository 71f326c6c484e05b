#pragma once
// The fixture of the live screens' tests: the API test hosts with a key window and the fixed text
// metric, the live screens registered and a navigation controller as the window's root; after each
// test the screens are let go, the registry emptied and the push address cleared. `sent` reads back
// the business parameters of a call.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/screen_registry.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {

class LiveScreenTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        useFixedTextMetric();
        live::registerLiveScreens();
        navigation = showNavigation();
    }
    void TearDown() override
    {
        navigation.reset();
        window->setRootViewController(nullptr);
        pump();
        ScreenRegistry::reset();
        unsetenv("NEARWELL_LIVE_PUSH");
        ApiUiTest::TearDown();
    }

    // The business parameters of every call of that name, in order.
    std::vector<Json> sent(const std::string& callName) { return legacy_replies::paramsOfCalls(transport(), callName); }

    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace nw::test
