// The Nearwell app. For now it starts its main loop, serves what is queued and exits cleanly.
#include <cstdio>

#include "platform/core/run_loop.hpp"

int main(int, char**)
{
    auto& loop = nw::RunLoop::main();
    loop.bindToCurrentThread();
    loop.post([&loop] { loop.stop(); });
    loop.run();
    std::puts("Nearwell: nothing to show yet.");
    return 0;
}
