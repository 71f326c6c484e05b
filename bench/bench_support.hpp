#pragma once
// What the benchmark files share: the run's scratch folder, the one-iteration switch and the
// registration of each file's benchmarks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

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

void registerFrameBenchmarks();
void registerFeedBenchmarks();

}  // namespace nw::bench
