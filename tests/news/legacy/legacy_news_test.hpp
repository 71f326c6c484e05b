#pragma once
// The fixture of the older news screens' tests: a key window with the test hosts and the news
// screens registered; the screen registry is emptied after each test.
#include "foundation/screens/screen_registry.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class LegacyNewsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        news::registerNewsScreens();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        UiTest::TearDown();
    }
};

}  // namespace nw::test
