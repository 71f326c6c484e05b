/*
 * Opens clips through FFmpeg within fixed limits and yields a description, scaled BGRA pictures or
 * 16-bit samples. Input owns a container and Decoder the codec of one stream; the probes, the
 * video worker and decodeAudio are built on both. A probe can hand its open container to a
 * VideoDecoder, whose thread fills a bounded queue that pictureAt empties. One mutex and one
 * condition variable serve both sides of that queue, and the stop flag ends waits and blocking
 * reads alike.
 */
#include "platform/device/media_decoder.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"

#include "platform/device/ffmpeg_library.hpp"

namespace nw {
namespace {

// How long one open or one read may take before it is given up, in real seconds.
constexpr double kReadLimit = 10.0;
// What the header's probe may read and analyse.
constexpr std::int64_t kProbeBytes = 2 * 1024 * 1024;
// Five seconds, in the microseconds FFmpeg expects.
constexpr std::int64_t kAnalyzeMicroseconds = 5 * 1000 * 1000;

// The containers and codecs a clip may use: what phones play, nothing more.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,hls,mpegts,mp3,wav,aac,matroska,webm,flac,ogg";
// Applied twice: in Input::open, for the decoders FFmpeg opens while probing, and in
// Decoder::open, for the one that does the real work. Both must use the same list, or a clip could
// pass the probe and then fail to play.
constexpr const char* kCodecs = "h264,hevc,mpeg4,vp8,vp9,aac,aac_fixed,mp3,mp3float,opus,vorbis,flac,"
                                "pcm_s16le,pcm_s16be,pcm_u8,pcm_s24le,pcm_s32le,pcm_f32le,pcm_alaw,pcm_mulaw";

// FFmpeg's entry points. Every path here opens an Input first, which fails when FFmpeg is missing,
// so the table is there whenever this is called.
const FFmpegLibrary& av() { return *ffmpegLibrary(); }

bool isNetworkAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

// The opened container outlives a probe (OpenedMedia), so its types have a name of their own.
namespace media_io {

// Ends a blocking open or read when the owner cancels or when one read runs too long.
struct Interrupt {
    // Borrowed: the flag must live as long as the container may still block. Null means that only
    // the deadline ends a read.
    const std::atomic<bool>* cancel = nullptr;
    // Must be set by restart() before FFmpeg first calls check(), since a default time point
    // normally lies in the past and would end the call at once.
    std::chrono::steady_clock::time_point deadline;
    void restart()
    {
        deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kReadLimit));
    }
    // FFmpeg calls this repeatedly while it blocks, and any result other than 0 aborts the
    // operation. It is static and takes an opaque pointer because it is a C callback.
    static int check(void* opaque)
    {
        auto* self = static_cast<Interrupt*>(opaque);
        if (self->cancel && self->cancel->load()) return 1;
        return std::chrono::steady_clock::now() > self->deadline ? 1 : 0;
    }
};

// Bytes held in memory as the input of a container.
struct MemorySource {
    // Borrowed, not copied: the string must stay alive and unchanged for as long as the Input
    // reads from it.
    const std::string* bytes = nullptr;
    // Stays between 0 and the size; seek refuses anything else, and read relies on it.
    std::int64_t at = 0;
    // Hands out what is left, up to the size asked for. For 10000 bytes and a 4096-byte buffer the
    // calls give 4096, 4096, 1808 and then AVERROR_EOF; the end must be reported with that code,
    // not with 0.
    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* self = static_cast<MemorySource*>(opaque);
        const auto left = static_cast<std::int64_t>(self->bytes->size()) - self->at;
        if (left <= 0) return AVERROR_EOF;
        const int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, self->bytes->data() + self->at, static_cast<std::size_t>(n));
        self->at += n;
        return n;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<MemorySource*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes->size());
        // A size query is not a move, so the position stays. AVSEEK_FORCE is only a hint and is
        // masked off before the origin is chosen.
        if (whence & AVSEEK_SIZE) return size;
        std::int64_t target = -1;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = self->at + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return -1;
        }
        // The end itself is a valid target, where the next read reports the end of the data. For
        // 10000 bytes, SEEK_END with -100 gives 9900; a refused seek leaves the position alone.
        if (target < 0 || target > size) return -1;
        self->at = target;
        return target;
    }
};

