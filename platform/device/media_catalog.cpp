/*
 * Keeps clip durations in a table guarded by a mutex and falls back to a WAV file's header for
 * addresses without an entry.
 */
#include "platform/device/media_catalog.hpp"

#include <map>
#include <mutex>

#include "platform/device/wav_file.hpp"

namespace nw {
namespace {

std::mutex catalogMutex;
std::map<std::string, double>& clips()
{
    static std::map<std::string, double> table;
    return table;
}

}  // namespace

void MediaCatalog::setClip(const std::string& address, double duration)
{
    std::lock_guard lock(catalogMutex);
    // A negative duration is stored as 0, and a second call for an address replaces the first.
    clips()[address] = duration < 0 ? 0 : duration;
}

void MediaCatalog::removeClip(const std::string& address)
{
    std::lock_guard lock(catalogMutex);
    clips().erase(address);
}

std::optional<double> MediaCatalog::duration(const std::string& address)
{
    {
        // Held only for the lookup, so reading a file below does not block other callers.
        std::lock_guard lock(catalogMutex);
        auto it = clips().find(address);
        if (it != clips().end()) return it->second;
    }
    const std::string path = localPathOf(address);
    if (path.empty() || path.find("://") != std::string::npos) return std::nullopt;
    if (auto info = readWavInfo(path)) return info->duration();
    return std::nullopt;
}

void MediaCatalog::reset()
{
    std::lock_guard lock(catalogMutex);
    clips().clear();
}

std::string localPathOf(const std::string& address)
{
    static const std::string prefix = "file://";
    if (address.rfind(prefix, 0) == 0) return address.substr(prefix.size());
    return address;
}

}  // namespace nw
