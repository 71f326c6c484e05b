/*
 * Keeps responses by address in a list ordered by when they were stored, and drops from the front
 * when their summed size exceeds the memory capacity. Each cache guards its own state with mutex_,
 * while sharedMutex guards the process-wide cache pointer and the protocol names. Lookups do not
 * change the order, so a response that is read often is dropped as early as one that is not.
 */
#include "platform/net/url_cache.hpp"

#include <algorithm>

namespace {

std::mutex sharedMutex;

// Returns a reference so that the setter can replace the pointer; callers hold sharedMutex while
// they use it.
std::shared_ptr<NSURLCache>& sharedSlot()
{
    // The phone's default capacities: 4 MB in memory, 20 MB on disk.
    static std::shared_ptr<NSURLCache> cache = std::make_shared<NSURLCache>(4 * 1024 * 1024, 20 * 1024 * 1024);
    return cache;
}

std::vector<std::string>& protocols()
{
    static std::vector<std::string> names;
    return names;
}

// Counts address, body, response address and headers. Usage is lowered by computing the size again
// on removal, so an entry must not change while it is in the list.
std::size_t sizeOf(const std::string& url, const nw::HttpResponse& response)
{
    std::size_t size = url.size() + response.body.size() + response.url.size();
    for (const auto& [name, value] : response.headers) size += name.size() + value.size();
    return size;
}

}  // namespace

NSURLCache::NSURLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::string path)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), path_(std::move(path))
{
}

std::shared_ptr<NSURLCache> NSURLCache::sharedURLCache()
{
    std::lock_guard lock(sharedMutex);
    return sharedSlot();
}

// A null cache is ignored, so sharedURLCache() has one to return. Callers that already hold the
// former cache keep it alive.
void NSURLCache::setSharedURLCache(std::shared_ptr<NSURLCache> cache)
{
    std::lock_guard lock(sharedMutex);
    if (cache) sharedSlot() = std::move(cache);
}

std::size_t NSURLCache::memoryCapacity() const
{
    std::lock_guard lock(mutex_);
    return memoryCapacity_;
}

std::size_t NSURLCache::diskCapacity() const
{
    std::lock_guard lock(mutex_);
    return diskCapacity_;
}

void NSURLCache::setMemoryCapacity(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    memoryCapacity_ = bytes;
    trimLocked();
}

void NSURLCache::setDiskCapacity(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    diskCapacity_ = bytes;
}

std::size_t NSURLCache::currentMemoryUsage() const
{
    std::lock_guard lock(mutex_);
    return usage_;
}

// The old entry for the address goes first, even when the new one then proves too large, so no
// outdated response is left. With capacity 100 and entries of 40 and 50, storing 30 makes 120;
// dropping the 40 leaves 80.
void NSURLCache::storeCachedResponse(const std::string& url, const nw::HttpResponse& response)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == url; });
    if (it != entries_.end()) {
        usage_ -= sizeOf(it->first, it->second);
        entries_.erase(it);
    }
    std::size_t size = sizeOf(url, response);
    if (size > memoryCapacity_) return;
    entries_.emplace_back(url, response);
    usage_ += size;
    trimLocked();
}

std::optional<nw::HttpResponse> NSURLCache::cachedResponseForURL(const std::string& url) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [key, response] : entries_) {
        if (key == url) return response;
    }
    return std::nullopt;
}

void NSURLCache::removeCachedResponseForURL(const std::string& url)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == url; });
    if (it == entries_.end()) return;
    usage_ -= sizeOf(it->first, it->second);
    entries_.erase(it);
}

void NSURLCache::removeAllCachedResponses()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    usage_ = 0;
}

// The caller holds mutex_. After a store, the new entry is last and fits by itself, so the loop
// ends before reaching it.
void NSURLCache::trimLocked()
{
    while (usage_ > memoryCapacity_ && !entries_.empty()) {
        usage_ -= sizeOf(entries_.front().first, entries_.front().second);
        entries_.erase(entries_.begin());
    }
}

void NSURLProtocol::registerClass(const std::string& name)
{
    std::lock_guard lock(sharedMutex);
    auto& names = protocols();
    std::erase(names, name);
    names.insert(names.begin(), name);
}

void NSURLProtocol::unregisterClass(const std::string& name)
{
    std::lock_guard lock(sharedMutex);
    std::erase(protocols(), name);
}

std::vector<std::string> NSURLProtocol::registeredClasses()
{
    std::lock_guard lock(sharedMutex);
    return protocols();
}
