#pragma once
// The shared URL cache (in memory, bounded by its memory capacity) and the record of URL
// protocols registered with the loading system. The HTTP transport itself does not answer from
// the cache: the web view's caching layer stores and reads pages through it.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http.hpp"

class NSURLCache {
public:
    NSURLCache(std::size_t memoryCapacity, std::size_t diskCapacity, std::string path = "");
    virtual ~NSURLCache() = default;

    static std::shared_ptr<NSURLCache> sharedURLCache();
    static void setSharedURLCache(std::shared_ptr<NSURLCache> cache);

    std::size_t memoryCapacity() const;
    std::size_t diskCapacity() const;
    // Lowering the memory capacity drops the oldest entries until the rest fits.
    void setMemoryCapacity(std::size_t bytes);
    void setDiskCapacity(std::size_t bytes);
    std::size_t currentMemoryUsage() const;

    // A response larger than the memory capacity is not kept; older entries make room.
    virtual void storeCachedResponse(const std::string& url, const nw::HttpResponse& response);
    virtual std::optional<nw::HttpResponse> cachedResponseForURL(const std::string& url) const;
    void removeCachedResponseForURL(const std::string& url);
    void removeAllCachedResponses();

private:
    void trimLocked();
    mutable std::mutex mutex_;
    std::size_t memoryCapacity_;
    std::size_t diskCapacity_;
    std::string path_;
    std::vector<std::pair<std::string, nw::HttpResponse>> entries_;  // oldest first
    std::size_t usage_ = 0;
};

class NSURLProtocol {
public:
    // `registerClass:`; registering a name again moves it to the front (asked first).
    static void registerClass(const std::string& name);
    static void unregisterClass(const std::string& name);
    // Most recently registered first.
    static std::vector<std::string> registeredClasses();
};
