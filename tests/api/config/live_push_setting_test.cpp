// The live push socket's setting: HOST:PORT from the environment, else the configured pair.
#include <cstdlib>

#include "api/config/api_config.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The variable is read afresh on each call, so the rows can change it one after another within a
// single process.
TEST_F(ApiTest, LivePushSettingReadsHostAndPortOrKeepsTheConfiguredPair)
{
    struct Row {
        const char* value;
        std::string host;
        unsigned port;
    };
    const std::string configured = api::kConfiguredLivePushHost;
    const unsigned port = api::kConfiguredLivePushPort;
    const Row rows[] = {
        {nullptr, configured, port},          {"127.0.0.1:40123", "127.0.0.1", 40123},
        {"10.0.0.7:1", "10.0.0.7", 1},        {"push.test:5099", configured, port},
        {"10.0.0:5099", configured, port},    {"10.0.0.256:5099", configured, port},
        {"push.test", configured, port},
        {":5099", configured, port},          {"push.test:0", configured, port},
        {"push.test:65536", configured, port}, {"push.test:50x", configured, port},
        {"push.test:", configured, port},
    };
    for (const auto& row : rows) {
        // A null row must remove the variable, or a value set before the test started would be
        // read.
        if (row.value) setenv("NEARWELL_LIVE_PUSH", row.value, 1);
        else unsetenv("NEARWELL_LIVE_PUSH");
        EXPECT_EQ(api::livePushHost(), row.host) << (row.value ? row.value : "unset");
        EXPECT_EQ(api::livePushPort(), row.port) << (row.value ? row.value : "unset");
    }
    // The environment belongs to the whole process, so later tests would inherit the last row's
    // value.
    unsetenv("NEARWELL_LIVE_PUSH");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
