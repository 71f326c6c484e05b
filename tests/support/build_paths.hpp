#pragma once
// Where this build keeps what the tests run and read: the checkout it was made from, the media
// clips it made and its programs. The values sit in one source that tests/CMakeLists.txt writes
// into the build folder, not in the test files' compile definitions, so that no test object
// depends on the checkout's path: a build in a second clone takes them from the compiler cache.
// The macro names are the ones the tests have always used.

namespace nw::test::build {

extern const char kSourceDir[];       // the checkout
extern const char kMediaDir[];        // the clips the build made (scripts/make-media-clips)
extern const char kAppProgram[];      // the nearwell program
extern const char kStandinProgram[];  // the nearwell-standin program

}  // namespace nw::test::build

#define NEARWELL_SOURCE (::nw::test::build::kSourceDir)
#define NEARWELL_BUILT_FROM (::nw::test::build::kSourceDir)
#define NEARWELL_MEDIA_DIR (::nw::test::build::kMediaDir)
#define NEARWELL_PROGRAM (::nw::test::build::kAppProgram)
#define NEARWELL_STANDIN_PROGRAM (::nw::test::build::kStandinProgram)