std::string describeError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av().av_strerror(code, text, sizeof text);
    return text;
}

// An opened container with its header read.
class Input {
public:
    Input() = default;
    // FFmpeg keeps pointers to the interrupt and memory members, so the object must stay at one
    // address; a copy would also free the same container twice.
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input()
    {
        // When FFmpeg could not be loaded, open() returned before setting either pointer, and av()
        // must not be used then.
        if (!format && !io) return;
        av().avformat_close_input(&format);
        if (io) {
            // FFmpeg does not free a caller's I/O context when it closes the container, hence
            // these two steps. The buffer is taken from io because FFmpeg may have replaced the
            // one allocated in open().
            av().av_freep(&io->buffer);
            av().avio_context_free(&io);
        }
    }

    // `bytes` given: read from memory; otherwise from the address.
    bool open(const std::string& address, const std::string* bytes, const std::atomic<bool>* cancel, std::string& error)
    {
        if (!ffmpegLibrary(&error)) return fail(error, "FFmpeg cannot be opened: " + error);
        interrupt.cancel = cancel;
        // Restarted once here, so opening the container and reading its stream details share a
        // single limit of ten seconds.
        interrupt.restart();
        format = av().avformat_alloc_context();
        if (!format) return fail(error, "out of memory");
        // Set before the open call, which may itself block on the network.
        format->interrupt_callback = {&Interrupt::check, &interrupt};
        format->probesize = kProbeBytes;
        format->max_analyze_duration = kAnalyzeMicroseconds;
        AVDictionary* options = nullptr;
        av().av_dict_set(&options, "format_whitelist", kFormats, 0);
        av().av_dict_set(&options, "codec_whitelist", kCodecs, 0);
        // A playlist from the network may not reach local files; bytes in memory reach nothing.
        av().av_dict_set(&options, "protocol_whitelist",
                         bytes                       ? "none"
                         : isNetworkAddress(address) ? "http,https,tcp,tls,crypto"
                                                     : "file,http,https,tcp,tls,crypto",
                         0);
        // The option counts in microseconds: 10 seconds become "10000000".
        av().av_dict_set(&options, "rw_timeout", std::to_string(static_cast<long>(kReadLimit * 1e6)).c_str(), 0);
        std::string url = localPathOf(address);
        if (bytes) {
            // Everything the callbacks touch must be in place before avformat_open_input, which
            // starts reading at once.
            memory.bytes = bytes;
            constexpr int kBuffer = 4096;
            auto* buffer = static_cast<std::uint8_t*>(av().av_malloc(kBuffer));
            io = buffer ? av().avio_alloc_context(buffer, kBuffer, 0, &memory, &MemorySource::read, nullptr,
                                                  &MemorySource::seek)
                        : nullptr;
            if (!io) {
                // When the context could not be made, the buffer still belongs to this function;
                // freeing a null buffer is harmless.
                av().av_free(buffer);
                av().av_dict_free(&options);
                return fail(error, "out of memory");
            }
            format->pb = io;
            // Tells FFmpeg that the I/O context is the caller's, so it is left for the destructor.
            // The empty address is fine because the bytes come from pb.
            format->flags |= AVFMT_FLAG_CUSTOM_IO;
            url.clear();
        }
        const int opened = av().avformat_open_input(&format, url.c_str(), nullptr, &options);
        // FFmpeg leaves options it did not use in the dictionary, so it has to be freed after
        // success as well as after failure.
        av().av_dict_free(&options);
        if (opened < 0) {
            format = nullptr;  // freed by the failed open
            return fail(error, "cannot open: " + describeError(opened));
        }
        // The decoders the probe opens refuse pictures beyond the bound too.
        std::vector<AVDictionary*> streamOptions(format->nb_streams, nullptr);
        // FFmpeg takes an array with one dictionary per stream known at this point, and each one
        // has to be freed after the call.
        for (auto& o : streamOptions) {
            av().av_dict_set(&o, "max_pixels", std::to_string(kMaxVideoPixels).c_str(), 0);
            av().av_dict_set(&o, "threads", "1", 0);
        }
        const int found =
            av().avformat_find_stream_info(format, streamOptions.empty() ? nullptr : streamOptions.data());
        for (auto& o : streamOptions) av().av_dict_free(&o);
        if (found < 0) return fail(error, "cannot read the streams: " + describeError(found));
        return true;
    }

