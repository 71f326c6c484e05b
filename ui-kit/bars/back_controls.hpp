#pragma once
// Back controls that pop the screen they sit on: a button's tap, and the white bar with the
// yellow back button that several composers and topic lists open with.
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw {

// A tap on the button pops the screen, animated (nothing once the screen is gone or has no
// navigation).
void popOnTap(const std::shared_ptr<UIButton>& button, const std::shared_ptr<UIViewController>& screen);

// A white bar of `frame` titled `title` whose back button (5, 20, 44 x 44, "back_btn_yellow"
// pictures) pops the screen; the right button is left as the bar makes it.
std::shared_ptr<KWWhiteNavigationBarChange> yellowBackBar(const std::shared_ptr<UIViewController>& screen, CGRect frame,
                                                          const std::string& title);

}  // namespace nw
