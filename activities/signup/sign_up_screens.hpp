#pragma once

namespace nw::signup {
// Registers the sign-up list ("SignUpViewController") and the sign-up page
// ("SignUpDetailViewController": {"str"}, or {"newsDictionary", "isHUODONG"}).
void registerSignUpScreens();
}  // namespace nw::signup
