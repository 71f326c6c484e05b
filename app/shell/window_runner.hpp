#pragma once
// The window runner: the app in a phone-sized desktop window on the real clock (see
// platform/window/sdl_window.hpp for what the mouse and the keyboard do). Closing the window ends
// the app as the phone tells its delegate.
#include "app/shell/app_process.hpp"
#include "app/shell/options.hpp"

namespace nw::shell {

int runWindow(const Options& options, const DelegateMaker& makeDelegate);

}  // namespace nw::shell
