/*
 * Checks the fake transport that other tests use in place of a network. Replies are scripted by
 * host and call name, startRequest and sendSynchronousRequest are answered from that script, and
 * each request is recorded. Time is simulated: latencies and time-outs pass only through
 * advance(), and asynchronous completions arrive only when the loop turns. Held replies stay back
 * until a test releases them.
 */
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http.hpp"
#include "platform/net/scripted_transport.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ScriptedTransportTest : public PlatformTest {
protected:
    static HttpRequest call(const std::string& host, const std::string& name, double timeout = 6.0)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = "http://" + host + "/?";
        request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        // The call name travels as the Method field of the form body, which is where the transport
        // finds it for a POST.
        request.body = "Method=" + name + "&Params=AA&Sign=BB";
        request.timeout = timeout;
        return request;
    }

    // Starts `request`; its outcome is appended to `log` as "<tag>:<status or error code>".
    void start(const HttpRequest& request, const std::string& tag)
    {
        // `tag` is copied because the completion outlives this call. For a reply the entry also
        // holds a space and the body, so an empty 404 is logged as "other:404 " with a trailing
        // space.
        startRequest(request, [this, tag](HttpResult result) {
            log.push_back(tag + ":" + (result.error ? std::to_string(result.error->code)
                                                    : std::to_string(result.response->status) + " " +
                                                          result.response->body));
        });
    }

    std::vector<std::string> log;
};

TEST_F(ScriptedTransportTest, AnswersByHostAndCallNameAndRecordsEveryRequestAsSent)
{
    transport().on("news.test", "get.goods.list", ScriptedTransport::Reply::json({{"from", "news"}}));
    transport().on("mall.test", "get.goods.list", ScriptedTransport::Reply::json({{"from", "mall"}}));
    // A one-time reply is used up before the standing one, so the first GET to mall.test gets the
    // 500 and the second the JSON.
    transport().once("mall.test", "get.goods.list", ScriptedTransport::Reply::text("first", "text/html", 500));
    HttpRequest get;
    // A GET has no body, so here the call name is read from the query, even though the URL has no
    // path before the "?".
    get.url = "http://mall.test?Method=get.goods.list&Params=AA&Sign=BB&page=2";

    start(call("news.test", "get.goods.list"), "news");
    start(get, "mall1");
    start(get, "mall2");
    // No rule covers this host. The request is answered with an empty 404 instead of an error, and
    // is recorded like the others.
    start(call("other.test", "get.goods.list"), "other");
    EXPECT_TRUE(log.empty());  // never within the call
    pump();

    EXPECT_EQ(log, (std::vector<std::string>{"news:200 {\"from\":\"news\"}", "mall1:500 first",
                                             "mall2:200 {\"from\":\"mall\"}", "other:404 "}));
    auto sent = transport().requests();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].body, "Method=get.goods.list&Params=AA&Sign=BB");
    EXPECT_EQ(sent[0].header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(sent[1].url, get.url);
    EXPECT_EQ(sent[1].callName(), "get.goods.list");
    EXPECT_EQ(transport().requestsNamed("get.goods.list").size(), 4u);
}

TEST_F(ScriptedTransportTest, LatencyAndHoldingReorderReplies)
{
    transport().on("", "slow.call", ScriptedTransport::Reply::json({{"n", 1}}, 2.0));
    transport().on("", "fast.call", ScriptedTransport::Reply::json({{"n", 2}}, 0.5));
    start(call("h", "slow.call"), "slow");
    start(call("h", "fast.call"), "fast");
    // The clock stands at 0.4, then 0.5, when the fast reply is due, and at 2.0 after the last
    // step, when the slow one is.
    advance(0.4);
    EXPECT_TRUE(log.empty());
    advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"fast:200 {\"n\":2}"}));
    advance(1.5);
    EXPECT_EQ(log.back(), "slow:200 {\"n\":1}");

    log.clear();
    transport().setHolding(true);
    start(call("h", "fast.call"), "a");
    start(call("h", "fast.call"), "b");
    start(call("h", "fast.call"), "c");
    // Well past the 0.5 s latency: while holding, elapsed time alone delivers nothing.
    advance(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(transport().heldCount(), 3u);
    // The argument is an index into the held replies: 2 picks c, 0 then picks a, and releaseAll
    // lets go of b. That gives the order c, a, b.
    transport().release(2);
    transport().release(0);
    pump();
    transport().releaseAll();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"c:200 {\"n\":2}", "a:200 {\"n\":2}", "b:200 {\"n\":2}"}));
}

