#include "platform/net/web_image.hpp"

#include <fstream>
#include <iterator>

#include "platform/core/crypto.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/url.hpp"

namespace nw {

namespace {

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
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) return;
    }
    std::filesystem::rename(temporary, path, ignored);
}

}  // namespace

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

std::filesystem::path WebImageManager::fileFor(const std::string& key) const
{
    return diskCacheFolder() / crypto::hexLower(crypto::md5(key));
}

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
    it->second.used = ++uses_;
    return it->second.image;
}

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

void WebImageManager::remember(const std::string& key, const WebImageRef& image)
{
    if (auto old = memory_.find(key); old != memory_.end()) {
        memoryCost_ -= old->second.cost;
        memory_.erase(old);
    }
    const std::size_t cost = image ? image->data.size() : 0;
    if (!image || cost > memoryBudget_) return;
    evictTo(memoryBudget_ - cost);
    memory_[key] = {image, cost, ++uses_};
    memoryCost_ += cost;
}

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

void WebImageManager::setDownloadTimeout(double seconds)
{
    std::lock_guard lock(mutex_);
    timeout_ = seconds;
}

void WebImageManager::reset()
{
    std::map<WebImageOwner, std::pair<std::uint64_t, std::shared_ptr<HttpTask>>> loads;
    {
        std::lock_guard lock(mutex_);
        loads.swap(loads_);
        memory_.clear();
        memoryCost_ = 0;
        memoryBudget_ = kDefaultWebImageMemoryBudget;
        requested_.clear();
        decoder_ = nullptr;
        keyFilter_ = nullptr;
        folder_.clear();
        timeout_ = 15.0;
    }
    for (auto& [owner, load] : loads) {
        if (load.second) load.second->cancel();
    }
}

std::uint64_t WebImageManager::begin(WebImageOwner owner)
{
    std::shared_ptr<HttpTask> previous;
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = nextGeneration_++;
        if (owner.object) {
            auto& load = loads_[owner];
            previous = std::move(load.second);
            load = {generation, nullptr};
        }
    }
    if (previous) previous->cancel();
    return generation;
}

bool WebImageManager::isCurrent(WebImageOwner owner, std::uint64_t generation) const
{
    if (!owner.object) return true;
    std::lock_guard lock(mutex_);
    auto it = loads_.find(owner);
    return it != loads_.end() && it->second.first == generation;
}

void WebImageManager::cancelLoad(WebImageOwner owner)
{
    std::shared_ptr<HttpTask> task;
    {
        std::lock_guard lock(mutex_);
        auto it = loads_.find(owner);
        if (it == loads_.end()) return;
        task = std::move(it->second.second);
        loads_.erase(it);
    }
    if (task) task->cancel();
}

void WebImageManager::finish(WebImageOwner owner, std::uint64_t generation, const WebImageCompletion& completion,
                             WebImageRef image, std::optional<WebImageError> error, ImageCacheType type,
                             const std::string& url)
{
    if (owner.object) {
        std::lock_guard lock(mutex_);
        auto it = loads_.find(owner);
        if (it == loads_.end() || it->second.first != generation) return;
        loads_.erase(it);
    }
    if (completion) completion(image, error, type, url);
}

void WebImageManager::loadImage(WebImageOwner owner, const std::string& url, WebImageCompletion completion)
{
    std::uint64_t generation = begin(owner);
    double timeout;
    {
        std::lock_guard lock(mutex_);
        requested_.push_back(url);
        timeout = timeout_;
    }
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
    if (auto image = imageFromDiskCache(url)) {
        later(image, std::nullopt, ImageCacheType::Disk);
        return;
    }

    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    auto task = startRequest(request, [this, owner, generation, completion, url](HttpResult result) {
        if (!isCurrent(owner, generation)) return;
        if (result.error) {
            finish(owner, generation, completion, nullptr,
                   WebImageError{WebImageError::DownloadFailed, result.error->description}, ImageCacheType::None, url);
            return;
        }
        if (!result.response->isSuccess()) {
            finish(owner, generation, completion, nullptr,
                   WebImageError{WebImageError::BadStatus, "status " + std::to_string(result.response->status)},
                   ImageCacheType::None, url);
            return;
        }
        bool ok = false;
        std::string data = result.response->body;
        auto image = decode(url, std::move(data), ok);
        if (!ok) {
            finish(owner, generation, completion, nullptr, WebImageError{WebImageError::NotAnImage, "not a picture"},
                   ImageCacheType::None, url);
            return;
        }
        std::string key = cacheKeyForURL(url);
        {
            std::lock_guard lock(mutex_);
            remember(key, image);
        }
        storePicture(fileFor(key), image->data);
        finish(owner, generation, completion, image, std::nullopt, ImageCacheType::None, url);
    });
    if (owner.object) {
        std::lock_guard lock(mutex_);
        auto it = loads_.find(owner);
        if (it != loads_.end() && it->second.first == generation) it->second.second = task;
    }
}

}  // namespace nw
