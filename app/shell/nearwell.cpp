/*
 * Turns the command line into one run of the app and its exit code: 2 with the reason and the
 * usage for a bad line, 0 for help, otherwise the chosen runner's own result.
 */
#include "app/shell/nearwell.hpp"

#include <iostream>

#include "app/shell/headless_runner.hpp"
#include "app/shell/options.hpp"
#include "app/shell/window_runner.hpp"

namespace nw::shell {

int runNearwell(int argc, char** argv, const DelegateMaker& makeDelegate)
{
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "nearwell: " << error << "\n" << usage();
        return 2;
    }
    if (options->help) {
        std::cout << usage();
        return 0;
    }
    applyServerSettings(*options);
    return options->headless ? runHeadless(*options, makeDelegate) : runWindow(*options, makeDelegate);
}

}  // namespace nw::shell
