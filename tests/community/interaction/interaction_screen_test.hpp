#pragma once
// The fixture of the interaction screens' tests: the API test hosts with a key window, the
// interaction screens registered and a navigation controller as the window's root, on which `push`
// shows a screen loaded and settled.
#include <memory>

#include "community/interaction/interaction_vc.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class InteractionScreenTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        interaction::registerInteractionScreens();
        navigation = showNavigation();
    }

    template <class Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        return pushLoaded(*navigation, screen);
    }

    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace nw::test
