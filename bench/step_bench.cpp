// What a reader waits for inside one app process: the headless app's own step measures (its
// `measure` and `drawn` lines, see app/shell/step_measure.hpp), from a tap or an opened address to
// the first frame that shows the step's content, each beside a floor computed here from what the
// step sent and showed.
//
// One run of the app takes a reader's round after the launch: the four tabs (政务, 广场 with its
// discover page dragged, 商城 with a goods page and its home dragged, 我), the local channel's
// first article and the live room of the news tab's "直播" channel (710, opened by its address),
// each a measure. Every benchmark below takes its figures from the next run of a shared pool, so
// that one run serves every figure of an iteration.
//
//   Step<Name>          the main thread's wall time of a step (counters cpu_ms: its CPU time,
//                       process_cpu_ms, added_mb: the resident memory the step added to the peak)
//   Step<Name>Floor     the step's own requests sent again with libcurl alone (one connection, in
//                       order), its visible texts laid out with Pango at their widths, its visible
//                       pictures decoded at their drawn size from those replies, one bare frame
//   StepLiveRoom        tap to the first video frame of the live room drawn
//   StepLiveRoomFloor   FFmpeg opening the same stream from the stand-in and decoding its first
//                       picture
//   StepDragFrames      the frames drawn while the square's discover page and the mall's home are
//                       dragged: the main thread's CPU time per frame (counter max_ms: the slowest)
//   MemoryRound1/10     the app's peak resident memory after one round of the steps above (no
//                       measures in it), and after ten (two when the program runs once)
#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/app_runs.hpp"
#include "bench/bench_support.hpp"
#include "platform/core/json.hpp"
#include "platform/device/ffmpeg_library.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/graphics/text_layout.hpp"

