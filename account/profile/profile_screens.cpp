#include "account/profile/profile_screens.hpp"

namespace nw::account {

void registerProfileScreens() {}

}  // namespace nw::account