    // The best stream of a kind whose parameters are within bounds; -1 when there is none, and
    // `error` says why when there is one beyond bounds.
    int stream(AVMediaType type, std::string& error) const
    {
        const int index = av().av_find_best_stream(format, type, -1, -1, nullptr, 0);
        if (index < 0) return -1;
        const AVCodecParameters* p = format->streams[index]->codecpar;
        if (type == AVMEDIA_TYPE_VIDEO) {
            // Widened to 64 bits so that the product cannot overflow before it is compared with
            // the limit.
            const std::int64_t w = p->width, h = p->height;
            if (w <= 0 || h <= 0 || w > kMaxVideoSide || h > kMaxVideoSide || w * h > kMaxVideoPixels) {
                error = "a frame size of " + std::to_string(w) + " x " + std::to_string(h) + " is beyond what is played";
                return -1;
            }
        }
        if (type == AVMEDIA_TYPE_AUDIO) {
            if (p->sample_rate <= 0 || p->sample_rate > 384000 || p->ch_layout.nb_channels <= 0 ||
                p->ch_layout.nb_channels > 16) {
                error = "sound parameters beyond what is played";
                return -1;
            }
        }
        return index;
    }

    // Clips need not start at zero. A start_time of 1800 in units of 1/90000 s is 0.02 s; the
    // video worker subtracts it so that its times count from the beginning of the clip.
    double startOf(int index) const
    {
        const AVStream* s = format->streams[index];
        return s->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(s->start_time) * av_q2d(s->time_base);
    }

    // An HLS playlist without a known length is taken as live; describe() then reports an infinite
    // duration.
    bool isLivePlaylist() const
    {
        return format->iformat && std::strcmp(format->iformat->name, "hls") == 0 &&
               (format->duration == AV_NOPTS_VALUE || format->duration <= 0);
    }

    static bool fail(std::string& error, std::string why)
    {
        error = std::move(why);
        return false;
    }

    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    MemorySource memory;
    Interrupt interrupt;
};

}  // namespace media_io

namespace {

using media_io::describeError;
using media_io::Input;

// A decoder opened for one stream of an input.
struct Decoder {
    // Owned here. In the functions that use both, the Decoder is declared after the Input and is
    // therefore destroyed first.
    AVCodecContext* context = nullptr;
    ~Decoder()
    {
        if (context) av().avcodec_free_context(&context);
    }

    // Call once per object, since a second call would overwrite the context without freeing it.
    // After a failure the destructor still frees what was allocated.
    bool open(const AVStream* stream, std::string& error)
    {
        const AVCodec* codec = av().avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) return Input::fail(error, "no decoder for the stream");
        context = av().avcodec_alloc_context3(codec);
        if (!context) return Input::fail(error, "out of memory");
        if (av().avcodec_parameters_to_context(context, stream->codecpar) < 0)
            return Input::fail(error, "bad stream parameters");
        context->thread_count = 1;  // one core, and pictures in a fixed order
        context->max_pixels = kMaxVideoPixels;
        // Tells the decoder the unit of the packets' time stamps, which it needs to derive stamps
        // for the frames.
        context->pkt_timebase = stream->time_base;
        AVDictionary* options = nullptr;
        av().av_dict_set(&options, "codec_whitelist", kCodecs, 0);
        const int opened = av().avcodec_open2(context, codec, &options);
        av().av_dict_free(&options);
        if (opened < 0) return Input::fail(error, "cannot open the decoder: " + describeError(opened));
        return true;
    }
};

