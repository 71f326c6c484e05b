#pragma once
// What both runners do around the app: the settings a run starts with, the home folder and the
// bundle, the screen profile, the network conditions, the media catalogue of the stand-in, and the
// app's launch and end through its delegate.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/options.hpp"
#include "platform/net/reachability.hpp"

class UIApplicationDelegate;

namespace nw::shell {

using DelegateMaker = std::function<std::shared_ptr<UIApplicationDelegate>()>;

// The app's bundle identifier and version, as its info dictionary holds them.
inline constexpr const char* kBundleIdentifier = "com.tarnwick.nearwell";
inline constexpr const char* kAppVersion = "1.0.0";

// --api and --push as the settings' environment overrides (NEARWELL_NEWS_API, NEARWELL_MALL_API,
// the three web roots the stand-in serves under "/web/", NEARWELL_LIVE_PUSH), before anything
// reads them.
void applyServerSettings(const Options& options);
// The home folder, the user defaults loaded from it, the resource bundle and its info dictionary,
// and the screen profile.
void prepareProcess(const std::filesystem::path& home, const ScreenProfile& profile);
// The window's devices: it has no camera (a run shows the camera pictures through a script's
// "kit camera", which the window has not), so the scanners say the camera is not allowed at once.
void useWindowDevices();
// "off", "wifi", "cellular".
NetworkConditions conditionsNamed(const std::string& name);
// Launches the app with a new delegate, as the phone's process entry does.
bool launchApp(const DelegateMaker& makeDelegate);
// Ends the app as the phone does: it resigns, goes to the background and is told it terminates;
// the user defaults are saved. Then its screens and views are released (endUserInterface), while
// the platform state their destructors touch is there. The window's close and the end of a
// headless run both end here.
void endApp();

}  // namespace nw::shell
