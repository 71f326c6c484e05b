// The end of a run: the built app, driven headless against a stand-in the test starts, opens a deep
// stack of the tour's screens and ends with all of them open. In the sanitizer build any screen or
// view released after the platform state its destructor touches is a use after free that fails
// the run; a clean end exits 0 and prints no sanitizer report.
#include <fstream>
#include <sstream>

#include "standin/server.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ExitTest : public PlatformTest {
protected:
    struct Run {
        int exitCode = -1;
        std::string err;
    };

    Run runScript(const std::string& text, const std::string& api)
    {
        auto script = scratch() / "exit.txt";
        std::ofstream(script) << text;
        auto errFile = scratch() / "stderr.txt";
        auto result = runCommand(shellQuote(NEARWELL_PROGRAM) + " --headless --script " + shellQuote(script.string()) +
                                 " --api " + api + " 2>" + shellQuote(errFile.string()));
        std::ifstream in(errFile);
        std::stringstream err;
        err << in.rdbuf();
        return {result.exitCode, err.str()};
    }
};

TEST_F(ExitTest, EndingWithADeepStackOfScreensOpenReleasesThemCleanly)
{
    // Guards the exit order: the article page's read-aloud reader hid its buffering box from its
    // destructor after the animation state was gone (quitting with the article open, on top or
    // under its comment list). Here the reader is playing, and over the article lie its comments,
    // a picture in the photo browser, an album, the older article, the web pages and the account
    // screens when the run ends.
    standin::StandinServer server({});
    ASSERT_TRUE(server.start());
    const std::string script =
        // The guide, then the local channel's first row: the article, read aloud.
        "drag 300 300 20 300\n"
        "drag 300 300 20 300\n"
        "drag 300 300 20 300\n"
        "wait 0.5\n"
        "tap 160 300\n"
        "wait 2\n"
        "tap 96 85\n"
        "wait 1\n"
        "tap 160 310\n"
        "wait 2\n"
        "idle\n"
        "wait 1\n"
        "tap 267 139\n"
        "wait 0.2\n"
        "expect 停止播报\n"
        // Its first body picture in the photo browser, and back.
        "tap 160 370\n"
        "wait 1\n"
        "tap 27 44\n"
        "wait 1\n"
        "screen DOVuzaCommentViewController {\"newsId\": 1}\n"
        "wait 1\n"
        "screen DOVuzaAlbumViewController {\"newsId\": 3003, \"albumId\": 3003}\n"
        "wait 1\n"
        "screen NVRNewsDetailViewController {\"newsDictionary\": {\"id\": 9300}}\n"
        "wait 1\n"
        "screen WebViewController {\"URL\": \"{{base}}/static/ad-page.html\"}\n"
        "wait 1\n"
        "screen KWAdViewController {\"URL\": \"{{base}}/static/ad-page.html\"}\n"
        "wait 1\n"
        "screen LoginViewController\n"
        "wait 1\n"
        "screen RQUserInfoVC\n"
        "wait 1\n"
        // A second article, with a body picture in the photo browser on top of it all.
        "screen DOVuzaDetailViewController {\"newsId\": 200}\n"
        "wait 2\n"
        "tap 160 370\n"
        "wait 1\n";
    Run result = runScript(script, server.base());
    server.stop();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
