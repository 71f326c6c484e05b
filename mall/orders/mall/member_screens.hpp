#pragma once
// Registering the order screens: each is a member's screen (a guest gets the login screen in its
// place), hides the bottom bar, and takes its texts from the registry's arguments.
#include <memory>
#include <string>

#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::orders {

// The argument as text: a text as it is, a number in decimal, anything else empty.
std::string textArgument(const Json& arguments, const char* key);

// Registers `Screen` under the name; `fill(screen, arguments)` sets it up before it is shown.
template <class Screen, class Fill> void registerMemberScreen(const char* className, Fill fill)
{
    ScreenRegistry::registerScreen(className, [fill](const Json& arguments) -> std::shared_ptr<UIViewController> {
        if (nw::mall::storedUserId().empty()) return nw::mall::loginScreen();
        auto screen = UIViewController::make<Screen>();
        fill(*screen, arguments.is_object() ? arguments : Json::object());
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    });
}

}  // namespace nw::orders
