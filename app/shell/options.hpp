#pragma once
// The program's command line:
//
//   nearwell [--api URL] [--push HOST:PORT] [--profile NAME] [--scale N] [--home DIR] [--network off|wifi|cellular]
//   nearwell --headless --script FILE [--shots DIR] [--api URL] [--push HOST:PORT] [--profile NAME] [--home DIR]
//            [--measures FILE]
//
// --api points the news and mall APIs at a server root (the stand-in serves the mall under
// "/mall"), --push the live push socket; without them the client uses its settings. --profile is
// a screen profile (phone35, phone4 (the default), phone47, phone55, phone55zoomed, pad), --scale
// the window's pixels per point (by default the largest up to 2 at which the window fits the
// display: 2 on a 1200-line display, 1.7 on a 1024-line one). --home is the app's home folder: a window run
// keeps the usual one (NEARWELL_HOME, else ~/.local/share/nearwell), a headless run starts on a
// fresh one it removes afterwards. --network fixes what reachability reports; headless runs start
// on wifi, window runs probe this machine.
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/screen.hpp"

namespace nw::shell {

struct Options {
    bool headless = false;
    // --help (or -h): the usage, and nothing run.
    bool help = false;
    std::string script;
    std::string shots;
    std::string api;
    std::string push;
    std::string profileName = "phone4";
    ScreenProfile profile = ScreenProfile::phone4();
    // 0: the largest up to 2 that fits the display.
    double scale = 0;
    std::string home;
    std::string network;
    // Where a headless script's measures go, one JSON object a line (see step_measure.hpp).
    std::string measures;
    // Internal: where a relaunched headless run takes up its script (see headless_runner.hpp).
    Json resume;
};

// The options, or none with the reason in `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string usage();
// A screen profile by its name.
std::optional<ScreenProfile> profileNamed(const std::string& name);

}  // namespace nw::shell
