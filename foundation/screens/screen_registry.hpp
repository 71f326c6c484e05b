#pragma once
// The screen registry: screens by class name. Every feature library registers a maker for each
// screen another library may open (the app's routers, a sibling feature); the opener asks for the
// screen by its class name with the screen's arguments as a dictionary and pushes what it gets.
// Tests register recording makers in place of the real screens.
//
// Arguments: an initialiser's argument under the name that follows "initWith", first letter in
// lower case ("initWithNewsId:" takes "newsId", "initWithDataDictionary:" "dataDictionary",
// "initWithId:" "id"; "initWithURL:" keeps "URL"); a property set before the push under the
// property's own name ("dataDic", "str", "jumpUrl", "liveID" and "isSquare", "stateType",
// "prizeID" for `setPrizeID:`, "prizeGone", "dicBind", "OutUrl"). A screen that takes nothing gets
// an empty dictionary.
//
// A name nobody registered makes nothing: `make` answers null and writes one console line. A
// screen made here answers its class name (`classNameOf`), so a navigation stack can be searched
// for it.
//
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

class UIViewController;

namespace nw {

class ScreenRegistry {
public:
    using Maker = std::function<std::shared_ptr<UIViewController>(const Json& arguments)>;

    // Registers (or replaces) the maker of a class name.
    static void registerScreen(const std::string& className, Maker maker);
    static void unregisterScreen(const std::string& className);
    static bool isRegistered(const std::string& className);
    // The screen of that class made with the arguments; null (and one console line) when no maker
    // is registered or the maker made nothing.
    static std::shared_ptr<UIViewController> make(const std::string& className,
                                                  const Json& arguments = Json::object());

    // The class name a screen was made under here; "" for any other controller.
    static std::string classNameOf(const std::shared_ptr<const UIViewController>& controller);
    // The controller nearest the top of the stack that was made under that class name.
    static std::shared_ptr<UIViewController> findInStack(const std::vector<std::shared_ptr<UIViewController>>& stack,
                                                         const std::string& className);

    // Forgets every maker and every screen made (between tests).
    static void reset();
};

// The login screen, for screens that need a member. The account library fills it at launch with
// a maker that hands the two blocks to its login screen: `block` runs before the screen pops
// after a password login, `loginSuccess` last. Until it does, the login screen comes from the
// screen registry ("LoginViewController") and the blocks are dropped.
struct LoginContinuation {
    std::function<void()> block;
    std::function<void()> loginSuccess;
};

class LoginScreen {
public:
    using Maker = std::function<std::shared_ptr<UIViewController>(LoginContinuation continuation)>;
    static constexpr const char* kClassName = "LoginViewController";

    static void setMaker(Maker maker);
    // A new login screen; null when the account library has not registered one.
    static std::shared_ptr<UIViewController> make(LoginContinuation continuation = {});
    static void reset();
};

}  // namespace nw
