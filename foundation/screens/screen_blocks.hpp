#pragma once
// Completion blocks through the screen registry. An opener that wants to hear back from a screen
// (after a subscription, when a list is left) hands blocks under the property's own name ("block",
// "backRefresh") with the screen's arguments. A screen that takes blocks registers here; it is
// then an ordinary entry of the screen registry (made by name, found in a stack, replaced by a
// test's maker), which gets the blocks only when it is made through `ScreenBlocks::make`. A screen
// registered with a plain maker is made without them, and blocks handed to it are dropped.
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

class UIViewController;

namespace nw {

class ScreenBlocks {
public:
    // What a block is told (a reloaded list, nothing) is the screen's to say.
    using Block = std::function<void(const Json& value)>;
    using Blocks = std::map<std::string, Block>;
    using Maker = std::function<std::shared_ptr<UIViewController>(const Json& arguments, const Blocks& blocks)>;

    // Registers (or, with an empty maker, removes) the screen with the screen registry.
    static void registerScreen(const std::string& className, Maker maker);
    // The screen made by the screen registry, handed the blocks when its maker takes them.
    static std::shared_ptr<UIViewController> make(const std::string& className, const Json& arguments,
                                                  const Blocks& blocks);
};

}  // namespace nw
