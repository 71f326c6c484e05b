/*
 * Loads pictures for owners such as views: from memory, from a download already under way, from
 * disk, or from the network, in that order. Each load gets a generation number, and an owner's
 * newer load or a cancel makes the older one's completion fall away in finish(). Requests with the
 * same cache key share one download and wait on it together; downloaded() decodes the result once,
 * stores it and answers the waiters. mutex_ guards the maps and settings, but decoder, key filter,
 * file access and completions run outside it.
 */
#include "platform/net/web_image.hpp"

#include <fstream>
#include <iterator>

#include "platform/core/crypto.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/url.hpp"

namespace nw {

namespace {

// A file that cannot be opened gives none; an empty file gives an empty text, which decode() then
// refuses.
std::optional<std::string> readPicture(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside and renamed into place, so a reader never sees half a picture.
void storePicture(const std::filesystem::path& path, const std::string& data)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    auto temporary = path;
    temporary += ".part";
    {
        // The inner block closes the file, writing out what is buffered, before the rename. A
        // write that fails returns early and leaves the picture already in place untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) return;
    }
    std::filesystem::rename(temporary, path, ignored);
}

}  // namespace

// Not destroyed at exit, so the callbacks that capture `this` stay valid.
WebImageManager& WebImageManager::shared()
{
    static WebImageManager* manager = new WebImageManager();  // lives as long as the process
    return *manager;
}

WebImageManager::WebImageManager() = default;

void WebImageManager::setDecoder(Decoder decoder)
{
    std::lock_guard lock(mutex_);
    decoder_ = std::move(decoder);
}

void WebImageManager::setCacheKeyFilter(CacheKeyFilter filter)
{
    std::lock_guard lock(mutex_);
    keyFilter_ = std::move(filter);
}

// The filter is copied under the lock and called outside it, so it can call the manager itself. An
// address that does not parse is its own key.
std::string WebImageManager::cacheKeyForURL(const std::string& url) const
{
    CacheKeyFilter filter;
    {
        std::lock_guard lock(mutex_);
        filter = keyFilter_;
    }
    if (!filter) return url;
    auto parsed = NSURL::URLWithString(url);
    return parsed ? filter(*parsed) : url;
}

std::string WebImageManager::keyWithoutQuery(const NSURL& url)
{
    std::string key = url.scheme() + "://" + url.host();
    if (url.port() >= 0) key += ":" + std::to_string(url.port());
    return key + url.escapedPath();
}

void WebImageManager::setDiskCacheFolder(std::filesystem::path folder)
{
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

std::filesystem::path WebImageManager::diskCacheFolder() const
{
    {
        std::lock_guard lock(mutex_);
        if (!folder_.empty()) return folder_;
    }
    return AppHome::caches() / "WebImageCache";
}

// The hash gives a file name of fixed length without the slashes and other characters a key may
// hold.
std::filesystem::path WebImageManager::fileFor(const std::string& key) const
{
    return diskCacheFolder() / crypto::hexLower(crypto::md5(key));
}

// `ok` tells success apart from failure. With no decoder set, data that is not empty passes as a
// picture and `decoded` stays unset. The decoder gets the bytes before they are moved into the
// image.
WebImageRef WebImageManager::decode(const std::string& url, std::string data, bool& ok) const
{
    Decoder decoder;
    {
        std::lock_guard lock(mutex_);
        decoder = decoder_;
    }
    ok = false;
    if (data.empty()) return nullptr;
    auto image = std::make_shared<WebImage>();
    image->url = url;
    if (decoder) {
        image->decoded = decoder(data);
        if (!image->decoded) return nullptr;
    }
    image->data = std::move(data);
    ok = true;
    return image;
}

WebImageRef WebImageManager::imageFromMemoryCache(const std::string& url) const
{
    std::string key = cacheKeyForURL(url);
    std::lock_guard lock(mutex_);
    auto it = memory_.find(key);
    if (it == memory_.end()) return nullptr;
    // A lookup counts as a use, which puts the picture last in line for eviction.
    it->second.used = ++uses_;
    return it->second.image;
}

// A file the decoder refuses counts as a miss, so loadImage goes on to download the picture again.
// A hit is also put into memory.
WebImageRef WebImageManager::imageFromDiskCache(const std::string& url)
{
    std::string key = cacheKeyForURL(url);
    auto data = readPicture(fileFor(key));
    if (!data) return nullptr;
    bool ok = false;
    auto image = decode(url, std::move(*data), ok);
    if (!ok) return nullptr;
    std::lock_guard lock(mutex_);
    remember(key, image);
    return image;
}

// Data that does not decode reaches neither memory nor disk.
void WebImageManager::storeImage(const std::string& url, const std::string& data)
{
    std::string key = cacheKeyForURL(url);
    bool ok = false;
    auto image = decode(url, data, ok);
    if (!ok) return;
    {
        std::lock_guard lock(mutex_);
        remember(key, image);
    }
    storePicture(fileFor(key), data);
}

void WebImageManager::clearMemory()
{
    std::lock_guard lock(mutex_);
    memory_.clear();
    memoryCost_ = 0;
}

// The caller holds mutex_. The cost is the size of the encoded data, not of the decoded picture.
// The old entry under the key goes first, even when the new one is over budget and is not kept.
void WebImageManager::remember(const std::string& key, const WebImageRef& image)
{
    if (auto old = memory_.find(key); old != memory_.end()) {
        memoryCost_ -= old->second.cost;
        memory_.erase(old);
    }
    const std::size_t cost = image ? image->data.size() : 0;
    if (!image || cost > memoryBudget_) return;
    // Makes room beforehand: with a budget of 100, 90 in use and a new cost of 30, entries go
    // until at most 70 remain. The check above keeps the subtraction from wrapping.
    evictTo(memoryBudget_ - cost);
    memory_[key] = {image, cost, ++uses_};
    memoryCost_ += cost;
}

// Drops the least recently used entry, found by a scan of the whole map, until the cost fits. The
// caller holds mutex_.
void WebImageManager::evictTo(std::size_t bytes)
{
    while (!memory_.empty() && memoryCost_ > bytes) {
        auto oldest = memory_.begin();
        for (auto it = memory_.begin(); it != memory_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        memoryCost_ -= oldest->second.cost;
        memory_.erase(oldest);
    }
}

void WebImageManager::setMemoryBudget(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    memoryBudget_ = bytes;
    evictTo(bytes);
}

std::size_t WebImageManager::memoryBudget() const
{
    std::lock_guard lock(mutex_);
    return memoryBudget_;
}

std::size_t WebImageManager::memoryCost() const
{
    std::lock_guard lock(mutex_);
    return memoryCost_;
}

void WebImageManager::clearDisk()
{
    std::error_code ignored;
    std::filesystem::remove_all(diskCacheFolder(), ignored);
}

// A folder that does not exist yet yields no entries, so the size is 0.
std::uintmax_t WebImageManager::diskSize() const
{
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(diskCacheFolder(), error)) {
        if (entry.is_regular_file(error)) total += entry.file_size(error);
    }
    return total;
}

std::size_t WebImageManager::diskCount() const
{
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(diskCacheFolder(), error)) {
        if (entry.is_regular_file(error)) ++count;
    }
    return count;
}

std::vector<std::string> WebImageManager::requestedURLs() const
{
    std::lock_guard lock(mutex_);
    return requested_;
}

void WebImageManager::clearRecord()
{
    std::lock_guard lock(mutex_);
    requested_.clear();
}

// Read when a load starts, so downloads already under way keep the time-out they began with.
void WebImageManager::setDownloadTimeout(double seconds)
{
    std::lock_guard lock(mutex_);
    timeout_ = seconds;
}

// Clearing loads_ makes pending completions of owners fall away in finish(). The downloads are
// moved out and cancelled after the lock is released; a late result finds no entry with its id.
// nextGeneration_ is deliberately not set back here, since old numbers must not match new loads.
void WebImageManager::reset()
{
    std::map<std::string, Download> downloads;
    {
        std::lock_guard lock(mutex_);
        loads_.clear();
        downloads.swap(downloads_);
        memory_.clear();
        memoryCost_ = 0;
        memoryBudget_ = kDefaultWebImageMemoryBudget;
        requested_.clear();
        decoder_ = nullptr;
        keyFilter_ = nullptr;
        folder_.clear();
        timeout_ = 15.0;
    }
    for (auto& [key, download] : downloads) {
        if (download.task) download.task->cancel();
    }
}

// Takes one load off the download's waiters; the caller holds mutex_. Other waiters keep the
// download going.
void WebImageManager::leaveDownload(WebImageOwner owner, std::uint64_t generation, const std::string& key)
{
    auto it = downloads_.find(key);
    if (it == downloads_.end()) return;
    auto& waiters = it->second.waiters;
    std::erase_if(waiters, [&](const Waiter& waiter) {
        return waiter.owner == owner && waiter.generation == generation;
    });
    if (!waiters.empty()) return;
    // A view that asks again at once (a list reloading its rows cancels and asks anew) finds the
    // download still on its way: it is cancelled on a later turn, when still nobody waits on it.
    RunLoop::main().post([this, key, id = it->second.id] {
        // The id check spares a newer download under the same key, and the waiters check spares
        // one that was joined again in the meantime. The task is cancelled outside the lock.
        std::shared_ptr<HttpTask> task;
        {
            std::lock_guard lock(mutex_);
            auto found = downloads_.find(key);
            if (found == downloads_.end() || found->second.id != id || !found->second.waiters.empty()) return;
            task = std::move(found->second.task);
            downloads_.erase(found);
        }
        if (task) task->cancel();
    });
}

// Starting a load withdraws the owner's previous one. Without an owner object nothing is recorded,
// so such loads do not replace one another.
std::uint64_t WebImageManager::begin(WebImageOwner owner)
{
    std::lock_guard lock(mutex_);
    const std::uint64_t generation = nextGeneration_++;
    if (owner.object) {
        auto& load = loads_[owner];
        if (!load.key.empty()) leaveDownload(owner, load.generation, load.key);
        // An empty key means that the load is not waiting on a download yet.
        load = {generation, {}};
    }
    return generation;
}

bool WebImageManager::isCurrent(WebImageOwner owner, std::uint64_t generation) const
{
    if (!owner.object) return true;
    std::lock_guard lock(mutex_);
    auto it = loads_.find(owner);
    return it != loads_.end() && it->second.generation == generation;
}

// With the entry gone, a completion already posted for this owner is dropped by finish().
void WebImageManager::cancelLoad(WebImageOwner owner)
{
    std::lock_guard lock(mutex_);
    auto it = loads_.find(owner);
    if (it == loads_.end()) return;
    if (!it->second.key.empty()) leaveDownload(owner, it->second.generation, it->second.key);
    loads_.erase(it);
}

// The entry is erased before the completion runs, so an owned load is answered at most once and
// its completion may start a new load for the same owner. Loads without an owner skip the check.
void WebImageManager::finish(WebImageOwner owner, std::uint64_t generation, const WebImageCompletion& completion,
                             WebImageRef image, std::optional<WebImageError> error, ImageCacheType type,
                             const std::string& url)
{
    if (owner.object) {
        std::lock_guard lock(mutex_);
        auto it = loads_.find(owner);
        if (it == loads_.end() || it->second.generation != generation) return;
        loads_.erase(it);
    }
    if (completion) completion(image, error, type, url);
}

void WebImageManager::downloaded(const std::string& key, std::uint64_t id, const std::string& url, HttpResult result)
{
    std::vector<Waiter> waiters;
    {
        std::lock_guard lock(mutex_);
        auto it = downloads_.find(key);
        if (it == downloads_.end() || it->second.id != id) return;  // cancelled, or a newer download's
        // Waiters and entry leave the map together, so a request that comes later cannot join a
        // download that has already ended.
        waiters = std::move(it->second.waiters);
        downloads_.erase(it);
    }
    WebImageRef image;
    std::optional<WebImageError> error;
    if (result.error) {
        error = WebImageError{WebImageError::DownloadFailed, result.error->description};
    } else if (!result.response->isSuccess()) {
        error = WebImageError{WebImageError::BadStatus, "status " + std::to_string(result.response->status)};
    } else {
        bool ok = false;
        image = decode(url, std::move(result.response->body), ok);
        if (!ok) {
            error = WebImageError{WebImageError::NotAnImage, "not a picture"};
        } else {
            {
                std::lock_guard lock(mutex_);
                remember(key, image);
            }
            // Uses image->data because the response body was moved into the image.
            storePicture(fileFor(key), image->data);
        }
    }
    for (const auto& waiter : waiters)
        finish(waiter.owner, waiter.generation, waiter.completion, image, error, ImageCacheType::None, waiter.url);
}

// The address is recorded before the checks, so requestedURLs() also lists empty, invalid and
// cached ones.
void WebImageManager::loadImage(WebImageOwner owner, const std::string& url, WebImageCompletion completion)
{
    std::uint64_t generation = begin(owner);
    double timeout;
    {
        std::lock_guard lock(mutex_);
        requested_.push_back(url);
        timeout = timeout_;
    }
    // Answers found without a download are posted to the main run loop instead of being given
    // inside this call. finish() checks the generation at that point, so a cancel or a newer load
    // in between still counts.
    auto later = [this, owner, generation, completion, url](WebImageRef image, std::optional<WebImageError> error,
                                                           ImageCacheType type) {
        RunLoop::main().post([=, this] { finish(owner, generation, completion, image, error, type, url); });
    };

    if (url.empty()) {
        later(nullptr, WebImageError{WebImageError::EmptyURL, "no address"}, ImageCacheType::None);
        return;
    }
    auto parsed = NSURL::URLWithString(url);
    if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) {
        later(nullptr, WebImageError{WebImageError::InvalidURL, "not a web address"}, ImageCacheType::None);
        return;
    }
    if (auto image = imageFromMemoryCache(url)) {
        later(image, std::nullopt, ImageCacheType::Memory);
        return;
    }
    const std::string key = cacheKeyForURL(url);
    {
        // The same picture already on its way: wait on that download.
        std::lock_guard lock(mutex_);
        if (auto it = downloads_.find(key); it != downloads_.end()) {
            it->second.waiters.push_back({owner, generation, completion, url});
            // Storing the key lets begin() and cancelLoad() find the download this owner waits on.
            if (owner.object) loads_[owner].key = key;
            return;
        }
    }
    if (auto image = imageFromDiskCache(url)) {
        later(image, std::nullopt, ImageCacheType::Disk);
        return;
    }

    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        // Ids come from the same counter as generations, so a later download under this key has a
        // different one.
        id = nextGeneration_++;
        // Entered with no task before the request starts, so a result that arrives at once finds
        // its waiters.
        downloads_[key] = Download{id, nullptr, {Waiter{owner, generation, completion, url}}};
        if (owner.object) loads_[owner].key = key;
    }
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    auto task = startRequest(request, [this, key, id, url](HttpResult result) {
        downloaded(key, id, url, std::move(result));
    });
    std::lock_guard lock(mutex_);
    auto it = downloads_.find(key);
    // The result may have come first and removed the entry, or a newer download may hold the key;
    // the task is kept only when the id still matches.
    if (it != downloads_.end() && it->second.id == id) it->second.task = std::move(task);
}

}  // namespace nw
