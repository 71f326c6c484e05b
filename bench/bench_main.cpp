// The benchmark program's entry: a quiet, deterministic home for the client's code (a home folder
// on tmpfs where there is one, the virtual clock, inline background work, the real text engine,
// the default phone screen), then Google Benchmark's own runner.
//
// `--once` runs every benchmark for a single iteration, to check that the program still works; no
// time is compared anywhere.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/context.hpp"
#include "platform/core/leak_suppressions.hpp"
#include "platform/graphics/text_layout.hpp"

extern "C" const char* __lsan_default_suppressions() { return nw::kLeakSuppressions; }

namespace nw::bench {

namespace {

std::filesystem::path& scratchFolder()
{
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

const std::filesystem::path& scratch() { return scratchFolder(); }

bool& runOnce()
{
    static bool once = false;
    return once;
}

void prepareEnvironment()
{
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock(1797235200.0);
    setBackgroundExecutor(std::make_shared<InlineExecutor>());
    // The stores' files live where the phone keeps them: in memory-backed storage when this
    // machine has it, so that the figures are the code's and not the disk's.
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
    std::string pattern = (base / "nearwell-bench-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) scratchFolder() = made;
    AppHome::setRoot(scratchFolder() / "home");
    NSUserDefaults::resetStandardUserDefaults();
    setTextMetric(TextMetric::real);
}

void cleanEnvironment()
{
    std::error_code ignored;
    if (!scratchFolder().empty()) std::filesystem::remove_all(scratchFolder(), ignored);
}

}  // namespace nw::bench

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0) nw::bench::runOnce() = true;
        else args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    nw::bench::prepareEnvironment();
    nw::bench::registerFrameBenchmarks();
    nw::bench::registerFeedBenchmarks();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    nw::bench::cleanEnvironment();
    return 0;
}
