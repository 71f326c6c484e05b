#pragma once
// The offline download of the older channels: for each chosen channel the first list page (40
// rows), then the detail of every article, gallery and special topic on it, then the pictures they
// show. Detail replies land in the reply file cache of the synchronous request class; pictures in
// Caches/TQCaches/ImageCache under the upper-case MD5 of their address.
//
// A channel counts as done when its list, its details and its pictures have all finished; when
// every channel has, `onFinished` runs with whether anything failed. List replies arrive on the
// main queue; the detail calls of a list run one after another on a serial background queue; at
// most four pictures download at once, each on a background queue. Progress and the end are
// reported on the main queue.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::news::legacy {

inline constexpr std::size_t kOfflinePictureSlots = 4;

// The first double-quoted value inside each picture tag of an article body ("<img" up to the first
// ">", not across a line break; lower case only), in order; a tag whose first value is "" gives
// none. Linear in the body's length, whatever its tags hold.
std::vector<std::string> picturesInBody(const std::string& html);

enum class OfflineRowKind { Article, Topic, Gallery, None };
// What a list row downloads; rows of the gallery channel without an "articletype" are galleries.
OfflineRowKind offlineRowKind(const Json& row, bool galleryChannel);

// The picture file of an address; whether it exists; storing fetched bytes there.
std::string offlinePicturePath(const std::string& address);
bool offlinePictureExists(const std::string& address);
bool storeOfflinePicture(const std::string& bytes, const std::string& address);

// The list call of a channel: its method and parameters.
std::pair<std::string, Json> offlineListCall(const Json& channel);

class OfflineDownload : public std::enable_shared_from_this<OfflineDownload> {
public:
    // Channels done so far and the channel count.
    std::function<void(std::size_t done, std::size_t total)> onProgress;
    std::function<void(bool anyFailed)> onFinished;

    // Starts every channel's list call. Main thread.
    void start(const Json& channels);

    // Synchronous detail downloads (background), each answering its pictures and whether the
    // detail calls all answered.
    static std::vector<std::string> articleDownload(const Json& row, bool& failed);
    static std::vector<std::string> galleryDownload(const Json& row, bool& failed);
    static std::vector<std::string> topicDownload(const Json& row, bool& failed);

private:
    struct Channel {
        std::size_t pendingPictures = 0;
        bool detailsDone = false;
        bool done = false;
    };
    void listArrived(std::size_t channel, bool galleryChannel, const Json* rows);
    void queuePictures(std::size_t channel, const std::vector<std::string>& pictures, bool detailsFailed);
    void pumpPictures();
    void pictureFinished(std::size_t channel, bool failed);
    // Under the lock: marks the channel done when nothing is left; true when it just became done.
    bool settleLocked(std::size_t channel);
    void channelDone();

    std::mutex mutex_;
    std::vector<Channel> channels_;
    std::vector<std::pair<std::size_t, std::string>> waiting_;
    std::size_t active_ = 0;
    std::size_t done_ = 0;
    bool failed_ = false;
};

}  // namespace nw::news::legacy
