/*
 * Holds one shared pasteboard, made on first use; a reset puts a new object in its place, so
 * pointers obtained earlier keep the old contents.
 */
#include "platform/ui/pasteboard.hpp"

namespace {

std::shared_ptr<UIPasteboard>& general()
{
    static auto board = std::make_shared<UIPasteboard>();
    return board;
}

}  // namespace

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() { return general(); }

std::optional<std::string> UIPasteboard::string() const
{
    if (strings.empty()) return std::nullopt;
    return strings.front();
}

void UIPasteboard::reset() { general() = std::make_shared<UIPasteboard>(); }
