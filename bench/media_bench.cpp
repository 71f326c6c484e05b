// Playing video: decoding a one-minute 640 x 360 clip (made at build time by
// scripts/make-media-clips), each beside plain FFmpeg doing the same decoding.
//
//   VideoDecode640        the clip's 1500 pictures taken in order through the player's decoder
//                         (worker thread, bounded queue, conversion to the screen's pixels at
//                         640 x 360), one iteration per clip; counter realtime_pct: the share of
//                         the clip's own length that decoding it took
//   VideoDecode640Floor   libavformat and libavcodec alone, one thread: every packet decoded,
//                         no conversion
//   VideoMemory60s        resident memory (VmRSS) after playing the clip to its end, picture by
//                         picture on the decoder (counter rss_mb)
//   VideoMemory5s         the same after its first five seconds
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "bench/bench_support.hpp"
#include "platform/device/ffmpeg_library.hpp"
#include "platform/device/media_decoder.hpp"

namespace nw::bench {

namespace {

constexpr double kClipSeconds = 60;
constexpr double kPictureStep = 1.0 / 25;

std::string longClip() { return std::string(NEARWELL_MEDIA_DIR) + "/long-640.mp4"; }

// How much of the clip a figure plays: all of it, or its first seconds when the program only checks
// that it still works (the sanitizer build decodes at a fraction of the speed).
double playedSeconds() { return runOnce() ? 2 : kClipSeconds; }

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Takes the clip's pictures in order up to `until` seconds; returns how many there were.
int play(double until)
{
    VideoDecoder decoder(longClip(), 640, 360, 0);
    int pictures = 0;
    for (double t = 0; t <= until; t += kPictureStep)
        if (decoder.pictureAt(t, 10.0)) ++pictures;
    return pictures;
}

// The share of the clip's length that one pass took, from the time the passes took.
class RealTimeShare {
public:
    RealTimeShare() : started_(std::chrono::steady_clock::now()) {}
    void report(benchmark::State& state, double clipSeconds) const
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        state.counters["realtime_pct"] = 100.0 * seconds / std::max<double>(1.0, double(state.iterations())) / clipSeconds;
    }

private:
    std::chrono::steady_clock::time_point started_;
};

void videoDecode640(benchmark::State& state)
{
    RealTimeShare share;
    for (auto _ : state) benchmark::DoNotOptimize(play(playedSeconds()));
    share.report(state, playedSeconds());
}

void videoDecode640Floor(benchmark::State& state)
{
    // FFmpeg's own calls, through the table the platform opens them by (this program does not link
    // FFmpeg, so that the floors it runs as processes of their own map what the app maps).
    const FFmpegLibrary* library = ffmpegLibrary();
    if (!library) return state.SkipWithError("FFmpeg cannot be opened");
    const FFmpegLibrary& av = *library;
    RealTimeShare share;
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        if (av.avformat_open_input(&format, longClip().c_str(), nullptr, nullptr) < 0) {
            state.SkipWithError("cannot open the clip");
            return;
        }
        int index = -1;
        AVCodecContext* context = openVideoDecoder(av, format, index);
        AVPacket* packet = av.av_packet_alloc();
        AVFrame* frame = av.av_frame_alloc();
        int pictures = 0;
        while (av.av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && av.avcodec_send_packet(context, packet) >= 0)
                while (av.avcodec_receive_frame(context, frame) >= 0) ++pictures;
            av.av_packet_unref(packet);
        }
        av.avcodec_send_packet(context, nullptr);
        while (av.avcodec_receive_frame(context, frame) >= 0) ++pictures;
        benchmark::DoNotOptimize(pictures);
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&context);
        av.avformat_close_input(&format);
    }
    share.report(state, kClipSeconds);
}

void videoMemory(benchmark::State& state, double seconds)
{
    double peak = 0;
    for (auto _ : state) {
        VideoDecoder decoder(longClip(), 640, 360, 0);
        for (double t = 0; t <= seconds; t += kPictureStep) {
            benchmark::DoNotOptimize(decoder.pictureAt(t, 10.0));
            peak = std::max(peak, residentMegabytes());
        }
    }
    state.counters["rss_mb"] = peak;
}

}  // namespace

AVCodecContext* openVideoDecoder(const FFmpegLibrary& av, AVFormatContext* format, int& index)
{
    av.avformat_find_stream_info(format, nullptr);
    index = av.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return nullptr;
    const AVCodec* codec = av.avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext* context = av.avcodec_alloc_context3(codec);
    av.avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    context->thread_count = 1;
    av.avcodec_open2(context, codec, nullptr);
    return context;
}

void registerMediaBenchmarks()
{
    add("VideoDecode640", videoDecode640)->Unit(benchmark::kMillisecond);
    add("VideoDecode640Floor", videoDecode640Floor)->Unit(benchmark::kMillisecond);
    // The shorter run first: what the longer one adds to the process's memory is then its own.
    add("VideoMemory5s", [](benchmark::State& s) { videoMemory(s, 5); })->Iterations(1);
    add("VideoMemory60s", [](benchmark::State& s) { videoMemory(s, playedSeconds()); })->Iterations(1);
}

}  // namespace nw::bench
