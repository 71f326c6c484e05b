// What a start maps: the app links the window and the media code, but a headless launch to the
// news list opens neither SDL2 nor FFmpeg, speech or QR libraries; they are opened on first use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/shared_library.hpp"
#include "standin/server.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The libraries opened on first use, by the start of their file names.
const std::vector<std::string> kOnFirstUse = {"libSDL2",         "libavformat.so", "libavcodec.so",
                                              "libespeak-ng.so", "libzbar.so",     "libqrencode.so"};

// Those of them mapped when this program's static objects were made: what linking brings.
std::vector<std::string> mappedNow()
{
    std::vector<std::string> found;
    for (const auto& prefix : kOnFirstUse)
        if (isLibraryMapped(prefix)) found.push_back(prefix);
    return found;
}
const std::vector<std::string> mappedAtStart = mappedNow();

class StartLibrariesTest : public PlatformTest {};

TEST_F(StartLibrariesTest, AHeadlessLaunchToTheNewsListOpensNoWindowMediaSpeechOrQrLibrary)
{
    // Fault guarded: every start mapped SDL2 and FFmpeg with their dependencies (some ninety
    // libraries) before main, though a headless run opens no window and plays nothing.
    EXPECT_EQ(mappedAtStart, std::vector<std::string>{});

    standin::StandinServer server({});
    ASSERT_TRUE(server.start());
    const auto script = scratch() / "launch.txt";
    // A first start: through the guide to the news list.
    std::ofstream(script) << "idle\ndrag 300 300 20 300\ndrag 300 300 20 300\ndrag 300 300 20 300\n"
                             "wait 0.5\ntap 160 300\nwait 6\nexpect 新闻\n";
    const auto shots = scratch() / "shots";
    std::filesystem::create_directories(shots);
    // The loader's own account of every file it opens, one file per process.
    const auto trace = scratch() / "loader";
    const auto result = runCommand(
        "LD_DEBUG=files LD_DEBUG_OUTPUT=" + shellQuote(trace.string()) + " " + shellQuote(NEARWELL_PROGRAM) +
        " --headless --script " + shellQuote(script.string()) + " --shots " + shellQuote(shots.string()) + " --api " +
        server.base() + " --push 127.0.0.1:" + std::to_string(server.pushPort()) + " 2>/dev/null");
    ASSERT_EQ(result.exitCode, 0);
    std::string opened;
    for (const auto& entry : std::filesystem::directory_iterator(scratch())) {
        if (entry.path().filename().string().rfind("loader.", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        opened += text.str();
    }
    ASSERT_NE(opened.find("file=libcurl"), std::string::npos) << "the loader's trace is missing";
    for (const auto& prefix : kOnFirstUse) EXPECT_EQ(opened.find("file=" + prefix), std::string::npos) << prefix;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
