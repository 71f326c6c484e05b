/*
 * Walks a set of channels, requests the detail of their rows and stores the pictures found on
 * disk. One list call goes out per channel; its rows are worked through on a background queue,
 * which gathers picture addresses, and these join one waiting list shared by the channels and
 * drained by a limited number of downloads at a time. Channel states, waiting list and counters
 * are shared between threads and guarded by mutex_. A channel is done once its details are through
 * and none of its pictures is pending. Failures do not stop the run: they set one flag, handed to
 * onFinished on the main queue at the end.
 */
#include "news/legacy/download/offline_download.hpp"

#include <filesystem>
#include <fstream>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/http.hpp"

namespace nw::news::legacy {

namespace {

// Null means the reply has no array under "data", which the callers treat as a failure; an empty
// array is a good reply without content. The result points into the reply, so the reply must
// outlive it.
const Json* offlineData(const Json& reply)
{
    const Json* data = objectForKey(reply, "data");
    return data && data->is_array() ? data : nullptr;
}

// Adds the value only if it is a string; a missing key or another type adds nothing. Empty strings
// do get in here and are dropped later in queuePictures.
void offlineAddText(std::vector<std::string>& pictures, const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    if (value && value->is_string()) pictures.push_back(value->get<std::string>());
}

}  // namespace

std::vector<std::string> picturesInBody(const std::string& html)
{
    // One pass over the body: a tag is "<img" up to the first ">" with no line break between.
    // Every "<img" before a line break shares that break, so the scan resumes after it.
    std::vector<std::string> pictures;
    std::size_t at = 0;
    while ((at = html.find("<img", at)) != std::string::npos) {
        const std::size_t end = html.find_first_of(">\r\n", at + 4);
        // If nothing ends this tag up to the end of the text, nothing can end a later one either,
        // so the scan stops.
        if (end == std::string::npos) break;
        if (html[end] != '>') {
            at = end + 1;
            continue;
        }
        // The first double-quoted run inside the tag; an empty one ("") counts as none.
        const std::size_t open = html.find('"', at + 4);
        // A quote beyond the end of the tag belongs to other text. In that case, or with no quote
        // at all, close becomes npos and the test below fails. With quotes at 9 and 15 and the
        // tag's end at 16, substr(10, 5) takes the five characters between them.
        const std::size_t close = open < end ? html.find('"', open + 1) : std::string::npos;
        if (close < end && close > open + 1) pictures.push_back(html.substr(open + 1, close - open - 1));
        at = end + 1;
    }
    return pictures;
}

// Decides which detail call a row needs. In the gallery channel a row without a type is a gallery;
// with a type, the number decides in all channels alike. Numbers 0 to 4 and 6 to 9 are articles,
// 11 is a topic, 17 a gallery; others, such as 5 and 10, fetch nothing.
OfflineRowKind offlineRowKind(const Json& row, bool galleryChannel)
{
    const Json* type = objectForKey(row, "articletype");
    if (galleryChannel && (!type || type->is_null())) return OfflineRowKind::Gallery;
    const std::int64_t mark = integerValue(type);
    if ((mark >= 0 && mark <= 4) || (mark >= 6 && mark <= 9)) return OfflineRowKind::Article;
    if (mark == 11) return OfflineRowKind::Topic;
    if (mark == 17) return OfflineRowKind::Gallery;
    return OfflineRowKind::None;
}

// The address maps to a file named by its md5, because the address itself can hold slashes and
// other characters unfit for a file name. Storing and looking up both go through here, so a change
// of folder or hash makes pictures already stored impossible to find.
std::string offlinePicturePath(const std::string& address)
{
    const auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    const std::filesystem::path root = caches.empty() ? std::filesystem::path(NSTemporaryDirectory()) : std::filesystem::path(caches.front());
    return (root / "TQCaches" / "ImageCache" / TQ3DESEncrypt::md5(address)).string();
}

bool offlinePictureExists(const std::string& address)
{
    // With an error code the check does not throw: a file system error counts as "not there", and
    // the picture is fetched again.
    std::error_code error;
    return std::filesystem::exists(offlinePicturePath(address), error);
}

bool storeOfflinePicture(const std::string& bytes, const std::string& address)
{
    const std::filesystem::path path = offlinePicturePath(address);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing comes before the check because buffered bytes may be written only then, so a full
    // disk can show up this late. A folder that could not be made also ends in false, since the
    // file then fails to open.
    file.close();
    return file.good();
}

// Chooses the list call for a channel, always the first page of 40. The gallery and live channels
// have calls of their own that take no column id. For the rest the id is sent on in its original
// type, the integer serving only for the comparison; a channel without an id sends null.
std::pair<std::string, Json> offlineListCall(const Json& channel)
{
    const Json* idValue = objectForKey(channel, "mobilecolumnid");
    const std::int64_t id = integerValue(idValue);
    if (id == kGalleryChannel) return {"get.atlas.list", {{"pageSize", 40}, {"pageIndex", 1}}};
    if (id == kLiveChannel) return {"get.live.online", {{"pageSize", 40}, {"pageIndex", 1}}};
    return {"get.news.list",
            {{"coulmntype", idValue ? *idValue : Json()}, {"gallery", "2"}, {"istop", "0"}, {"iscommend", "0"},
             {"pageSize", 40}, {"pageIndex", 1}}};
}

// ---- detail downloads

std::vector<std::string> OfflineDownload::articleDownload(const Json& row, bool& failed)
{
    // Gathers the row's own pictures first, so they are kept even if the detail call fails. The
    // failed flag is set and never cleared, which lets one flag serve a whole list of rows.
    std::vector<std::string> pictures;
    if (!row.is_object()) return pictures;
    offlineAddText(pictures, row, "breviaryimges");
    offlineAddText(pictures, row, "thumbnail");
    Json parameters = Json::object();
    // The keys are tried in order and the last one present wins: a row with "newsid" 7 and
    // "timenewsid" 9 asks for 9.
    for (const char* key : {"newsid", "newsId", "timenewsid"})
        if (const Json* id = objectForKey(row, key)) parameters["newsid"] = *id;
    const Json reply = TQHTTPRequset::getNewsDetial(parameters);
    const Json* data = offlineData(reply);
    if (!data) failed = true;
    if (!data || data->empty()) return pictures;
    const Json& first = (*data)[0];
    if (const Json* body = objectForKey(first, "bodys"); body && body->is_string())
        for (auto& picture : picturesInBody(body->get<std::string>())) pictures.push_back(std::move(picture));
    // The type is read from the detail record, not from the list row. Type 9 needs a second call
    // for its video; that reply adds no pictures but can mark the run as failed.
    if (integerValue(objectForKey(first, "articletype")) == 9) {
        const Json* video = objectForKey(first, "connectid");
        if (!offlineData(TQHTTPRequset::getVideoDetial({{"videoid", video ? *video : Json()}}))) failed = true;
    }
    return pictures;
}

std::vector<std::string> OfflineDownload::galleryDownload(const Json& row, bool& failed)
{
    std::vector<std::string> pictures;
    if (!row.is_object()) return pictures;
    offlineAddText(pictures, row, "CoverImageUrl");
    // Here the field is a comma-separated list, of which the first three entries are taken:
    // "a,b,c,d" gives a, b and c.
    if (const Json* parts = objectForKey(row, "breviaryimges"); parts && parts->is_string()) {
        auto split = splitAtComma(parts->get<std::string>());
        for (std::size_t i = 0; i < split.size() && i < 3; ++i) pictures.push_back(split[i]);
    }
    Json parameters = Json::object();
    // "albumId" takes precedence, and "connectid" stands in only when it is missing.
    if (const Json* album = objectForKey(row, "albumId")) parameters["albumid"] = *album;
    else if (const Json* connect = objectForKey(row, "connectid")) parameters["albumid"] = *connect;
    if (const Json* news = objectForKey(row, "newsid")) parameters["newsid"] = *news;
    const Json reply = TQHTTPRequset::getAdListDetial(parameters);
    const Json* data = offlineData(reply);
    if (!data) failed = true;
    for (const auto& record : data ? *data : Json::array()) offlineAddText(pictures, record, "imagesUrl");
    return pictures;
}

std::vector<std::string> OfflineDownload::topicDownload(const Json& row, bool& failed)
{
    std::vector<std::string> pictures;
    if (!row.is_object()) return pictures;
    const Json* project = objectForKey(row, "connectid");
    const Json reply = TQHTTPRequset::getProjecDetial({{"projectid", project ? *project : Json()}});
    const Json* data = offlineData(reply);
    if (!data) failed = true;
    if (!data || data->empty()) return pictures;
    offlineAddText(pictures, (*data)[0], "projectimage");
    const Json* columns = objectForKey((*data)[0], "column");
    // Each article in the topic's columns goes through articleDownload with the same flag, so one
    // that fails marks the run while the others are still fetched.
    for (const auto& column : columns && columns->is_array() ? *columns : Json::array()) {
        const Json* news = objectForKey(column, "news");
        for (const auto& article : news && news->is_array() ? *news : Json::array())
            for (auto& picture : articleDownload(article, failed)) pictures.push_back(std::move(picture));
    }
    return pictures;
}

// ---- the run

void OfflineDownload::start(const Json& channels)
{
    const std::size_t count = channels.is_array() ? channels.size() : 0;
    {
        // The states must be laid out before the first request goes, because replies address
        // channels_ by position.
        std::lock_guard lock(mutex_);
        channels_.assign(count, Channel{});
    }
    // An empty list fetches nothing and never finishes: the panel stays at "正在下载".
    std::weak_ptr<OfflineDownload> weak = weak_from_this();
    for (std::size_t i = 0; i < count; ++i) {
        auto [method, parameters] = offlineListCall(channels[i]);
        const bool gallery = integerValue(objectForKey(channels[i], "mobilecolumnid")) == kGalleryChannel;
        // While a list call is under way the run is held weakly and may be dropped by its owner.
        // Once the rows have arrived, the queued blocks hold it strongly until they finish.
        TQHTTPRequest::post(parameters, method, "Method",
                            [weak, i, gallery](const Json& reply, const std::optional<HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            const bool good = !error && TQTool::checkData(reply);
            self->listArrived(i, gallery, good ? offlineData(reply) : nullptr);
        });
    }
}

void OfflineDownload::listArrived(std::size_t channel, bool galleryChannel, const Json* rows)
{
    // A channel whose list failed has no details to wait for. It is settled at once, so it still
    // counts towards the total and the run can end.
    if (!rows) {
        bool done;
        {
            std::lock_guard lock(mutex_);
            failed_ = true;
            channels_[channel].detailsDone = true;
            done = settleLocked(channel);
        }
        if (done) channelDone();
        return;
    }
    static const dispatch_queue_t details = dispatch_queue_create("offline.details");
    auto self = shared_from_this();
    // The rows are copied because the pointer leads into the reply, which need not outlive this
    // call. The detail methods return their replies directly and so hold up the thread they run
    // on, which is why they run on a queue of their own.
    dispatch_async(details, [self, channel, galleryChannel, list = *rows] {
        std::vector<std::string> pictures;
        bool failed = false;
        for (const auto& row : list) {
            std::vector<std::string> found;
            switch (offlineRowKind(row, galleryChannel)) {
            case OfflineRowKind::Article: found = articleDownload(row, failed); break;
            case OfflineRowKind::Topic: found = topicDownload(row, failed); break;
            case OfflineRowKind::Gallery: found = galleryDownload(row, failed); break;
            case OfflineRowKind::None: break;
            }
            for (auto& picture : found) pictures.push_back(std::move(picture));
        }
        self->queuePictures(channel, pictures, failed);
    });
}

// Counts the channel's pictures and marks its details as done under one lock, so no finishing
// download can settle the channel between the two steps. Two addresses and an empty one give a
// count of 2, and the channel closes with the second download; with no pictures it closes right
// here.
void OfflineDownload::queuePictures(std::size_t channel, const std::vector<std::string>& pictures, bool detailsFailed)
{
    bool done;
    {
        std::lock_guard lock(mutex_);
        if (detailsFailed) failed_ = true;
        for (const auto& picture : pictures) {
            if (picture.empty()) continue;
            waiting_.emplace_back(channel, picture);
            ++channels_[channel].pendingPictures;
        }
        channels_[channel].detailsDone = true;
        done = settleLocked(channel);
    }
    if (done) channelDone();
    pumpPictures();
}

// Fills the free download slots from the front of the waiting list. With two slots free and five
// pictures waiting, two start and three stay until pictureFinished calls again. It takes mutex_
// itself, so callers release the lock first.
void OfflineDownload::pumpPictures()
{
    std::vector<std::pair<std::size_t, std::string>> starting;
    {
        std::lock_guard lock(mutex_);
        while (active_ < kOfflinePictureSlots && !waiting_.empty()) {
            starting.push_back(waiting_.front());
            waiting_.erase(waiting_.begin());
            ++active_;
        }
    }
    auto self = shared_from_this();
    for (auto& picture : starting) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [self, channel = picture.first, address = std::move(picture.second)] {
            bool failed = false;
            // A picture already on disk counts as a success without a request.
            if (!offlinePictureExists(address)) {
                HttpRequest request;
                request.url = address;
                request.timeout = 30;
                const HttpResult result = sendSynchronousRequest(request);
                // The bytes must decode as an image before they are stored, so an error page sent
                // as an answer counts as a failure and does not end up in the cache.
                if (result.failed() || !result.response || !UIImage::imageWithData(result.response->body)) failed = true;
                else failed = !storeOfflinePicture(result.response->body, address);
            }
            self->pictureFinished(channel, failed);
        });
    }
}

