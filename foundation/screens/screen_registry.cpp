/*
 * Keeps one process-wide table of screen makers by class name and remembers which name each screen
 * it made was asked for under. A request looks up the maker, runs it, then records the result by
 * address, so that a navigation stack can later be searched by name. The login screen has a maker
 * slot of its own and falls back to the table, but its screens land in the same record.
 */
#include "foundation/screens/screen_registry.hpp"

#include <map>
#include <mutex>

#include "platform/core/log.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw {
namespace {

// Held weakly, so being on record never keeps a popped screen alive.
struct Made {
    std::weak_ptr<const UIViewController> controller;
    std::string className;
};

struct RegistryState {
    std::mutex mutex;
    std::map<std::string, ScreenRegistry::Maker> makers;
    // Screens made here, keyed by address; an entry whose screen is gone is dropped when seen.
    std::map<const UIViewController*, Made> made;
    LoginScreen::Maker loginMaker;
};

// Built on first use, so a maker may register during static initialisation whatever the order of
// the source files.
RegistryState& registryState()
{
    static RegistryState s;
    return s;
}

// The caller must already hold the mutex.
void forgetGone(RegistryState& s)
{
    for (auto it = s.made.begin(); it != s.made.end();) {
        if (it->second.controller.expired()) it = s.made.erase(it);
        else ++it;
    }
}

}  // namespace

void ScreenRegistry::registerScreen(const std::string& className, Maker maker)
{
    std::lock_guard lock(registryState().mutex);
    if (maker) registryState().makers[className] = std::move(maker);
    else registryState().makers.erase(className);
}

void ScreenRegistry::unregisterScreen(const std::string& className)
{
    std::lock_guard lock(registryState().mutex);
    registryState().makers.erase(className);
}

bool ScreenRegistry::isRegistered(const std::string& className)
{
    std::lock_guard lock(registryState().mutex);
    return registryState().makers.count(className) != 0;
}

std::shared_ptr<UIViewController> ScreenRegistry::make(const std::string& className, const Json& arguments)
{
    // The maker is copied and the lock released before it runs: the mutex is not recursive, and a
    // maker that makes or looks up another screen would lock it again.
    Maker maker;
    {
        std::lock_guard lock(registryState().mutex);
        auto found = registryState().makers.find(className);
        if (found != registryState().makers.end()) maker = found->second;
    }
    if (!maker) {
        NSLog("No screen is registered as %s; nothing opens", className.c_str());
        return nullptr;
    }
    // Null, an array or any other non-dictionary reaches the maker as an empty dictionary.
    auto controller = maker(arguments.is_object() ? arguments : Json::object());
    if (!controller) {
        NSLog("The maker of %s made no screen", className.c_str());
        return nullptr;
    }
    std::lock_guard lock(registryState().mutex);
    forgetGone(registryState());
    // Assignment, not insertion, so a stale entry at a reused address is replaced.
    registryState().made[controller.get()] = Made{controller, className};
    return controller;
}

std::string ScreenRegistry::classNameOf(const std::shared_ptr<const UIViewController>& controller)
{
    if (!controller) return {};
    std::lock_guard lock(registryState().mutex);
    auto found = registryState().made.find(controller.get());
    if (found == registryState().made.end()) return {};
    // The same address may belong to a newer object once the old one is gone.
    if (found->second.controller.lock() != controller) return {};
    return found->second.className;
}

std::shared_ptr<UIViewController> ScreenRegistry::findInStack(const std::vector<std::shared_ptr<UIViewController>>& stack,
                                                              const std::string& className)
{
    // The last element is the top of the stack, so the search runs backwards.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (classNameOf(*it) == className) return *it;
    return nullptr;
}

// The login maker stays; LoginScreen::reset drops that one.
void ScreenRegistry::reset()
{
    std::lock_guard lock(registryState().mutex);
    registryState().makers.clear();
    registryState().made.clear();
}

void LoginScreen::setMaker(Maker maker)
{
    std::lock_guard lock(registryState().mutex);
    registryState().loginMaker = std::move(maker);
}

std::shared_ptr<UIViewController> LoginScreen::make(LoginContinuation continuation)
{
    Maker maker;
    {
        std::lock_guard lock(registryState().mutex);
        maker = registryState().loginMaker;
    }
    // The continuation goes no further on this path; the registry records the screen under the
    // same name.
    if (!maker) return ScreenRegistry::make(kClassName);
    auto controller = maker(std::move(continuation));
    if (controller) {
        std::lock_guard lock(registryState().mutex);
        forgetGone(registryState());
        registryState().made[controller.get()] = Made{controller, kClassName};
    }
    return controller;
}

void LoginScreen::reset()
{
    std::lock_guard lock(registryState().mutex);
    registryState().loginMaker = nullptr;
}

}  // namespace nw
