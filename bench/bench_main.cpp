// The benchmark program's entry: a quiet, deterministic home for the client's code (a home folder
// on tmpfs where there is one, the virtual clock, inline background work, the real text engine,
// the default phone screen), then Google Benchmark's own runner.
//
// `--once` runs every benchmark for a single iteration, to check that the program still works; no
// time is compared anywhere. `--table FILE` prints the table of figures beside their floors and
// aims (see table_reporter.hpp) and writes it to FILE as JSON. `--launch-floor FILE` and
// `--empty-window` are the floors of the whole-process figures, which this program starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "bench/table_reporter.hpp"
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
    std::string table, launchFloor;
    bool emptyWindow = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0) nw::bench::runOnce() = true;
        else if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) table = argv[++i];
        else if (std::strcmp(argv[i], "--launch-floor") == 0 && i + 1 < argc) launchFloor = argv[++i];
        else if (std::strcmp(argv[i], "--empty-window") == 0) emptyWindow = true;
        else args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    if (launchFloor.empty() && !emptyWindow) nw::bench::startLauncher();
    nw::bench::prepareEnvironment();
    // The floors of the whole-process figures run as processes of their own.
    if (!launchFloor.empty() || emptyWindow) {
        const int status = emptyWindow ? nw::bench::runEmptyWindow() : nw::bench::runLaunchFloor(launchFloor);
        nw::bench::cleanEnvironment();
        return status;
    }
    nw::bench::registerFrameBenchmarks();
    nw::bench::registerFeedBenchmarks();
    nw::bench::registerMediaBenchmarks();
    nw::bench::registerProcessBenchmarks();
    nw::bench::registerStepBenchmarks();
    nw::bench::registerReaderBenchmarks();
    nw::bench::registerStandinBenchmarks();
    nw::bench::registerWebBenchmarks();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    nw::bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    nw::bench::cleanEnvironment();
    if (!table.empty() && !reporter.writeTable(table)) return 1;
    return reporter.failed() ? 1 : 0;
}