struct FrameDeleter {
    void operator()(AVFrame* f) const { av().av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av().av_packet_free(&p); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

MediaOpenResult describe(Input& input, bool opened, std::string error)
{
    MediaOpenResult result;
    if (!opened) {
        result.error = std::move(error);
        return result;
    }
    MediaInfo info;
    std::string why;
    const int video = input.stream(AVMEDIA_TYPE_VIDEO, why);
    const int audio = input.stream(AVMEDIA_TYPE_AUDIO, why);
    // Both lookups share this text, so one stream beyond the bounds refuses the whole clip, even
    // when the other could be played.
    if (!why.empty()) {
        result.error = why;
        return result;
    }
    if (video < 0 && audio < 0) {
        result.error = "neither pictures nor sound";
        return result;
    }
    if (video >= 0) {
        info.hasVideo = true;
        info.width = input.format->streams[video]->codecpar->width;
        info.height = input.format->streams[video]->codecpar->height;
    }
    if (audio >= 0) {
        info.hasAudio = true;
        info.sampleRate = input.format->streams[audio]->codecpar->sample_rate;
        info.channels = input.format->streams[audio]->codecpar->ch_layout.nb_channels;
    }
    if (input.isLivePlaylist()) {
        info.duration = std::numeric_limits<double>::infinity();
    } else if (input.format->duration != AV_NOPTS_VALUE && input.format->duration > 0) {
        // The container's length is in units of AV_TIME_BASE, a millionth of a second: 2500000
        // gives 2.5 s.
        info.duration = static_cast<double>(input.format->duration) / AV_TIME_BASE;
    } else {
        result.error = "the clip has no length";
        return result;
    }
    result.info = info;
    return result;
}

}  // namespace

class OpenedMedia {
public:
    Input input;
};

// The deletion stands here because OpenedMedia is a complete type in this file, so its Input is
// closed properly.
void OpenedMediaDeleter::operator()(OpenedMedia* media) const { delete media; }

std::string localPathOf(const std::string& address)
{
    static const std::string prefix = "file://";
    if (address.rfind(prefix, 0) == 0) return address.substr(prefix.size());
    return address;
}

// Describes the clip and, when asked, keeps the container for a VideoDecoder so that it need not
// be opened twice. Without pictures, or after an error, it is closed on return.
MediaOpenResult probeMedia(const std::string& address, const std::atomic<bool>* cancel, bool keepOpen)
{
    OpenedMediaPtr media(new OpenedMedia);
    std::string error;
    const bool opened = media->input.open(address, nullptr, cancel, error);
    MediaOpenResult result = describe(media->input, opened, std::move(error));
    if (keepOpen && result.info && result.info->hasVideo) {
        media->input.interrupt.cancel = nullptr;  // the caller's flag may go before the container
        result.opened = std::move(media);
    }
    return result;
}

// The Input borrows the string, which lasts because both live until this call returns.
MediaOpenResult probeMediaBytes(const std::string& bytes)
{
    Input input;
    std::string error;
    const bool opened = input.open(std::string(), &bytes, nullptr, error);
    return describe(input, opened, std::move(error));
}

// ---- video

namespace {
std::atomic<int> aliveDecoders{0};
}  // namespace

int VideoDecoder::alive() { return aliveDecoders.load(); }

// Sizes are clamped to at least 1 and at most the side limit, and a negative start becomes 0, so
// the worker can use them unchecked.
VideoDecoder::VideoDecoder(std::string address, int width, int height, double from, OpenedMediaPtr opened)
    : address_(std::move(address)), width_(std::clamp(width, 1, kMaxVideoSide)),
      height_(std::clamp(height, 1, kMaxVideoSide)), from_(std::max(0.0, from)), opened_(std::move(opened))
{
    ++aliveDecoders;
    // Started last, in the body, when the members it uses have been initialised.
    worker_ = std::thread([this] { work(); });
}

VideoDecoder::~VideoDecoder()
{
    {
        // Set under the lock: a worker between its check of a full queue and its wait in push() would
        // otherwise miss the wake-up and never end, and the join below would wait for it forever.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Counted down after the join, so alive() still includes a decoder whose thread is finishing.
    --aliveDecoders;
}

// Called by the worker only. It waits while the queue is full, which limits how many decoded
// pictures are held; false means the owner is stopping and the worker should end.
bool VideoDecoder::push(DecodedPicture picture)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || queue_.size() < kVideoQueueFrames; });
    if (stop_) return false;
    queue_.push_back(std::move(picture));
    // Wakes pictureAt, which waits on the same condition variable.
    changed_.notify_all();
    return true;
}

