// What one client can make the stand-in hold, over HTTP: the calls log keeps the latest calls with
// their values cut (a refused call without what it sent unsigned), a request that arrives slower
// than its deadline is cut off, and clients that trickle their requests hold no honest call up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/standin/standin_http.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// A client that connects and sends a request's bytes one at a time, `every` apart, until it is
// told to stop or the stand-in closes the connection.
class Trickler {
public:
    Trickler(std::uint16_t port, std::chrono::milliseconds every)
    {
        socket_ = connectLoopback(port);
        connected_ = socket_ >= 0;
        thread_ = std::thread([this, every] {
            const std::string request = "POST /?Method=get.news.list HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            std::unique_lock lock(mutex_);
            for (std::size_t at = 0; connected_ && !stop_; at = (at + 1) % request.size()) {
                if (::send(socket_, &request[at], 1, MSG_NOSIGNAL) != 1) break;
                ++sent_;
                wake_.wait_for(lock, every, [this] { return stop_; });
            }
            // Whether the stand-in closed the connection: its end reads as ended.
            char byte = 0;
            timeval wait{0, 200000};
            ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            const ssize_t got = ::recv(socket_, &byte, 1, 0);
            closedByServer_ = got >= 0 || errno == ECONNRESET;
            ended_ = std::chrono::steady_clock::now();
            done_ = true;
        });
    }
    ~Trickler()
    {
        stop();
        if (socket_ >= 0) ::close(socket_);
    }
    // Stops sending; stop() also waits for the client's last look at the connection.
    void end()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
    }
    void stop()
    {
        end();
        if (thread_.joinable()) thread_.join();
    }
    int sent() const { return sent_; }
    bool connected() const { return connected_; }
    // Once done: whether the stand-in closed the connection, and when the client saw it.
    bool done() const { return done_; }
    bool closedByServer() const { return closedByServer_; }
    std::chrono::steady_clock::time_point ended() const { return ended_; }

private:
    int socket_ = -1;
    bool connected_ = false;
    std::atomic<int> sent_ = 0;
    std::atomic<bool> done_ = false;
    bool stop_ = false;
    bool closedByServer_ = false;
    std::chrono::steady_clock::time_point ended_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

class StandinBoundedWorkTest : public StandinHttpTest {
protected:
    void configure(standin::StandinServer::Options& options) override { options.requestDeadline = deadline; }
    // A call posted as the app posts it, with `more` fields after its own; `signed_` false: a Sign
    // that does not match.
    HttpResult post(const std::string& method, const Json& parameters, const std::string& more, bool signed_ = true)
    {
        const auto params = api::encryptParams(parameters.dump(), kKey);
        HttpRequest request;
        request.method = "POST";
        request.url = server->address();
        request.body = "Method=" + method + "&Params=" + escapeQueryValue(*params) +
                       "&Sign=" + (signed_ ? api::signature(kKey, method, params) : std::string("0")) + more;
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        return send(request);
    }
    double deadline = 10;
};

// Before: every call was kept whole, refused ones too; 30 large calls made the log answer many
// megabytes, written out under the server's lock, with the passwords members sent in the clear.
TEST_F(StandinBoundedWorkTest, TheCallsLogKeepsLargeCallsCut)
{
    const std::string big(256 * 1024, 'x');
    for (int i = 0; i < 15; ++i) {
        post("get.news.list", {{"mobilecolumnid", "8"}, {"note", big}}, "&plainnote=" + big);
        post("get.news.list", {{"mobilecolumnid", "8"}}, "&plainnote=" + big, false);
    }
    post("set.member.login", {{"username", "13812345678"}, {"password", "secret-9731"}}, "&newpwd=plain-secret");
    HttpRequest request;
    request.method = "GET";
    request.url = server->address() + "_standin/calls";
    const HttpResult log = send(request);
    ASSERT_TRUE(log.response);
    EXPECT_LT(log.response->body.size(), 512u * 1024);
    EXPECT_EQ(log.response->body.find("secret-9731"), std::string::npos);
    EXPECT_EQ(log.response->body.find("plain-secret"), std::string::npos);
    auto calls = server->calls();
    ASSERT_EQ(calls.size(), 31u);
    EXPECT_EQ(calls.back()["params"]["password"], "***");
    EXPECT_EQ(calls.back()["params"]["username"], "13812345678");
    calls.pop_back();
    for (const auto& call : calls) {
        if (call["accepted"] == true) {
            EXPECT_EQ(call["params"]["mobilecolumnid"], "8");
            EXPECT_LT(call["params"]["note"].get<std::string>().size(), 2048u);
        } else {
            EXPECT_FALSE(call.contains("plain")) << call.dump().substr(0, 200);
        }
    }
}

// The connections the HTTP library serves at once by itself: one for each core but one, at least 8.
std::size_t libraryWorkers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::max(8u, cores > 0 ? cores - 1 : 0u);
}

// Before: the library's own workers were all the connections the stand-in served; as many clients
// trickling a byte every second held them, and an honest call waited for as long as they went on.
TEST_F(StandinBoundedWorkTest, ClientsTricklingTheirRequestsHoldNoHonestCallUp)
{
    std::vector<std::unique_ptr<Trickler>> slow;
    for (std::size_t i = 0; i < libraryWorkers(); ++i)
        slow.push_back(std::make_unique<Trickler>(server->port(), std::chrono::seconds(1)));
    for (const auto& client : slow) ASSERT_TRUE(client->connected());
    // Each has begun its request.
    for (const auto& client : slow) {
        while (client->sent() == 0) std::this_thread::yield();
    }
    const auto asked = std::chrono::steady_clock::now();
    const HttpResult honest = honestCall(3);
    ASSERT_TRUE(honest.response);
    EXPECT_EQ(honest.response->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
    for (auto& client : slow) client->end();
}

class StandinRequestDeadlineTest : public StandinBoundedWorkTest {
protected:
    StandinRequestDeadlineTest() { deadline = 1; }
};

// Before: a request trickled a byte at a time, each within the read timeout, was read for as long
// as its client kept going.
TEST_F(StandinRequestDeadlineTest, ARequestThatDoesNotArriveWithinTheDeadlineIsCutOff)
{
    const auto started = std::chrono::steady_clock::now();
    Trickler slow(server->port(), std::chrono::milliseconds(300));
    ASSERT_TRUE(slow.connected());
    // It goes on until the stand-in closes the connection, or for 8 s.
    while (!slow.done() && std::chrono::steady_clock::now() - started < std::chrono::seconds(8))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(slow.done());
    slow.stop();
    EXPECT_TRUE(slow.closedByServer());
    EXPECT_LT(slow.sent(), 10);
    EXPECT_LT(slow.ended() - started, std::chrono::seconds(4));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
