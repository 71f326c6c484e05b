// The Nearwell app. At launch it checks that the request cipher works (every signed call depends
// on it), then runs the app in a window or headless (app/shell/nearwell.hpp); each launch makes a
// new application delegate (app/launch/app_launch.hpp), which registers the request layer, the
// record classes and the screens and runs the launch sequence.
#include <cstdio>

#include "api/config/api_config.hpp"
#include "app/launch/app_launch.hpp"
#include "app/launch/own_hosts.hpp"
#include "app/shell/nearwell.hpp"
#include "platform/core/leak_suppressions.hpp"

extern "C" const char* __lsan_default_suppressions() { return nw::kLeakSuppressions; }

int main(int argc, char** argv)
{
    if (!nw::api::verifyRequestCipher()) {
        std::fputs("Nearwell: the request cipher does not work here; no call could be signed.\n", stderr);
        return 1;
    }
    // The delegate is made once the run's settings are final, so the allow-list follows them.
    return nw::shell::runNearwell(argc, argv, [] {
        nw::app::allowScriptsOnOwnHosts();
        return nw::app::makeAppDelegate();
    });
}