void VideoDecoder::work()
{
    // Every way out of work() goes through this, because pictureAt may be waiting for finished_. A
    // failure caused by stopping is not logged.
    auto finish = [this](bool failed, const std::string& why) {
        if (failed && !stop_) NSLog("video: %s: %s", address_.c_str(), why.c_str());
        std::lock_guard lock(mutex_);
        failed_ = failed;
        finished_ = true;
        changed_.notify_all();
    };
    std::string error;
    OpenedMediaPtr media = std::move(opened_);
    if (media) {
        // The probe cleared the cancel flag, and its deadline dates from the opening. Both are
        // renewed before the container is read again.
        media->input.interrupt.cancel = &stop_;
        media->input.interrupt.restart();
    } else {
        media.reset(new OpenedMedia);
        if (!media->input.open(address_, nullptr, &stop_, error)) return finish(true, error);
    }
    Input& input = media->input;
    const int index = input.stream(AVMEDIA_TYPE_VIDEO, error);
    if (index < 0) return finish(true, error.empty() ? "no pictures" : error);
    AVStream* stream = input.format->streams[index];
    // Lets the demuxer drop packets of the other streams early; the index test in the read loop
    // remains necessary.
    for (unsigned i = 0; i < input.format->nb_streams; ++i)
        if (static_cast<int>(i) != index) input.format->streams[i]->discard = AVDISCARD_ALL;
    Decoder decoder;
    if (!decoder.open(stream, error)) return finish(true, error);
    const double start = input.startOf(index);
    const double base = av_q2d(stream->time_base);
    if (from_ > 0) {
        // The stream counts in its own units and from its own start. For 2 s into a clip that
        // starts at 0.02 s with a base of 1/90000, the target is about 181800.
        const auto target = static_cast<std::int64_t>((from_ + start) / base);
        // Seeks to a key frame at or before the target, since decoding has to begin at one; take()
        // sorts out the earlier pictures. If the seek fails, decoding runs from the beginning and
        // reaches the same point, only later.
        if (av().av_seek_frame(input.format, index, target, AVSEEK_FLAG_BACKWARD) >= 0)
            av().avcodec_flush_buffers(decoder.context);
    }

    SwsContext* scaler = nullptr;
    FramePtr frame(av().av_frame_alloc()), held(av().av_frame_alloc());
    PacketPtr packet(av().av_packet_alloc());
    if (!frame || !held || !packet) return finish(true, "out of memory");
    // Negative means that no earlier picture is being held.
    double heldTime = -1;
    double lastTime = -1;

    // Scales one frame to the wanted size and queues it. A frame that cannot be converted is
    // passed over with true; false comes from push() alone and ends the work.
    auto convert = [&](AVFrame* f, double time) -> bool {
        if (f->width <= 0 || f->height <= 0 || static_cast<std::int64_t>(f->width) * f->height > kMaxVideoPixels) return true;
        // Reuses the scaler while size and pixel format stay the same and replaces it when the
        // stream changes them midway.
        scaler = av().sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_,
                                           height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return true;
        auto image = CGImage::create(width_, height_);
        if (!image) return true;
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(image->data()), nullptr, nullptr, nullptr};
        // The image's own stride is used because its rows may be longer than the pixels in them.
        int strides[4] = {image->stride(), 0, 0, 0};
        av().sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides);
        return push({time, std::move(image)});
    };
    // Pictures before the starting point are decoded but only the last of them is kept: it is what
    // shows at the starting point when no picture falls exactly on it.
    auto take = [&](AVFrame* f) -> bool {
        std::int64_t pts = f->best_effort_timestamp;
        // Stamps become seconds from the clip's start. A frame without one is placed 1/30 s after
        // its predecessor.
        double time = pts == AV_NOPTS_VALUE ? lastTime + 1.0 / 30 : static_cast<double>(pts) * base - start;
        if (time < lastTime) time = lastTime;  // keep the queue in order whatever the stamps say
        lastTime = time;
        if (time < from_ - 1e-6) {
            // The old frame has to be released first, because av_frame_move_ref does not free what
            // its target holds.
            av().av_frame_unref(held.get());
            av().av_frame_move_ref(held.get(), f);
            heldTime = time;
            return true;
        }
        if (heldTime >= 0) {
            // Starting at 1.0 s with pictures at 0.96 and 1.04, the held 0.96 is queued before
            // 1.04. If one falls on 1.0, the held one is dropped.
            if (time > from_ + 1e-6 && !convert(held.get(), heldTime)) return false;
            av().av_frame_unref(held.get());
            heldTime = -1;
        }
        const bool kept = convert(f, time);
        av().av_frame_unref(f);
        return kept;
    };
    // One packet may yield several frames or none, so frames are fetched until the decoder asks
    // for more input or reports its end. False means that the owner is stopping.
    auto drain = [&]() -> bool {
        for (;;) {
            const int got = av().avcodec_receive_frame(decoder.context, frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return true;  // a broken picture is skipped
            if (!take(frame.get())) return false;
        }
    };

    bool stopped = false;
    for (;;) {
        if (stop_) {
            stopped = true;
            break;
        }
        // Gives each read its own ten seconds; otherwise a long clip would run into the deadline
        // set at the opening.
        input.interrupt.restart();
        const int read = av().av_read_frame(input.format, packet.get());
        if (read < 0) break;  // the end, or a read that failed: what was decoded stays
        if (packet->stream_index == index && av().avcodec_send_packet(decoder.context, packet.get()) >= 0) {
            // The decoder keeps its own reference to the data, so the packet can be released
            // before the frames are fetched.
            av().av_packet_unref(packet.get());
            if (!drain()) {
                stopped = true;
                break;
            }
        } else {
            av().av_packet_unref(packet.get());
        }
    }
    if (!stopped) {
        // A null packet tells the decoder that no more input follows, and it gives out the frames
        // it was still holding back for reordering.
        av().avcodec_send_packet(decoder.context, nullptr);
        stopped = !drain();
        // The clip ended before the starting point, so its last picture is shown instead of
        // nothing.
        if (!stopped && heldTime >= 0) convert(held.get(), heldTime);
    }
    av().sws_freeContext(scaler);
    finish(false, "");
}

