#pragma once
// Media decoding on FFmpeg: reading a clip's header (probeMedia) and a video decoder whose worker
// thread turns the pictures of a clip into bitmaps at a chosen size, a few frames ahead.
//
// Addresses are local paths, file:// addresses, http(s) addresses and HLS playlists (.m3u8), on
// demand or live. A playlist reached over the network may name network addresses only; a local one
// may also name local files. Every read is bounded: the header's probe, the frame size a decoder
// accepts (kMaxVideoPixels) and the number of pictures held ahead (kVideoQueueFrames), so a bad
// file fails instead of allocating without limit.
//
// Times are seconds from the clip's start (the container's start time is taken off).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CGImage;

namespace nw {

inline constexpr int kMaxVideoSide = 8192;
inline constexpr std::int64_t kMaxVideoPixels = 4096 * 2304;
inline constexpr std::size_t kVideoQueueFrames = 4;

struct MediaInfo {
    double duration = 0;  // seconds; infinite for a live stream
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0, height = 0;  // the pictures' size in pixels (0 without video)
    int sampleRate = 0, channels = 0;
};

// A container opened and its header read, kept for the first decoder of the same address (opaque).
class OpenedMedia;
struct OpenedMediaDeleter {
    void operator()(OpenedMedia* media) const;
};
using OpenedMediaPtr = std::unique_ptr<OpenedMedia, OpenedMediaDeleter>;

struct MediaOpenResult {
    std::optional<MediaInfo> info;
    std::string error;  // why it failed, for the console
    // With `keepOpen` and pictures: the opened container, for VideoDecoder to start from without
    // opening (and, for a stream, fetching) the address again.
    OpenedMediaPtr opened;
};

// Opens the address and reads its header; blocks (call it off the main loop for network addresses).
// `cancel`, when given, ends a slow open early.
MediaOpenResult probeMedia(const std::string& address, const std::atomic<bool>* cancel = nullptr,
                           bool keepOpen = false);

// Probing bytes held in memory (the fuzz target's entry): the same checks without any address.
MediaOpenResult probeMediaBytes(const std::string& bytes);

// "file:///a/b.mp4" → "/a/b.mp4"; any other text is returned unchanged.
std::string localPathOf(const std::string& address);

struct DecodedPicture {
    double time = 0;
    std::shared_ptr<CGImage> image;
};

// Decodes one clip's pictures on a worker thread, from `from` seconds on, scaled to `width` x
// `height` pixels, into a queue of at most kVideoQueueFrames pictures. Destroying it stops the
// worker (a network read in progress is interrupted) and frees everything. `opened`, when given, is
// the address's container as probeMedia kept it open: the worker reads from it instead of opening
// the address again.
class VideoDecoder {
public:
    VideoDecoder(std::string address, int width, int height, double from, OpenedMediaPtr opened = nullptr);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The newest picture whose time is at most `time`, none before the first one. Pictures older
    // than it are dropped. With `wait` above 0 it first waits, at most that many real seconds, until
    // the worker has decoded past `time` (or reached the end), so that the answer does not depend on
    // how fast the worker runs; 0 takes what is there.
    std::shared_ptr<CGImage> pictureAt(double time, double wait);
    // The time of the picture pictureAt last returned; negative before the first.
    double shownTime() const;
    double from() const { return from_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool failed() const;
    bool finished() const;  // the worker reached the end of the clip or failed
    // Pictures waiting in the queue (tests: the queue stays bounded).
    std::size_t queued() const;
    // How many decoders (each with its worker) are alive in the process.
    static int alive();

private:
    void work();
    bool push(DecodedPicture picture);  // false when stopping

    const std::string address_;
    const int width_, height_;
    const double from_;
    OpenedMediaPtr opened_;  // taken by the worker
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<DecodedPicture> queue_;
    DecodedPicture current_{-1, nullptr};
    bool finished_ = false;
    bool failed_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// Decodes a clip's sound to interleaved signed 16-bit samples at `rate` Hz and `channels` channels
// (resampled with libswresample), at most `maxSeconds` of it. None when the address has no sound.
std::optional<std::vector<std::int16_t>> decodeAudio(const std::string& address, int rate, int channels,
                                                     double maxSeconds, const std::atomic<bool>* cancel = nullptr);

}  // namespace nw
