#pragma once
// The one way the app starts, for the program's entry (window and headless runs alike) and the
// end-to-end tests: registers what the libraries offer by name (the request layer, the record
// classes, the screens), makes a new application delegate and launches the application with it,
// which runs the launch sequence (app_delegate.hpp) and shows the root tabs in its key window.
//
// A relaunch on the same home (the app ended as the phone ends it, the interface reset) calls it
// again: registering twice changes nothing, and the new delegate reads what the last run stored.
#include <memory>

#include "platform/core/json.hpp"

class AppDelegate;
class UIApplicationDelegate;

namespace nw::app {

// Every screen a feature library offers to the routers and its siblings, by class name; called
// once per launch before the delegate runs. Feature libraries add their registration here.
void registerScreens();

// Registers everything and answers a new application delegate, for a runner that launches the
// application itself (UIApplication::launch runs the launch sequence).
std::shared_ptr<UIApplicationDelegate> makeAppDelegate();

// Registers everything and launches; answers the delegate (kept by the application too).
std::shared_ptr<AppDelegate> launchApplication(const Json& launchOptions = Json::object());

}  // namespace nw::app
