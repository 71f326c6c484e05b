#pragma once
// A disk cache of the replies to GET requests, keyed by the absolute address: bodies are files in
// "TQCaches/ImageCache" of the caches folder named by the MD5 of the address, and an index of
// address to file name and media type ("responsesInfo.plist" in the same folder) survives
// launches.
//
// Asking for the reply of a request that is not cached fetches it once, synchronously, and keeps
// it. Only successful (2xx) replies are kept, only of GET requests whose address carries no member
// token (a query parameter named "uid" or "userid"), and only while the bodies stay within the disk
// capacity (the ones in memory within the memory capacity). Everything else gets no cached reply,
// so that the caller loads it itself.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"

class TQURLCache {
public:
    // `diskPath` is kept for the caller; the files live under the caches folder.
    TQURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath = "");

    // The kept reply, or one fetched now and kept; nothing for a request the cache does not serve
    // or a fetch that failed.
    std::optional<nw::HttpResponse> cachedResponseForRequest(const nw::HttpRequest& request);
    // Writes the index when it holds anything.
    void saveInfo();
    // Forget the kept reply (or all of them), in memory and on disk.
    void removeCachedResponseForRequest(const nw::HttpRequest& request);
    void removeAllCachedResponses();

    // The body file of an address.
    std::string cachePathForKey(const std::string& url) const;
    // 40 lower-case hex digits.
    static std::string sha1(const std::string& text);

    std::uint64_t memoryCapacity() const { return memoryCapacity_; }
    std::uint64_t diskCapacity() const { return diskCapacity_; }
    const std::string& diskPath() const { return diskPath_; }

private:
    std::filesystem::path folder() const;
    std::filesystem::path infoPath() const;
    bool cacheable(const nw::HttpRequest& request) const;
    std::uint64_t diskUsage() const;
    void remember(const std::string& key, const nw::HttpResponse& response);
    void writeInfo();

    std::uint64_t memoryCapacity_;
    std::uint64_t diskCapacity_;
    std::string diskPath_;
    std::map<std::string, nw::HttpResponse> cachedResponses_;
    std::uint64_t memoryBytes_ = 0;
    Json responsesInfo_ = Json::object();  // address -> {"filename", "MIMEType"}
};
