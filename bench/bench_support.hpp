#pragma once
// What the benchmark files share: the run's scratch folder, the one-iteration switch and the
// registration of each file's benchmarks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/build_paths.hpp"
#include "platform/device/ffmpeg_library.hpp"
#include "platform/graphics/context.hpp"

namespace nw::bench {

// A folder of this run (on tmpfs where there is one), removed at the end.
const std::filesystem::path& scratch();
// Set by --once: every benchmark runs one iteration.
bool& runOnce();

// Registers `body` under `name`, once-aware.
inline benchmark::internal::Benchmark* add(const std::string& name, std::function<void(benchmark::State&)> body)
{
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); });
    b->Unit(benchmark::kMicrosecond);
    if (runOnce()) b->Iterations(1);
    return b;
}

// A bitmap of the screen's size, and the least a frame costs drawn into it: filled, one line of text.
std::shared_ptr<CGContext> screenBitmap();
void drawBareFrame(CGContext& context);

// FFmpeg's decoder, one thread, for the best video stream of an opened input (`index` set to it);
// none when the input has no pictures.
AVCodecContext* openVideoDecoder(const FFmpegLibrary& av, AVFormatContext* format, int& index);

void registerFrameBenchmarks();
void registerFeedBenchmarks();
void registerMediaBenchmarks();
void registerProcessBenchmarks();
void registerStepBenchmarks();
void registerReaderBenchmarks();
void registerStandinBenchmarks();
void registerWebBenchmarks();
// Forks the process that starts the whole-process figures' processes; called first thing.
void startLauncher();
// The floors of the whole-process figures, each the whole of a run of this program.
int runLaunchFloor(const std::string& requestsFile);
int runEmptyWindow();

}  // namespace nw::bench
