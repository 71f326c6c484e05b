#include "foundation/screens/screen_registry.hpp"

#include <map>
#include <mutex>

namespace nw {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ScreenRegistry::Maker> makers;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void ScreenRegistry::registerScreen(const std::string& className, Maker maker)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.makers[className] = std::move(maker);
}

std::shared_ptr<UIViewController> ScreenRegistry::make(const std::string& className, const Json& arguments)
{
    Maker maker;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.makers.find(className);
        if (it == r.makers.end()) return nullptr;
        maker = it->second;
    }
    return maker ? maker(arguments) : nullptr;
}

}  // namespace nw
