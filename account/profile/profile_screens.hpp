#pragma once

namespace nw::account {
// Registers the profile pages by class name.
void registerProfileScreens();
}  // namespace nw::account