namespace nw::bench {

namespace {

// A round after the launch (the pop-up closed and the local channel chosen): each step with its
// measure when `measured`.
std::string roundSteps(bool measured)
{
    struct Step {
        const char* measure;  // empty: not measured
        const char* lines;
    };
    static const Step steps[] = {
        {"tab-government", "tap 96 543\nidle\nexpect 政务\n"},
        {"tab-square", "tap 160 543\nidle\nexpect 河滨公园改造方案公示\n"},
        {"square-drag", "drag 160 450 160 150 1\n"},
        {"", "wait 1\ndrag 160 150 160 450 0.5\nwait 1\n"},
        {"tab-mall", "tap 224 543\nwait 1\nidle\nexpect 热卖单品\n"},
        {"goods-page", "tap 261 430\nwait 1\nidle\nexpect 西湖龙井明前茶 罐装\n"},
        {"", "tap 22 42\nwait 1\nidle\n"},
        {"mall-drag", "drag 160 450 160 150 1\n"},
        {"", "wait 1\ntap 22 42\nwait 1\nidle\n"},
        {"tab-me", "tap 288 543\nidle\nexpect 我\n"},
        {"", "tap 32 543\nwait 1\nidle\n"},
        {"article", "tap 160 310\nidle\nwait 2\nexpect 12-14 9:07\n"},
        {"", "tap 25 42\nwait 1\nidle\n"},
        {"live-room", "open tqvb://open?type=livedetail&id=710\nidle\nexpect 市民议事厅：加装电梯怎么投\n"},
        {"", "tap 22 40\nwait 1\nidle\n"},
    };
    std::string script;
    for (const Step& step : steps) {
        const bool timed = measured && *step.measure;
        if (timed) script += std::string("measure ") + step.measure + "\n";
        script += step.lines;
        if (timed) script += "drawn\n";
    }
    return script;
}

// The measures of one run, by name.
using Measures = std::map<std::string, Json>;

struct RunPool {
    std::mutex mutex;
    std::vector<Measures> runs;
    std::string error;
};

RunPool& pool()
{
    static RunPool p;
    return p;
}

// The measures of run `index` of the pool, the app run as needed; none (with `error`) on a failure.
const Measures* measuredRun(std::size_t index, std::string& error)
{
    auto& s = launchSetting();
    if (!s.error.empty()) {
        error = s.error;
        return nullptr;
    }
    RunPool& p = pool();
    std::lock_guard lock(p.mutex);
    static const std::string script = writeFile("round-measured.txt", launchThen(roundSteps(true)));
    while (p.runs.size() <= index) {
        const std::string file = (scratch() / ("measures-" + std::to_string(p.runs.size()) + ".jsonl")).string();
        auto args = s.app(script);
        args.insert(args.end(), {"--measures", file});
        if (!runProcess(args).ok) {
            error = "the app did not get through the measured round";
            return nullptr;
        }
        Measures measures;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            Json measure = Json::parse(line, nullptr, false);
            if (!measure.is_object()) continue;
            const std::string name = measure.value("name", std::string());
            measures[name] = std::move(measure);
        }
        p.runs.push_back(std::move(measures));
    }
    return &p.runs[index];
}

const Json* stepOf(const std::string& name, std::size_t index, std::string& error)
{
    const Measures* run = measuredRun(index, error);
    if (!run) return nullptr;
    auto found = run->find(name);
    if (found == run->end()) {
        error = "the run has no measure " + name;
        return nullptr;
    }
    return &found->second;
}

// Each benchmark takes the pool's runs in order, from the first, across its repetitions.
void timeStep(benchmark::State& state, const std::string& name, std::size_t& next)
{
    std::vector<double> cpu, processCpu, added, frames, slowest;
    for (auto _ : state) {
        std::string error;
        const Json* step = stepOf(name, next++, error);
        if (!step) return state.SkipWithError(error.c_str());
        state.SetIterationTime(step->value("wall_ms", 0.0) / 1000);
        cpu.push_back(step->value("cpu_ms", 0.0));
        processCpu.push_back(step->value("process_cpu_ms", 0.0));
        added.push_back(step->value("added_mb", 0.0));
    }
    state.counters["cpu_ms"] = median(cpu);
    state.counters["process_cpu_ms"] = median(processCpu);
    state.counters["added_mb"] = median(added);
}

std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* sink)
{
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

// The least a step's screen costs, from its measure: its requests, texts and pictures.
class StepFloor {
public:
    explicit StepFloor(const Json& step)
    {
        for (const Json& request : step.value("requests", Json::array())) requests_.push_back(request);
        for (const Json& text : step.value("texts", Json::array())) {
            const CGFloat size = text.value("size", 17.0);
            const UIFont font = text.value("bold", false) ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
            texts_.push_back({NSAttributedString(text.value("text", std::string()), {{NSFontAttributeName, font}}),
                              text.value("width", 0.0), text.value("lines", 1)});
        }
        for (const Json& picture : step.value("pictures", Json::array()))
            pictures_.push_back({picture.value("source", std::string()), picture.value("width", 0),
                                 picture.value("height", 0)});
        curl_ = curl_easy_init();
        // A picture the step took from the app's caches is fetched here once, outside the timing.
        for (const auto& picture : pictures_) {
            if (sentInStep(picture.source)) continue;
            if (picture.source.rfind("http", 0) == 0) {
                kept_[picture.source] = send({{"method", "GET"}, {"url", picture.source}});
            } else {
                std::ifstream in(picture.source, std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                kept_[picture.source] = bytes.str();
            }
        }
        context_ = screenBitmap();
    }
    ~StepFloor()
    {
        if (curl_) curl_easy_cleanup(curl_);
    }
    StepFloor(const StepFloor&) = delete;
    StepFloor& operator=(const StepFloor&) = delete;

    bool ok() const { return curl_ && context_; }
    std::size_t pictureCount() const { return pictures_.size(); }

    // One pass; false when a picture does not decode.
    bool run()
    {
        std::map<std::string, std::string> replies;
        for (const Json& request : requests_) replies[request.value("url", std::string())] = send(request);
        for (const auto& text : texts_) {
            TextLayoutOptions options;
            options.width = text.width;
            options.maxLines = text.lines;
            benchmark::DoNotOptimize(realTextEngine().layout(text.text, options));
        }
        for (const auto& picture : pictures_) {
            auto found = replies.find(picture.source);
            const std::string& bytes = found != replies.end() ? found->second : kept_[picture.source];
            auto image = imageWithDataCoveringPixels(bytes, CGSizeMake(picture.width, picture.height));
            if (!image) return false;
            benchmark::DoNotOptimize(image);
        }
        drawBareFrame(*context_);
        return true;
    }

private:
    struct Text {
        NSAttributedString text;
        CGFloat width = 0;
        int lines = 1;
    };
    struct Picture {
        std::string source;
        int width = 0, height = 0;
    };

    bool sentInStep(const std::string& url) const
    {
        return std::any_of(requests_.begin(), requests_.end(),
                           [&](const Json& r) { return r.value("url", std::string()) == url; });
    }

    std::string send(const Json& request)
    {
        std::string reply;
        const std::string url = request.value("url", std::string());
        const std::string body = request.value("body", std::string());
        const std::string type = request.value("contentType", std::string());
        curl_slist* headers = type.empty() ? nullptr : curl_slist_append(nullptr, ("Content-Type: " + type).c_str());
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collectReply);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, "");
        if (request.value("method", std::string("GET")) == "POST") {
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        } else {
            curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_perform(curl_);
        curl_slist_free_all(headers);
        return reply;
    }

    std::vector<Json> requests_;
    std::vector<Text> texts_;
    std::vector<Picture> pictures_;
    std::map<std::string, std::string> kept_;
    CURL* curl_ = nullptr;
    std::shared_ptr<CGContext> context_;
};

void stepFloor(benchmark::State& state, const std::string& name)
{
    std::string error;
    const Json* step = stepOf(name, 0, error);
    if (!step) return state.SkipWithError(error.c_str());
    StepFloor floor(*step);
    if (!floor.ok()) return state.SkipWithError("the floor could not be set up");
    for (auto _ : state)
        if (!floor.run()) return state.SkipWithError("a picture of the step did not decode");
    state.counters["requests"] = static_cast<double>(step->value("requests", Json::array()).size());
    state.counters["texts"] = static_cast<double>(step->value("texts", Json::array()).size());
    state.counters["pictures"] = static_cast<double>(floor.pictureCount());
}

// FFmpeg opening the live room's stream from the stand-in and decoding its first picture.
void liveRoomFloor(benchmark::State& state)
{
    auto& s = launchSetting();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    const FFmpegLibrary* library = ffmpegLibrary();
    if (!library) return state.SkipWithError("FFmpeg cannot be opened");
    const FFmpegLibrary& av = *library;
    const std::string url = s.standin->base() + "/media/live.m3u8";
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        if (av.avformat_open_input(&format, url.c_str(), nullptr, nullptr) < 0)
            return state.SkipWithError("cannot open the live stream");
        int index = -1;
        AVCodecContext* context = openVideoDecoder(av, format, index);
        if (!context) {
            av.avformat_close_input(&format);
            return state.SkipWithError("the live stream has no pictures");
        }
        AVPacket* packet = av.av_packet_alloc();
        AVFrame* frame = av.av_frame_alloc();
        bool decoded = false;
        while (!decoded && av.av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && av.avcodec_send_packet(context, packet) >= 0)
                decoded = av.avcodec_receive_frame(context, frame) >= 0;
            av.av_packet_unref(packet);
        }
        av.av_frame_free(&frame);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&context);
        av.avformat_close_input(&format);
        if (!decoded) return state.SkipWithError("no picture was decoded");
    }
}

