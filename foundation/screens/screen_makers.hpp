#pragma once
// Registering screens made by their class alone: plain ones, and ones that hide the tab bar once
// pushed, which `fill` may then set up from the screen's arguments.
#include <functional>
#include <memory>
#include <string>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw {

// Registers `Screen` under `className`, made by its class alone whatever the arguments.
template <class Screen> void registerPlainScreen(const std::string& className)
{
    ScreenRegistry::registerScreen(className, [](const Json&) { return UIViewController::make<Screen>(); });
}

// Registers `Screen` under `className`, hiding the tab bar once pushed and set up by `fill` (when
// given) from the arguments.
template <class Screen>
void registerPushedScreen(const std::string& className, std::function<void(Screen&, const Json&)> fill = {})
{
    ScreenRegistry::registerScreen(className, [fill = std::move(fill)](const Json& arguments) {
        auto screen = UIViewController::make<Screen>();
        screen->hidesBottomBarWhenPushed = true;
        if (fill) fill(*screen, arguments);
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw
