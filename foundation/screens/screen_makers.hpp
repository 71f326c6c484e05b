#pragma once
// Registering a screen class under its name in one call: the maker makes the screen and, for a
// screen that takes arguments, hands it and the arguments to a fill step before it is shown.
//
//     nw::registerPlainScreen<OVReservationsViewController>("OVReservationsViewController");
//     nw::registerFilledScreen<MapViewController>(MapViewController::kClassName,
//                                                 [](MapViewController& screen, const Json& arguments) { ... });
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

// Registers `Screen` under the name; its arguments are not read.
template <class Screen> void registerPlainScreen(const std::string& className)
{
    ScreenRegistry::registerScreen(
        className, [](const Json&) -> std::shared_ptr<UIViewController> { return UIViewController::make<Screen>(); });
}

}  // namespace nw