TEST_F(ScriptedTransportTest, TimeOutsHappenAtTheRequestsOwnTimeOutWithoutWaiting)
{
    transport().on("", "never.call", ScriptedTransport::Reply::timeout());
    // Due at 30 s, but the request allows only 10, so its own limit ends it first. The steps 5.99
    // + 0.01 + 4 reach exactly that point.
    transport().on("", "late.call", ScriptedTransport::Reply::json({}, 30));
    start(call("h", "never.call", 6.0), "never");
    start(call("h", "late.call", 10.0), "late");
    advance(5.99);
    EXPECT_TRUE(log.empty());
    advance(0.01);
    // The literal number, not the enum name, ties the code to the value the platform's own loader
    // uses for a time-out.
    EXPECT_EQ(log, (std::vector<std::string>{"never:-1001"}));
    advance(4);
    EXPECT_EQ(log.back(), "late:-1001");

    // A blocking call gets the time-out at once.
    HttpResult sync = sendSynchronousRequest(call("h", "never.call", 10.0));
    ASSERT_TRUE(sync.error);
    EXPECT_EQ(sync.error->code, HttpError::TimedOut);
}

TEST_F(ScriptedTransportTest, NoNetworkFailsEveryRequestOnALaterTurn)
{
    // This rule matches any host and call, so the failures below can come only from the network
    // switch.
    transport().on("", "", ScriptedTransport::Reply::json({{"ok", 1}}));
    transport().setNetworkAvailable(false);
    start(call("h", "get.news.list"), "async");
    EXPECT_TRUE(log.empty());
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"async:-1009"}));
    HttpResult sync = sendSynchronousRequest(call("h", "get.news.list"));
    ASSERT_TRUE(sync.error);
    EXPECT_EQ(sync.error->code, HttpError::NotConnectedToInternet);
    // Requests that fail for lack of network still reach the record, both the asynchronous and the
    // blocking one.
    EXPECT_EQ(transport().requests().size(), 2u);
}

TEST_F(ScriptedTransportTest, BlockingCallsNeverGoThroughTheMainLoop)
{
    // Nobody advances the clock while the main thread waits in join(), so a blocking call must
    // return without serving the three-second latency.
    transport().on("", "get.news.list", ScriptedTransport::Reply::json({{"ok", 1}}, 3.0));
    HttpResult result;
    // The main loop is not served while the worker waits for its reply.
    std::thread worker([&] { result = sendSynchronousRequest(call("h", "get.news.list")); });
    worker.join();
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->body, "{\"ok\":1}");
    // sent() also tells how and on which thread each request was made, which requests() does not
    // show here.
    auto sent = transport().sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].synchronous);
    EXPECT_FALSE(sent[0].onMainThread);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(ScriptedTransportTest, CancelledRequestsCompleteOnceWithCancelled)
{
    transport().on("", "", ScriptedTransport::Reply::json({}, 1.0));
    HttpRequest request = call("h", "get.news.list");
    int calls = 0;
    std::optional<HttpResult> got;
    auto task = startRequest(request, [&](HttpResult r) {
        ++calls;
        got = std::move(r);
    });
    task->cancel();
    // The second cancel must have no effect. Advancing past the one-second latency then proves
    // that the scripted reply does not complete the request again.
    task->cancel();
    advance(2);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got->error);
    EXPECT_EQ(got->error->code, HttpError::Cancelled);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
