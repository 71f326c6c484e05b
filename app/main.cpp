// The Nearwell app. At launch it checks that the request cipher works (every signed call depends
// on it), registers the client's request layer and model classes, then starts its main loop,
// serves what is queued and exits cleanly.
#include <cstdio>

#include "api/config/api_config.hpp"
#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_models.hpp"
#include "app/launch/own_hosts.hpp"
#include "platform/core/run_loop.hpp"

int main(int, char**)
{
    if (!nw::api::verifyRequestCipher()) {
        std::fputs("Nearwell: the request cipher does not work here; no call could be signed.\n", stderr);
        return 1;
    }
    nw::api::registerRequestLayer();
    nw::app::registerModelClasses();
    nw::app::allowScriptsOnOwnHosts();

    auto& loop = nw::RunLoop::main();
    loop.bindToCurrentThread();
    loop.post([&loop] { loop.stop(); });
    loop.run();
    std::puts("Nearwell: nothing to show yet.");
    return 0;
}
