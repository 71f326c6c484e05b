/*
 * Sets up the process for a desktop window, runs the app in it and returns the exit code. The
 * network choice, home folder and devices are settled before launchApp, so the app starts with
 * them in place; runScreenHost then holds control until endApp is due.
 */
#include "app/shell/window_runner.hpp"

#include <iostream>

#include "platform/core/run_loop.hpp"
#include "platform/net/http.hpp"
#include "platform/net/network_gate.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/kit_sheet.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/window/sdl_sound.hpp"
#include "platform/window/sdl_window.hpp"

namespace nw::shell {

int runWindow(const Options& options, const DelegateMaker& makeDelegate)
{
    auto& loop = RunLoop::main();
    loop.bindToCurrentThread();
    // A named network is simulated, and requests go through a gate around the curl transport; with
    // no name the monitor watches the machine's own network.
    if (!options.network.empty()) {
        NetworkMonitor::shared().simulate(conditionsNamed(options.network));
        setHttpTransport(makeNetworkGatedTransport(makeCurlTransport()));
    } else {
        NetworkMonitor::shared().startWatching();
    }
    prepareProcess(options.home, options.profile);
    useWindowDevices();

    SdlWindow::Options windowOptions;
    windowOptions.points = UIScreen::mainScreen()->bounds().size;
    windowOptions.scale = options.scale;
    std::string error;
    auto window = SdlWindow::open(windowOptions, &error);
    // Leaves before launchApp, so there is no app to end on this path.
    if (!window) {
        std::cerr << "nearwell: " << error << " (use --headless --script FILE to run without a display)\n";
        return 1;
    }
    useSpeakerIfAny();
    // A person sits at the window: payments, shares, outside sign-ins and calls ask in sheets.
    KitSheet::setEnabled(true);
    launchApp(makeDelegate);
    ScreenInput input;
    runScreenHost(*window, input);
    endApp();
    return 0;
}

}  // namespace nw::shell
