#pragma once
// The program's entry after the app's own launch registrations: reads the command line and runs
// the app in a window or headless (see options.hpp, window_runner.hpp, headless_runner.hpp).
#include "app/shell/app_process.hpp"

namespace nw::shell {

int runNearwell(int argc, char** argv, const DelegateMaker& makeDelegate);

}  // namespace nw::shell
