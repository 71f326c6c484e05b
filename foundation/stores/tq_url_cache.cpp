/*
 * Answers GET requests from three places in turn: replies held in memory, body files listed in an
 * index, and a synchronous fetch whose reply is then kept in both where it fits. The constructor
 * loads the index once, and a newly kept reply changes it in memory only, so saveInfo() has to run
 * before the next launch can find that body. A file counts only through its index entry, for
 * lookups as well as for the disk total.
 */
#include "foundation/stores/tq_url_cache.hpp"

#include "platform/core/crypto_hash.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/net/url.hpp"

namespace {

// A query parameter named "uid" or "userid" (in any case). Other names that merely end in them
// ("guid", "fluid") carry no token.
bool carriesMemberToken(const NSURL& url)
{
    for (const auto& item : url.queryItems()) {
        const std::string name = nw::lowercaseString(item.first);
        if (name == "uid" || name == "userid") return true;
    }
    return false;
}

}  // namespace

TQURLCache::TQURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath))
{
    // A missing index, or one that is not an object, leaves the empty object the field starts
    // with; bodies from earlier launches are then fetched again when asked for.
    if (auto bytes = nw::readFile(infoPath())) {
        auto info = NSKeyedUnarchiver::unarchiveValueWithData(*bytes);
        if (info && info->is_object()) responsesInfo_ = std::move(*info);
    }
}

std::filesystem::path TQURLCache::folder() const
{
    auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    std::filesystem::path root = caches.empty() ? std::filesystem::path() : std::filesystem::path(caches.front());
    return root / "TQCaches" / "ImageCache";
}

std::filesystem::path TQURLCache::infoPath() const
{
    return folder() / "responsesInfo.plist";
}

std::string TQURLCache::cachePathForKey(const std::string& url) const
{
    // Must stay the same name that cachedResponseForRequest() gives the body it writes. Hex digits
    // hold no slash, so the address cannot add folders to the path.
    return (folder() / nw::md5Hex(url)).string();
}

std::string TQURLCache::sha1(const std::string& text)
{
    return nw::sha1Hex(text);
}

bool TQURLCache::cacheable(const nw::HttpRequest& request) const
{
    // The comparison is exact, so "get" is not served from here.
    if (request.method != "GET") return false;
    auto url = NSURL::URLWithString(request.url);
    if (!url || url->scheme().empty()) return false;
    return !carriesMemberToken(*url);
}

std::uint64_t TQURLCache::diskUsage() const
{
    std::uint64_t total = 0;
    for (auto it = responsesInfo_.begin(); it != responsesInfo_.end(); ++it) {
        // The error code overload keeps a vanished file from throwing; such an entry adds nothing
        // to the total. The index file itself is not counted.
        std::error_code error;
        auto size = std::filesystem::file_size(folder() / nw::description(nw::objectForKey(it.value(), "filename")), error);
        if (!error) total += size;
    }
    return total;
}

void TQURLCache::remember(const std::string& key, const nw::HttpResponse& response)
{
    if (response.body.size() > memoryCapacity_) return;
    // Making room drops the whole memory cache, not the oldest replies. With a capacity of 100 and
    // 70 bytes held, a body of 40 would make 110, so the 70 go and only the 40 stay.
    if (memoryBytes_ + response.body.size() > memoryCapacity_) {
        cachedResponses_.clear();
        memoryBytes_ = 0;
    }
    cachedResponses_[key] = response;
    // Adding the size is right only for a new address: both calls come after the lookup in memory
    // missed, so no earlier body of the same key is counted.
    memoryBytes_ += response.body.size();
}

std::optional<nw::HttpResponse> TQURLCache::cachedResponseForRequest(const nw::HttpRequest& request)
{
    if (!cacheable(request)) return std::nullopt;
    const std::string& key = request.url;
    if (auto found = cachedResponses_.find(key); found != cachedResponses_.end()) return found->second;

    if (const Json* info = nw::objectForKey(responsesInfo_, key)) {
        std::string filename = nw::description(nw::objectForKey(*info, "filename"));
        std::string mimeType = nw::description(nw::objectForKey(*info, "MIMEType"));
        // An entry whose body cannot be read falls through to the fetch below, which replaces it.
        if (auto body = nw::readFile(folder() / filename)) {
            nw::HttpResponse response;
            // Only the body and media type are on disk, so the rest is rebuilt: a reply first
            // received as 206 comes back as 200, and its other headers are gone.
            response.status = 200;
            response.url = key;
            response.body.assign(body->begin(), body->end());
            response.headers = {{"Content-Type", mimeType}, {"Content-Length", std::to_string(body->size())}};
            remember(key, response);
            return response;
        }
    }

    nw::HttpRequest fetch = request;
    fetch.ignoreLocalCache = true;
    auto result = nw::sendSynchronousRequest(fetch);
    if (result.failed() || !result.response || !result.response->isSuccess()) return std::nullopt;
    nw::HttpResponse response = *result.response;

    std::string filename = nw::md5Hex(key);
    auto& files = NSFileManager::defaultManager();
    bool replacing = nw::objectForKey(responsesInfo_, key) != nullptr;
    // Dropped before diskUsage() runs, so the old body does not count against its replacement, and
    // no old entry stays if the new body is not kept.
    if (replacing) responsesInfo_.erase(key);
    if (diskUsage() + response.body.size() <= diskCapacity_) {
        files.createDirectoryAtPath(folder().string(), true);
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                            response.body.size());
        if (nw::writeFileAtomically(folder() / filename, bytes))
            responsesInfo_[key] = Json{{"filename", filename}, {"MIMEType", response.mimeType()}};
        else
            NSLog("URL cache: a reply could not be kept on disk");
    }
    // Done even when the disk had no room or the write failed; the reply can still be served from
    // memory until it is cleared.
    remember(key, response);
    return response;
}

void TQURLCache::saveInfo()
{
    if (!responsesInfo_.empty()) writeInfo();
}

void TQURLCache::writeInfo()
{
    auto bytes = NSKeyedArchiver::archivedDataWithRootValue(responsesInfo_);
    if (!nw::writeFileAtomically(infoPath(), bytes)) NSLog("URL cache: the index could not be written");
}

void TQURLCache::removeCachedResponseForRequest(const nw::HttpRequest& request)
{
    if (auto found = cachedResponses_.find(request.url); found != cachedResponses_.end()) {
        // The size is taken off before the erase, which ends the life of the entry `found` points
        // to.
        memoryBytes_ -= found->second.body.size();
        cachedResponses_.erase(found);
    }
    if (const Json* info = nw::objectForKey(responsesInfo_, request.url)) {
        // An entry without a file name names no file (never the cache folder itself).
        const std::string filename = nw::description(nw::objectForKey(*info, "filename"));
        if (!filename.empty()) NSFileManager::defaultManager().removeItemAtPath((folder() / filename).string());
        responsesInfo_.erase(request.url);
        // Not saveInfo(), which skips an empty index: after the last entry went, the old index
        // would stay on disk and name the removed file again.
        writeInfo();
    }
}

void TQURLCache::removeAllCachedResponses()
{
    cachedResponses_.clear();
    memoryBytes_ = 0;
    responsesInfo_ = Json::object();
    // The index lies in this folder too, so it goes with the bodies and needs no write.
    NSFileManager::defaultManager().removeItemAtPath(folder().string());
}
