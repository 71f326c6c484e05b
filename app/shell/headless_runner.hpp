#pragma once
// The headless runner: the app on a virtual clock with no display, driven by a script (see
// script.hpp), writing pictures of the screen.
//
// The run is deterministic: the clock starts at a fixed instant and moves only by the script's
// waits and presses; background work runs inline; after every step the runner serves the main
// queue until it is empty and no request is in flight (the network answers within the instant),
// and a wait fires each timed entry at its own time with the network served in between. A step
// that still has requests in flight after 10 real seconds fails. Headless runs start on Wi-Fi and
// never probe a real host.
//
// `relaunch` ends the app and starts the program again in place (a new process, as the phone
// does) on the same home folder, the clock, the network conditions and the shots written so far
// handed over; answers given to the kits before it are forgotten with the old process.
//
// A bad line, a failed step, or a failed `expect` or `shot` ends the run with exit code 1 and
// "FILE:LINE: why" on the error stream; a finished run prints the shots it wrote, one path a line.
#include "app/shell/app_process.hpp"
#include "app/shell/options.hpp"

namespace nw::shell {

// The virtual clock's start: 2026-12-14 08:00:00 UTC (16:00 in Tarnwick).
inline constexpr double kHeadlessEpoch = 1797235200.0;

int runHeadless(const Options& options, const DelegateMaker& makeDelegate);

}  // namespace nw::shell
