#pragma once
// What every fuzz target shares: a headless process set up once (main loop on a virtual clock,
// background work inline, a scratch home, a scripted network, fixed text measurement) and a
// reader that splits one input into the pieces a target needs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"

namespace nw {
class ScriptedTransport;
}

namespace nw::fuzz {

// Sets the process up on the first call; later calls only return the scripted transport.
ScriptedTransport& headless();
// A folder of the scratch home for the target's files.
std::filesystem::path scratch();
// Turns the main loop until nothing is due now, then moves the virtual clock past any delay the
// code under test set (replies, offline answers).
void settle();

// Reads an input front to back: a byte, a number, or a piece that ends at a separator byte.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return at_ >= text_.size(); }
    std::uint8_t byte();
    // The next piece up to (not including) `separator`, or the rest.
    std::string_view piece(char separator = '\x01');
    std::string_view rest();

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Lines logged while one input runs are dropped with it.
class Quiet {
public:
    Quiet() = default;

private:
    LogCapture capture_;
};

}  // namespace nw::fuzz

// Defines the target's set-up: the headless process, made before the first input.
#define NW_FUZZ_HEADLESS_SETUP                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) \
    {                                                      \
        nw::fuzz::headless();                              \
        return 0;                                          \
    }
