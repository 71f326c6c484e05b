/*
 * Checks how log lines are formatted, captured and masked. A LogCapture collects what is written
 * while it is in scope, from whichever thread, and the innermost capture takes a line instead of
 * the ones around it. A formatted line carries the test clock's time and a plain print carries
 * none, which decides what consoleText puts before the message. Masking is plain text in and out
 * and needs no capture.
 */
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class LogTest : public PlatformTest {};

TEST_F(LogTest, NSLogFormatsLikePrintfAndStampsTheClocksTime)
{
    LogCapture log;
    advance(1.5);
    NSLog("%s has %d items, %.2f yuan, %05.1f%%, %lu", "cart", 3, 9.999, 2.5, 7ul);
    NSLog("trailing newline is the line's end\n");

    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // The width in %05.1f counts the point and the decimal, so 2.5 becomes 002.5, and 9.999 rounds
    // up to 10.00.
    EXPECT_EQ(lines[0].message, "cart has 3 items, 10.00 yuan, 002.5%, 7");
    EXPECT_DOUBLE_EQ(lines[0].time, kTestEpoch + 1.5);
    // Stamp checked against `date -u -d @1797235201.5 "+%F %T.%3N"`.
    EXPECT_EQ(consoleText(lines[0]), "2026-12-14 08:00:01.500 nearwell: cart has 3 items, 10.00 yuan, 002.5%, 7");
    EXPECT_EQ(lines[1].message, "trailing newline is the line's end");
}

TEST_F(LogTest, CapturesPlainPrintsNestedCapturesAndOtherThreads)
{
    LogCapture outer;
    consolePrint("Image source is NULL\n");
    {
        LogCapture inner;
        // Joining inside the block makes sure the worker's line is written while the inner capture
        // still stands.
        std::thread([] { NSLog("from a worker"); }).join();
        EXPECT_EQ(inner.messages(), std::vector<std::string>{"from a worker"});
    }
    NSLog("after");
    auto lines = outer.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].stamped);
    EXPECT_EQ(consoleText(lines[0]), "Image source is NULL");
    EXPECT_EQ(lines[1].message, "after");
    EXPECT_TRUE(outer.contains("source is"));
    EXPECT_FALSE(outer.contains("worker"));
}

TEST_F(LogTest, MaskSecretKeepsAtMostTheLastFourOfALongSecret)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "****"},
        {"short-pass", "****"},
        {"fifteen-chars-x", "****"},
        {"0123456789abcdef", "****cdef"},
        {"MIICdgIBADANBgkqhkiG9w0BAQEFAASC", "****AASC"},
        {"密钥密钥密钥密钥", "****钥"},  // never cut inside a character
    };
    // Fifteen bytes are masked whole and sixteen keep four. The last case has eight characters of
    // three bytes, so its last four bytes would begin inside a character and just the final one is
    // kept.
    for (const auto& [secret, masked] : cases) EXPECT_EQ(maskSecret(secret), masked) << secret;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
