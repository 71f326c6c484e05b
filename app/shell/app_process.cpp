/*
 * Prepares the process for a run and carries the app through launch and end. applyServerSettings
 * turns options into environment variables, prepareProcess sets up the home, defaults, bundle and
 * screen, launchApp hands a fresh delegate to the shared application, and endApp undoes the user
 * interface. The settings and the preparation have to come before the launch, because the app
 * reads them from process-wide state.
 */
#include "app/shell/app_process.hpp"

#include <cstdlib>

#include "app/shell/kit_answers.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/capture.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/net/http.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/ui_reset.hpp"

namespace nw::shell {

void applyServerSettings(const Options& options)
{
    if (!options.api.empty()) {
        // Trailing slashes go first, so that a root given as "host/" yields "host/mall" and not
        // "host//mall".
        std::string root = options.api;
        while (!root.empty() && root.back() == '/') root.pop_back();
        // The last argument, 1, overwrites a value already in the environment, so the option wins
        // over it.
        setenv("NEARWELL_NEWS_API", root.c_str(), 1);
        setenv("NEARWELL_MALL_API", (root + "/mall").c_str(), 1);
        setenv("NEARWELL_MALL_WEB", (root + "/web/mall").c_str(), 1);
        setenv("NEARWELL_MOBILE_SITE", (root + "/web/m").c_str(), 1);
        setenv("NEARWELL_EPAPER_HOST", (root + "/web/epaper").c_str(), 1);
        setenv("NEARWELL_READING_HOST", (root + "/web/read").c_str(), 1);
        setenv("NEARWELL_SIBLING_SITE", (root + "/web/sibling").c_str(), 1);
        setenv("NEARWELL_INVITE_HOST", (root + "/web/invite").c_str(), 1);
        setenv("NEARWELL_FORUM_HOST", root.c_str(), 1);
        // The stand-in answers the weather service's query path too.
        setenv("NEARWELL_WEATHER_HOST", root.c_str(), 1);
        // The outside shop as the stand-in under its other name (not one of the client's hosts).
        std::string other = root;
        if (const auto at = other.find("127.0.0.1"); at != std::string::npos) other.replace(at, 9, "localhost");
        setenv("NEARWELL_WEB_SHOP", (other + "/static/web-shop.html?userid=1000&wfr=c").c_str(), 1);
    }
    if (!options.push.empty()) setenv("NEARWELL_LIVE_PUSH", options.push.c_str(), 1);
}

void prepareProcess(const std::filesystem::path& home, const ScreenProfile& profile)
{
    // Has to precede the reset of the defaults, which are loaded from this folder; an empty path
    // leaves the root as it is.
    if (!home.empty()) AppHome::setRoot(home);
    NSUserDefaults::resetStandardUserDefaults();
    NSBundle::mainBundle().setResourcePath(Resources::shared().root());
    NSBundle::mainBundle().setInfoDictionary(Json{{"CFBundleIdentifier", kBundleIdentifier},
                                                  {"CFBundleName", "Nearwell"},
                                                  {"CFBundleDisplayName", "Nearwell"},
                                                  {"CFBundleShortVersionString", kAppVersion},
                                                  {"CFBundleVersion", "1"}});
    UIScreen::setProfile(profile);
    loadRunPlaces();
}

void useWindowDevices() { Camera::setAvailable(false); }

NetworkConditions conditionsNamed(const std::string& name)
{
    if (name == "off") return NetworkConditions::offline();
    if (name == "cellular") return NetworkConditions::cellular();
    // Any other name, the empty one included, means wifi.
    return NetworkConditions::wifi();
}

bool launchApp(const DelegateMaker& makeDelegate)
{
    auto delegate = makeDelegate ? makeDelegate() : nullptr;
    // An empty maker or a null delegate ends here, before the application is touched.
    if (!delegate) return false;
    return UIApplication::sharedApplication()->launch(delegate, Json::object());
}

void endApp()
{
    auto app = UIApplication::sharedApplication();
    // Background comes before termination, and the defaults are saved after both, so values the
    // delegate sets in either call are still written.
    app->enterBackground();
    app->terminate();
    NSUserDefaults::standardUserDefaults().synchronize();
    // Drops this function's own reference before the teardown below.
    app.reset();
    // What the end queued runs; then every screen and view goes, before the process's teardown.
    RunLoop::main().runUntilIdle();
    endUserInterface();
}

}  // namespace nw::shell