std::shared_ptr<CGImage> VideoDecoder::pictureAt(double time, double wait)
{
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(wait));
    for (;;) {
        bool took = false;
        while (!queue_.empty() && queue_.front().time <= time + 1e-6) {
            current_ = std::move(queue_.front());
            queue_.pop_front();
            took = true;
        }
        // Room has been made, so a worker waiting in push() can go on.
        if (took) changed_.notify_all();
        // A picture still queued lies in the future, which proves the current one is right.
        // Otherwise the next to arrive might be due, so it waits until the deadline, unless
        // decoding is over or the caller will not wait.
        if (!queue_.empty() || finished_ || wait <= 0) break;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    return current_.image;
}

double VideoDecoder::shownTime() const
{
    std::lock_guard lock(mutex_);
    return current_.time;
}

bool VideoDecoder::failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

// True once decoding has ended, for whatever reason; pictures may still be waiting in the queue.
bool VideoDecoder::finished() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

std::size_t VideoDecoder::queued() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

// ---- sound

std::optional<std::vector<std::int16_t>> decodeAudio(const std::string& address, int rate, int channels,
                                                     double maxSeconds, const std::atomic<bool>* cancel)
{
    // Written as !(maxSeconds > 0) so that NaN is refused too.
    if (rate <= 0 || channels <= 0 || channels > 2 || !(maxSeconds > 0)) return std::nullopt;
    Input input;
    std::string error;
    if (!input.open(address, nullptr, cancel, error)) return std::nullopt;
    const int index = input.stream(AVMEDIA_TYPE_AUDIO, error);
    if (index < 0) return std::nullopt;
    for (unsigned i = 0; i < input.format->nb_streams; ++i)
        if (static_cast<int>(i) != index) input.format->streams[i]->discard = AVDISCARD_ALL;
    Decoder decoder;
    if (!decoder.open(input.format->streams[index], error)) return std::nullopt;

    AVChannelLayout outLayout;
    // The output layout follows from the channel count, mono or stereo, and the resampler mixes
    // the clip's channels to it.
    av().av_channel_layout_default(&outLayout, channels);
    SwrContext* resampler = nullptr;
    if (av().swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, rate, &decoder.context->ch_layout,
                                 decoder.context->sample_fmt, decoder.context->sample_rate, 0, nullptr) < 0 ||
        av().swr_init(resampler) < 0) {
        av().swr_free(&resampler);
        return std::nullopt;
    }
    // Counts single values, not moments: 2 s at 44100 Hz in stereo gives 176400. The length is
    // capped at an hour, and the limit is a whole multiple of the channels, so the final cut does
    // not split a pair.
    const auto limit = static_cast<std::size_t>(std::min(maxSeconds, 3600.0) * rate) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples;
    FramePtr frame(av().av_frame_alloc());
    PacketPtr packet(av().av_packet_alloc());
    auto convert = [&](const AVFrame* f) {
        // An upper bound, so the buffer is enlarged first and then cut to what was made. At 48000
        // to 44100 Hz, 1024 samples in give about 941 out. With a null frame the call fetches what
        // the resampler still holds.
        const int room = av().swr_get_out_samples(resampler, f ? f->nb_samples : 0);
        if (room <= 0) return;
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
        // One pointer is enough because the output format is interleaved. It is taken after the
        // resize, which may move the storage.
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + at);
        const int made =
            av().swr_convert(resampler, &out, room, f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr,
                             f ? f->nb_samples : 0);
        samples.resize(at + static_cast<std::size_t>(std::max(made, 0)) * static_cast<std::size_t>(channels));
    };
    auto drain = [&] {
        while (samples.size() < limit && av().avcodec_receive_frame(decoder.context, frame.get()) >= 0) {
            convert(frame.get());
            av().av_frame_unref(frame.get());
        }
    };
    // A cancel, a failed read or a full buffer ends the loop, and the samples gathered so far are
    // still returned.
    while (frame && packet && samples.size() < limit && !(cancel && *cancel)) {
        input.interrupt.restart();
        if (av().av_read_frame(input.format, packet.get()) < 0) break;
        if (packet->stream_index == index && av().avcodec_send_packet(decoder.context, packet.get()) >= 0) drain();
        av().av_packet_unref(packet.get());
    }
    if (frame && samples.size() < limit) {
        // The decoder is emptied before the resampler, because its last frames still have to pass
        // through it.
        av().avcodec_send_packet(decoder.context, nullptr);
        drain();
        convert(nullptr);
    }
    av().swr_free(&resampler);
    if (samples.size() > limit) samples.resize(limit);
    return samples;
}

}  // namespace nw
