#pragma once
// Registering a screen class under its name in one call: plain screens made by their class alone,
// screens handed their arguments by a fill step, and screens pushed without the tab bar.
//
//     nw::registerPlainScreen<OVReservationsViewController>("OVReservationsViewController");
//     nw::registerFilledScreen<MapViewController>(MapViewController::kClassName,
//                                                 [](MapViewController& screen, const Json& arguments) { ... });
#include <functional>
#include <memory>
#include <string>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw {

// Registers `Screen` under the name; `fill(screen, arguments)` sets it up.
template <class Screen, class Fill> void registerFilledScreen(const std::string& className, Fill fill)
{
    ScreenRegistry::registerScreen(className, [fill](const Json& arguments) -> std::shared_ptr<UIViewController> {
        auto screen = UIViewController::make<Screen>();
        fill(*screen, arguments);
        return screen;
    });
}

// Registers `Screen` under the name, made by its class alone whatever the arguments.
template <class Screen> void registerPlainScreen(const std::string& className)
{
    ScreenRegistry::registerScreen(
        className, [](const Json&) -> std::shared_ptr<UIViewController> { return UIViewController::make<Screen>(); });
}

// Registers `Screen` under the name, hiding the tab bar once pushed and set up by `fill` (when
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
