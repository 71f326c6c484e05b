#pragma once
// Registering a screen that is pushed without the tab bar: made, set up from its arguments, and
// marked to hide the bottom bar while it is shown.
#include <memory>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw {

// Registers `Screen` under its class name; `setUp(screen, arguments)` fills it before it is marked.
template <class Screen, class SetUp> void registerPushedScreen(SetUp setUp)
{
    ScreenRegistry::registerScreen(Screen::kClassName, [setUp](const Json& arguments) {
        auto screen = UIViewController::make<Screen>();
        setUp(*screen, arguments);
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

// The same for a screen that takes no arguments.
template <class Screen> void registerPushedScreen()
{
    registerPushedScreen<Screen>([](Screen&, const Json&) {});
}

}  // namespace nw
