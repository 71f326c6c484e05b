#pragma once
// The fixture of the app shell's tests: the platform fixture (virtual clock, scripted transport,
// Wi-Fi) with the API test hosts, a fresh interface without a window (the application delegate
// makes its own), the client's request layer, and a screen registry whose every screen is a
// recording stand-in that keeps its class name and arguments.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/screen_registry.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/view_controller.hpp"
#include "tests/api/api_test.hpp"

class AppDelegate;

namespace nw::test {

// A screen made by the recording registry.
class RecordedScreen : public UIViewController {
public:
    std::string className;
    Json arguments;
};

// Every class name the shell opens: the tab roots, the mall, the routers' screens.
const std::vector<std::string>& shellScreenNames();

// Registers a recording maker for each name.
void registerRecordingScreens(const std::vector<std::string>& names = shellScreenNames());

// The recorded screen, or null for any other controller.
std::shared_ptr<RecordedScreen> recorded(const std::shared_ptr<UIViewController>& controller);

// Call names of the requests sent so far, in order.
std::vector<std::string> callNames(const ScriptedTransport& transport);
// The business parameters of a signed request (its Params, decrypted with the test key).
Json paramsOf(const HttpRequest& request);

// A reply envelope around records.
Json envelope(const Json& records);

class AppTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Launches the app with the given options (the delegate is kept by the fixture).
    std::shared_ptr<AppDelegate> launch(const Json& options = Json::object());
    // The screen pushed on top of the news tab's stack, after the pushes have run; null while the
    // stack holds only its root.
    std::shared_ptr<RecordedScreen> newsTop();

    // A member record stored as the login does it; the stored app version is the running one
    // unless given.
    void signIn(const Json& record, const std::string& appVersion = " 1.0.0");

    std::shared_ptr<AppDelegate> delegate;
};

}  // namespace nw::test
