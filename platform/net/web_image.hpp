#pragma once
// The web image loader: fetches pictures by address through the HTTP transport, keeps them in a
// memory cache and a disk cache keyed by the address, and hands them to whatever shows them.
//
// The view layer shows the placeholder itself, at once, then asks the loader for the picture;
// the loader's completion always runs later, on the main queue, also when no picture came (an
// empty or invalid address, a failed download, bytes that are not a picture). Each owner (an
// image view, or a button and one of its states) has at most one load: a new load for the same
// owner replaces the old one, whose completion never runs, so the newest request wins on a
// reused cell. Two loads of one picture (one cache key) while its download is in flight share
// that download: the second joins it and is answered from it; the download is cancelled only when
// every load waiting on it has been replaced or cancelled (on a later turn of the main loop, so
// that a view cancelling and asking again at once keeps it).
//
// Decoding is a seam: the graphics layer installs a decoder; without one, any non-empty body
// is taken as a picture and handed over as bytes.
//
// The memory cache holds at most its budget of picture bytes (kDefaultWebImageMemoryBudget unless
// set), dropping the least recently used pictures first; a memory warning
// (UIApplication::receiveMemoryWarning) empties it. The disk cache has no budget.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http.hpp"

class NSURL;

namespace nw {

struct WebImage {
    std::string url;
    std::string data;
    // What the installed decoder made of the bytes (null without a decoder).
    std::shared_ptr<const void> decoded;
};
using WebImageRef = std::shared_ptr<const WebImage>;

enum class ImageCacheType { None, Disk, Memory };

inline constexpr std::size_t kDefaultWebImageMemoryBudget = 16 * 1024 * 1024;

struct WebImageError {
    enum Code { EmptyURL, InvalidURL, DownloadFailed, BadStatus, NotAnImage };
    Code code = DownloadFailed;
    std::string description;
};

using WebImageCompletion = std::function<void(const WebImageRef& image, const std::optional<WebImageError>& error,
                                              ImageCacheType cacheType, const std::string& url)>;

// An owner of loads: an object and a slot (a button's control state; 0 for an image view).
struct WebImageOwner {
    const void* object = nullptr;
    int slot = 0;
    auto operator<=>(const WebImageOwner&) const = default;
};

class WebImageManager {
public:
    static WebImageManager& shared();

    // Loads `url` for `owner` (no owner: a load nothing replaces).
    void loadImage(WebImageOwner owner, const std::string& url, WebImageCompletion completion);
    // Drops the owner's load; its completion will not run.
    void cancelLoad(WebImageOwner owner);

    // ---- decoding seam: returns null for bytes that are no picture.
    using Decoder = std::function<std::shared_ptr<const void>(const std::string& data)>;
    void setDecoder(Decoder decoder);

    // ---- cache keys: the absolute address unless a rule is installed.
    using CacheKeyFilter = std::function<std::string(const NSURL& url)>;
    void setCacheKeyFilter(CacheKeyFilter filter);
    std::string cacheKeyForURL(const std::string& url) const;
    // The rule that drops the query: scheme, "://", host, port and path.
    static std::string keyWithoutQuery(const NSURL& url);

    // ---- caches
    // Where pictures are stored on disk (created on the first write). By default "WebImageCache" in
    // the app's caches folder, so emptying that folder empties this cache.
    void setDiskCacheFolder(std::filesystem::path folder);
    std::filesystem::path diskCacheFolder() const;
    WebImageRef imageFromMemoryCache(const std::string& url) const;
    WebImageRef imageFromDiskCache(const std::string& url);
    void storeImage(const std::string& url, const std::string& data);
    void clearMemory();
    void clearDisk();
    // The memory cache's budget in bytes of pictures, and what it holds now.
    void setMemoryBudget(std::size_t bytes);
    std::size_t memoryBudget() const;
    std::size_t memoryCost() const;
    std::uintmax_t diskSize() const;
    std::size_t diskCount() const;

    // ---- what was asked for (in order; downloads and cache hits alike)
    std::vector<std::string> requestedURLs() const;
    void clearRecord();

    // Time-out of a picture download, seconds.
    void setDownloadTimeout(double seconds);
    // Tests: forgets every load, the memory cache and its budget, the rule, the decoder, the disk
    // folder setting and the record.
    void reset();

private:
    WebImageManager();
    std::filesystem::path fileFor(const std::string& key) const;
    WebImageRef decode(const std::string& url, std::string data, bool& ok) const;
    // Makes `owner`'s load the newest and leaves the download its previous load waited on.
    std::uint64_t begin(WebImageOwner owner);
    // Takes the owner's place out of the download it waits on; a download nobody waits on any
    // more is cancelled on a later turn unless a load joins it first (called with the mutex held).
    void leaveDownload(WebImageOwner owner, std::uint64_t generation, const std::string& key);
    // The reply of the download `id` of `key`: answers every load waiting on it.
    void downloaded(const std::string& key, std::uint64_t id, const std::string& url, HttpResult result);
    // Keeps the picture in the memory cache within the budget (called with the mutex held).
    void remember(const std::string& key, const WebImageRef& image);
    // Drops the least recently used pictures until the memory cache holds at most `bytes`.
    void evictTo(std::size_t bytes);
    bool isCurrent(WebImageOwner owner, std::uint64_t generation) const;
    void finish(WebImageOwner owner, std::uint64_t generation, const WebImageCompletion& completion,
                WebImageRef image, std::optional<WebImageError> error, ImageCacheType type, const std::string& url);

    mutable std::mutex mutex_;
    Decoder decoder_;
    CacheKeyFilter keyFilter_;
    std::filesystem::path folder_;
    struct Kept {
        WebImageRef image;
        std::size_t cost = 0;
        mutable std::uint64_t used = 0;  // the use counter's value when last stored or found
    };
    std::map<std::string, Kept> memory_;
    std::size_t memoryCost_ = 0;
    std::size_t memoryBudget_ = kDefaultWebImageMemoryBudget;
    mutable std::uint64_t uses_ = 0;
    // Each owner's newest load: its generation and the cache key of the download it waits on
    // (empty while it waits on none).
    struct Load {
        std::uint64_t generation = 0;
        std::string key;
    };
    std::map<WebImageOwner, Load> loads_;
    // Downloads in flight by cache key, with the loads waiting on each.
    struct Waiter {
        WebImageOwner owner;
        std::uint64_t generation = 0;
        WebImageCompletion completion;
        std::string url;
    };
    struct Download {
        std::uint64_t id = 0;
        std::shared_ptr<HttpTask> task;
        std::vector<Waiter> waiters;
    };
    std::map<std::string, Download> downloads_;
    std::uint64_t nextGeneration_ = 1;
    std::vector<std::string> requested_;
    double timeout_ = 15.0;
};

}  // namespace nw
