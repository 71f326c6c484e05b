// The nearwell program headless against a stand-in that keeps its state in a file: a new member
// registers, signs in with its own password, buys a goods with a coupon and pays; after the app
// and the stand-in start again on the same file, the member signs in again and finds the order
// paid.
#include <fstream>
#include <sstream>

#include "standin/server.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Past the first run's guide to the news tab.
constexpr const char* kPastTheGuide = R"(idle
drag 300 300 20 300
drag 300 300 20 300
drag 300 300 20 300
wait 0.5
tap 160 300
wait 2
expect 新闻
)";

// The login screen with the member's number and a password.
std::string signIn(const std::string& password)
{
    return "screen LoginViewController\nwait 1\ntap 160 174\ntype 13700001234\ntap 160 229\ntype " + password +
           "\ntap 160 309\nidle\nwait 2\n";
}

class StandinStateProgramTest : public PlatformTest {
protected:
    struct Run {
        int exitCode = -1;
        std::string err;
    };
    // Runs the program headless with a script against a stand-in on the state file, on a home of
    // its own.
    Run run(const std::string& name, const std::string& script)
    {
        standin::StandinServer::Options options;
        options.stateFile = scratch() / "standin-state.sqlite";
        standin::StandinServer server(options);
        EXPECT_TRUE(server.start());
        const auto file = scratch() / (name + ".txt");
        std::ofstream(file) << script;
        const auto errFile = scratch() / (name + "-stderr.txt");
        const auto shots = scratch() / (name + "-shots");
        std::filesystem::create_directories(shots);
        auto result = runCommand(shellQuote(NEARWELL_PROGRAM) + " --headless --script " + shellQuote(file.string()) +
                                 " --shots " + shellQuote(shots.string()) + " --home " +
                                 shellQuote((scratch() / (name + "-home")).string()) + " --api " + server.base() +
                                 " --push 127.0.0.1:" + std::to_string(server.pushPort()) + " 2>" +
                                 shellQuote(errFile.string()));
        server.stop();
        std::ifstream in(errFile);
        std::stringstream err;
        err << in.rdbuf();
        return {result.exitCode, err.str()};
    }
};

TEST_F(StandinStateProgramTest, ANewMembersOrderIsPaidAndStillThereAfterARestart)
{
    std::string first = kPastTheGuide;
    // Registration: the number, the stand-in's code, the member's own password.
    first += R"(screen LoginViewController
wait 1
tap 60 349
wait 1
expect 会员注册
tap 160 104
type 13700001234
tap 258 154
idle
wait 1
tap 110 154
type 246810
tap 160 204
type own-pass-1
tap 160 344
idle
wait 0.5
expect 您的推荐码为：TW10099
tap 160 344
wait 1
)";
    // The member's own password signs in.
    first += signIn("own-pass-1") + "expect 头条\n";
    // The order with the 20-yuan coupon, priced by the stand-in: 227.80 - 20.00.
    first += R"(screen KWAdViewController {"URL": "{{base}}/static/ad-page.html"}
wait 3
idle
expect 立即下单
wait 2
tap 60 424
wait 2
idle
expect 确认订单
drag 160 450 160 100
wait 1
idle
tap 160 377
wait 1
idle
tap 160 120
wait 0.5
tap 270 43
wait 1
idle
expect -￥20.00
tap 270 543
wait 2
idle
expect 合计：￥207.80
kit alipay 9000
tap 270 543
wait 1
idle
expect 您的包裹已整装待发~
)";
    Run before = run("first", first);
    ASSERT_EQ(before.exitCode, 0) << before.err;

    // A new app on a new home, a new stand-in on the same file: the member's password still signs
    // in, and "我的订单"'s 待发货 holds the paid order.
    std::string second = kPastTheGuide + signIn("own-pass-1") + R"(expect 头条
tap 288 543
wait 1
idle
tap 160 367
wait 1
idle
expect 商城订单
tap 160 89
wait 1
idle
tap 133 86
wait 1
idle
drag 160 450 160 100
wait 1
idle
expect ￥207.80
)";
    Run after = run("second", second);
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
