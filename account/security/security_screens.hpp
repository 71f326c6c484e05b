#pragma once

namespace nw::account {
// Registers the security check and the phone and password changes by class name.
void registerSecurityScreens();
}  // namespace nw::account
