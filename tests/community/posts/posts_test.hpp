#pragma once
// The fixture of the members' posts screens' tests: the API test hosts with a key window, the
// model classes and the post screens registered, toasts recorded from an empty log; the screen
// registry is emptied after each test.
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class PostsTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
        posts::registerPostScreens();
        resetToasts();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }
};

}  // namespace nw::test
