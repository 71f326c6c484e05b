/*
 * Checks a transport that wraps another one and refuses requests whose host the current network
 * conditions make unreachable. The fixture puts it around the scripted transport, whose record
 * then shows which requests got through. Each test first sets the conditions on the shared
 * NetworkMonitor, then sends through the gate. Asynchronous outcomes arrive only once the loop is
 * pumped, while blocking sends return theirs directly.
 */
#include <string>
#include <vector>

#include "platform/net/network_gate.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/scripted_transport.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class NetworkGateTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The gate is called directly through `gated` and not installed as the global transport.
        // It gets a shared pointer to the scripted transport that the fixture goes on inspecting.
        gated = makeNetworkGatedTransport(transport().shared_from_this());
        // An empty host matches any host, so both news.test and mall.test would be answered; a
        // missing 200 is therefore the gate's doing.
        transport().on("", "get.news.list", ScriptedTransport::Reply::json({{"data", Json::array()}}));
    }

    static HttpRequest call(const std::string& host)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = "http://" + host + "/api/?";
        request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        request.body = "Method=get.news.list&Params=AA";
        return request;
    }

    // "200" or the error code, as the asynchronous completion saw it.
    std::string started(const std::string& host)
    {
        std::string outcome = "none";
        // The callback writes to a local by reference, so it must run within the pump below.
        // "none" comes back if it does not.
        gated->start(call(host), [&outcome](HttpResult result) {
            outcome = result.error ? std::to_string(result.error->code) : std::to_string(result.response->status);
        });
        pump();
        return outcome;
    }

    std::shared_ptr<HttpTransport> gated;
};

TEST_F(NetworkGateTest, FixedConditionsDecideWhetherARequestLeaves)
{
    // Guards a run's network switch: off means no request reaches the server, and both ways of
    // sending fail the way the phone's loader fails without network; cellular and other hosts'
    // outages leave the rest alone.
    NetworkConditions newsHostDown = NetworkConditions::wifi();
    // Overrides one host's status and leaves the general Wi-Fi state alone, which is why mall.test
    // still answers in the last row.
    newsHostDown.hostOverrides["news.test"] = NotReachable;
    const std::string offline = std::to_string(HttpError::NotConnectedToInternet);
    struct Case {
        const char* name;
        NetworkConditions conditions;
        const char* host;
        std::string outcome;
    } cases[] = {
        {"wifi", NetworkConditions::wifi(), "news.test", "200"},
        {"cellular", NetworkConditions::cellular(), "news.test", "200"},
        {"off", NetworkConditions::offline(), "news.test", offline},
        {"wifi without internet", NetworkConditions::wifiWithoutInternet(), "127.0.0.1", offline},
        {"that host down", newsHostDown, "news.test", offline},
        {"another host down", newsHostDown, "mall.test", "200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkMonitor::shared().simulate(c.conditions);
        // The record is emptied for each row, so the count at the end covers just this row's two
        // sends, one asynchronous and one blocking: 2 when they pass, 0 when the gate stops them.
        transport().clearRecord();
        EXPECT_EQ(started(c.host), c.outcome);
        const HttpResult sent = gated->send(call(c.host));
        EXPECT_EQ(sent.error ? std::to_string(sent.error->code) : std::to_string(sent.response->status), c.outcome);
        EXPECT_EQ(transport().requests().size(), c.outcome == "200" ? 2u : 0u);
    }
}

TEST_F(NetworkGateTest, ARefusedRequestAnswersOnALaterTurnAndHonoursCancel)
{
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    std::vector<int> codes;
    auto record = [&codes](HttpResult result) { codes.push_back(result.error ? result.error->code : 0); };
    gated->start(call("news.test"), record);
    // Cancelled before the loop turns, so its refusal has not been delivered yet and the
    // cancellation code takes its place. Each request reports exactly once, in the order they were
    // started.
    auto cancelled = gated->start(call("news.test"), record);
    cancelled->cancel();
    EXPECT_TRUE(codes.empty());
    pump();
    EXPECT_EQ(codes, (std::vector<int>{HttpError::NotConnectedToInternet, HttpError::Cancelled}));
}

TEST_F(NetworkGateTest, WhileTheMachineIsProbedEveryRequestGoesOut)
{
    // Setting offline first and then ending the simulation shows that the old fixed conditions do
    // not linger. Only the record matters here, so the outcome is dropped.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    NetworkMonitor::shared().stopSimulating();
    (void)started("news.test");
    EXPECT_EQ(transport().requests().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