// Must run exactly once for each download started, failed or not: otherwise its slot stays taken
// and its channel never closes.
void OfflineDownload::pictureFinished(std::size_t channel, bool failed)
{
    bool done;
    {
        std::lock_guard lock(mutex_);
        --active_;
        if (failed) failed_ = true;
        --channels_[channel].pendingPictures;
        done = settleLocked(channel);
    }
    if (done) channelDone();
    pumpPictures();
}

// The caller must hold mutex_. It returns true a single time per channel, so the channel is
// counted once. The detailsDone test is needed because the pending count is also 0 before any
// picture has been queued.
bool OfflineDownload::settleLocked(std::size_t channel)
{
    Channel& state = channels_[channel];
    if (state.done || !state.detailsDone || state.pendingPictures > 0) return false;
    state.done = true;
    return true;
}

void OfflineDownload::channelDone()
{
    auto self = shared_from_this();
    dispatch_async(dispatch_get_main_queue(), [self] {
        std::size_t done, total;
        bool failed;
        {
            std::lock_guard lock(self->mutex_);
            // Channels are counted on the main queue, so three channels report 1, 2 and 3 of 3 in
            // order, and onFinished follows the last report. A channel records its failures before
            // it settles, so the flag is complete by then. The numbers are copied out so that the
            // callbacks run without the lock.
            done = ++self->done_;
            total = self->channels_.size();
            failed = self->failed_;
        }
        if (self->onProgress) self->onProgress(done, total);
        if (done == total && self->onFinished) self->onFinished(failed);
    });
}

}  // namespace nw::news::legacy
