#pragma once
// Sending a member who is not logged in to the login screen, from the screen they were on.
#include <memory>

#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw {

// Pushes a new login screen (animated) onto `from`'s navigation; nothing when the screen is in no
// navigation or no login screen is registered.
inline void pushLoginScreen(UIViewController& from)
{
    auto login = LoginScreen::make();
    if (auto navigation = from.navigationController(); login && navigation) navigation->pushViewController(login, true);
}

}  // namespace nw
