#pragma once
// Screens by class name. Feature libraries register a maker for each screen class at launch; the
// app's routers, and a headless script's `screen CLASS [JSON]`, make a screen by its class name
// with its arguments as a dictionary. A name nobody registered makes nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UIViewController;

namespace nw {

class ScreenRegistry {
public:
    using Maker = std::function<std::shared_ptr<UIViewController>(const Json& arguments)>;

    // Registers (or replaces) the maker of a class name.
    static void registerScreen(const std::string& className, Maker maker);
    // The screen made by the class name's maker; null when nobody registered that name.
    static std::shared_ptr<UIViewController> make(const std::string& className, const Json& arguments);
};

}  // namespace nw
