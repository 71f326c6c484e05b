#pragma once

namespace nw::me {
// Registers the member centre, settings, about, feedback, favourites and message screens by class
// name.
void registerMeScreens();
}  // namespace nw::me
