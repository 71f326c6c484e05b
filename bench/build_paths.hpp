#pragma once
// Where this build keeps what the benchmarks start and read. The values sit in one source that
// bench/CMakeLists.txt writes into the build folder, not in compile definitions, so that the
// benchmark's objects do not depend on the checkout's path (a second clone's build takes them from
// the compiler cache). The macro names are the ones the benchmark files have always used.

namespace nw::bench::build {

extern const char kSourceDir[];     // the checkout
extern const char kMediaDir[];      // the clips the build made (scripts/make-media-clips)
extern const char kAppProgram[];    // the nearwell program
extern const char kBenchProgram[];  // this program

}  // namespace nw::bench::build

#define NEARWELL_SOURCE (::nw::bench::build::kSourceDir)
#define NEARWELL_MEDIA_DIR (::nw::bench::build::kMediaDir)
#define NEARWELL_APP_PROGRAM (::nw::bench::build::kAppProgram)
#define NEARWELL_BENCH_PROGRAM (::nw::bench::build::kBenchProgram)
