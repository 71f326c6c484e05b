#include "foundation/screens/screen_blocks.hpp"

#include "foundation/screens/screen_registry.hpp"

namespace nw {
namespace {

// The blocks of the `make` under way, taken by the first block-taking maker it reaches, so that a
// screen made inside that maker does not get them too.
const ScreenBlocks::Blocks* pendingBlocks = nullptr;

}  // namespace

void ScreenBlocks::registerScreen(const std::string& className, Maker maker)
{
    if (!maker) {
        ScreenRegistry::unregisterScreen(className);
        return;
    }
    ScreenRegistry::registerScreen(className, [maker = std::move(maker)](const Json& arguments) {
        Blocks blocks = pendingBlocks ? *pendingBlocks : Blocks{};
        pendingBlocks = nullptr;
        return maker(arguments, blocks);
    });
}

std::shared_ptr<UIViewController> ScreenBlocks::make(const std::string& className, const Json& arguments,
                                                     const Blocks& blocks)
{
    const Blocks* outer = pendingBlocks;
    pendingBlocks = &blocks;
    auto screen = ScreenRegistry::make(className, arguments);
    pendingBlocks = outer;
    return screen;
}

}  // namespace nw
