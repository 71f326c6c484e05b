/*
 * Turns the argument words into an Options value, or into the reason they can't be used.
 * parseOptions walks the words once from left to right, checking each value as it is read, and
 * stops at the first bad one. A repeated option simply overwrites the earlier value. The one rule
 * that spans two options, a headless run needing a script, is checked after the loop so that their
 * order doesn't matter.
 */
#include "app/shell/options.hpp"

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/core/values.hpp"

namespace nw::shell {

std::optional<ScreenProfile> profileNamed(const std::string& name)
{
    // The table holds functions, not finished profiles, so a profile is built only when its name
    // is asked for.
    static const std::map<std::string, ScreenProfile (*)()> profiles = {
        {"phone35", &ScreenProfile::phone35}, {"phone4", &ScreenProfile::phone4},
        {"phone47", &ScreenProfile::phone47}, {"phone55", &ScreenProfile::phone55},
        {"phone55zoomed", &ScreenProfile::phone55Zoomed}, {"pad", &ScreenProfile::pad},
    };
    auto it = profiles.find(name);
    if (it == profiles.end()) return std::nullopt;
    return it->second();
}

std::string usage()
{
    return "usage: nearwell [--help] [--api URL] [--push HOST:PORT] [--profile NAME] [--scale N] [--home DIR]"
           " [--network off|wifi|cellular]\n"
           "       nearwell --headless --script FILE [--shots DIR] [--api URL] [--push HOST:PORT] [--profile NAME]"
           " [--home DIR] [--measures FILE]\n"
           "profiles: phone35, phone4 (default), phone47, phone55, phone55zoomed, pad\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // Every option from here on takes a value, so the last word can't be one of them. The
        // flags above are handled first and may therefore stand at the end.
        if (i + 1 >= argc) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
            return std::nullopt;
        }
        // Moves past the value, so it is never read as an option itself, even when it begins with
        // "--".
        std::string value = argv[++i];
        if (arg == "--script") {
            options.script = value;
        } else if (arg == "--shots") {
            options.shots = value;
        } else if (arg == "--api") {
            options.api = value;
        } else if (arg == "--push") {
            auto colon = value.rfind(':');
            // Splits at the last colon and asks only for something on both sides: "host:9000"
            // passes, ":9000" and "host:" don't. The port is not checked to be a number.
            if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) {
                error = "--push takes HOST:PORT";
                return std::nullopt;
            }
            options.push = value;
        } else if (arg == "--profile") {
            auto profile = profileNamed(value);
            if (!profile) {
                error = "no screen profile named " + value;
                return std::nullopt;
            }
            options.profileName = value;
            options.profile = *profile;
        } else if (arg == "--scale") {
            char* end = nullptr;
            double scale = std::strtod(value.c_str(), &end);
            // isfinite is needed because strtod also reads "nan", for which both range comparisons
            // are false. The lower limit keeps 0 out, which in Options means that the scale is
            // chosen to fit the display.
            if (!end || *end || !std::isfinite(scale) || scale < 0.25 || scale > 4) {
                error = "--scale takes a number from 0.25 to 4";
                return std::nullopt;
            }
            options.scale = scale;
        } else if (arg == "--measures") {
            options.measures = value;
        } else if (arg == "--home") {
            options.home = value;
        } else if (arg == "--network") {
            if (value != "off" && value != "wifi" && value != "cellular") {
                error = "--network takes off, wifi or cellular";
                return std::nullopt;
            }
            options.network = value;
        } else if (arg == "--resume") {
            // Text that doesn't parse becomes a null value, so the object test below refuses it
            // together with arrays and plain numbers.
            options.resume = NSJSONSerialization::JSONObjectWithData(value).value_or(Json());
            if (!options.resume.is_object()) {
                error = "--resume takes the state a relaunch hands over";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (options.headless && options.script.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return options;
}

}  // namespace nw::shell