void dragFrames(benchmark::State& state, std::size_t& next)
{
    std::vector<double> mean, slowest;
    for (auto _ : state) {
        double sum = 0, count = 0, most = 0;
        for (const char* name : {"square-drag", "mall-drag"}) {
            std::string error;
            const Json* step = stepOf(name, next, error);
            if (!step) return state.SkipWithError(error.c_str());
            const double frames = step->value("frames", 0.0);
            sum += step->value("frame_ms", 0.0) * frames;
            count += frames;
            most = std::max(most, step->value("max_frame_ms", 0.0));
        }
        ++next;
        const double perFrame = count > 0 ? sum / count : 0;
        state.SetIterationTime(perFrame / 1000);
        slowest.push_back(most);
    }
    state.counters["max_ms"] = median(slowest);
}

void memoryRounds(benchmark::State& state, int rounds)
{
    auto& s = launchSetting();
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    std::string steps;
    for (int i = 0; i < rounds; ++i) steps += roundSteps(false);
    const auto args = s.app(writeFile("rounds-" + std::to_string(rounds) + ".txt", launchThen(steps)));
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun run = runProcess(args);
        if (!run.ok) return state.SkipWithError("the process failed");
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["rss_mb"] = peak;
}

struct StepFigure {
    const char* benchmark;
    const char* measure;
};

const StepFigure kStepFigures[] = {
    {"StepGovernment", "tab-government"}, {"StepSquare", "tab-square"}, {"StepMall", "tab-mall"},
    {"StepMe", "tab-me"},                 {"StepGoodsPage", "goods-page"}, {"StepArticle", "article"},
    {"StepLiveRoom", "live-room"},
};

}  // namespace

void registerStepBenchmarks()
{
    const int iterations = runOnce() ? 1 : 3;
    for (const StepFigure& figure : kStepFigures) {
        const std::string measure = figure.measure;
        auto next = std::make_shared<std::size_t>(0);
        add(figure.benchmark, [measure, next](benchmark::State& state) { timeStep(state, measure, *next); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
        if (measure != "live-room" && measure != "article")
            add(std::string(figure.benchmark) + "Floor", [measure](benchmark::State& state) { stepFloor(state, measure); })
                ->Unit(benchmark::kMillisecond);
    }
    add("StepLiveRoomFloor", liveRoomFloor)->Unit(benchmark::kMillisecond);
    auto next = std::make_shared<std::size_t>(0);
    add("StepDragFrames", [next](benchmark::State& state) { dragFrames(state, *next); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    add("MemoryRound1", [](benchmark::State& state) { memoryRounds(state, 1); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    add("MemoryRound10", [](benchmark::State& state) { memoryRounds(state, runOnce() ? 2 : 10); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace nw::bench
