// The TCP client against a peer on loopback started by each test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcp_socket.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Accepts one client and runs `serve` with its descriptor; closes both when `serve` returns.
class LoopbackPeer {
public:
    // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads back
    // which one it was. The socket listens before the thread starts, so a test may connect as soon
    // as the constructor returns, even if the thread has not reached accept yet.
    explicit LoopbackPeer(std::function<void(int)> serve)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread captures this and reads listener_, so the peer must stay where it was built
        // until its destructor has joined the thread.
        thread_ = std::thread([this, serve = std::move(serve)] {
            // The wait for a client ends after 5000 ms, so a test that never connects does not
            // leave the join waiting for good.
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 5000) <= 0) return;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            // Limits each recv on the client to five seconds, after which receiveSome gives an
            // empty string.
            timeval limit{5, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            serve(client);
            ::close(client);
        });
    }
    ~LoopbackPeer()
    {
        // Joined before the listener closes, since the thread may still poll or accept on it. The
        // join lasts until serve returns, so a serve that spins on a flag needs the test to set
        // that flag first.
        thread_.join();
        ::close(listener_);
    }
    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// Does a single recv of up to 4096 bytes. A closed, failed or timed-out receive comes back as an
// empty string.
std::string receiveSome(int fd)
{
    char buffer[4096];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Turns each callback into one line of text in order of arrival, so a test can compare a whole
// exchange with a list. The optional hooks run inside the callback, after its line is noted.
struct Recorder : TcpSocketDelegate {
    std::vector<std::string> events;
    // Goes false at the first callback off the main thread and stays false.
    bool onMainOnly = true;
    std::function<void(TcpSocket&)> afterConnect;
    std::function<void(TcpSocket&, const std::string&)> afterRead;

    void note(std::string e)
    {
        onMainOnly = onMainOnly && RunLoop::main().isMainThread();
        events.push_back(std::move(e));
    }
    void socketDidConnect(TcpSocket& s, const std::string& host, std::uint16_t) override
    {
        note("connect " + host);
        if (afterConnect) afterConnect(s);
    }
    void socketDidRead(TcpSocket& s, const std::string& data, long tag) override
    {
        note("read " + std::to_string(tag) + " " + data);
        if (afterRead) afterRead(s, data);
    }
    void socketDidWrite(TcpSocket&, long tag) override { note("write " + std::to_string(tag)); }
    void socketDidDisconnect(TcpSocket&, const std::optional<SocketError>& error) override
    {
        // An error adds its code, while a disconnect without one leaves the bare word, which is
        // how the tests tell the two apart.
        note(error ? "disconnect " + std::to_string(error->code) : "disconnect");
    }
    bool has(const std::string& prefix) const
    {
        for (const auto& e : events) {
            if (e.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
};

using TcpSocketTest = PlatformTest;

TEST_F(TcpSocketTest, WritesReadsChunksAndHearsThePeerClose)
{
    // Declared before the peer, so it outlives the thread that reads it.
    std::atomic<bool> secondSent{false};
    LoopbackPeer peer([&](int fd) {
        // The 12 bytes of the subscription go back as 17, with the five of "echo:" in front.
        std::string got = receiveSome(fd);  // the subscription
        ::send(fd, ("echo:" + got).data(), got.size() + 5, 0);
        // Two messages sent back to back while the client is not reading arrive as one chunk.
        while (!secondSent) std::this_thread::yield();
    });
    auto recorder = std::make_shared<Recorder>();
    auto socket = TcpSocket::make(recorder);
    // The peer answers only once it has received the text, so the write's event is expected ahead
    // of the read's. Both carry tag 1.
    recorder->afterConnect = [](TcpSocket& s) {
        s.writeData("{\"dotype\":1}", -1, 1);
        s.readData(-1, 1);
    };
    socket->connectToHost("127.0.0.1", peer.port());
    EXPECT_TRUE(recorder->events.empty());  // callbacks come on a later turn
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("read"); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"connect 127.0.0.1", "write 1", "read 1 echo:{\"dotype\":1}"}));
    EXPECT_TRUE(socket->isConnected());

    // The peer closes: the next read ends in a disconnect with an error.
    secondSent = true;
    socket->readData(-1, 2);
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("disconnect"); }));
    EXPECT_EQ(recorder->events.back(), "disconnect " + std::to_string(SocketError::ClosedByPeer));
    EXPECT_TRUE(socket->isDisconnected());
    EXPECT_TRUE(recorder->onMainOnly);
}

TEST_F(TcpSocketTest, OneReadIsOneChunkEvenWhenThePeerSentTwoMessages)
{
    // sent tells the test that both messages are out; done keeps the connection open until the
    // read has come in.
    std::atomic<bool> sent{false};
    std::atomic<bool> done{false};
    LoopbackPeer peer([&](int fd) {
        ::send(fd, "{\"dotype\":1}", 12, 0);
        ::send(fd, "{\"dotype\":3}", 12, 0);
        sent = true;
        while (!done) std::this_thread::yield();
    });
    auto recorder = std::make_shared<Recorder>();
    auto socket = TcpSocket::make(recorder);
    socket->connectToHost("127.0.0.1", peer.port());
    // Both messages wait in the system's buffer before the client asks to read.
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("connect") && sent; }));
    // Asking earlier could catch the first message alone. Now both, 24 bytes together, wait for
    // one read.
    socket->readData(-1, 7);
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("read"); }));
    done = true;
    EXPECT_EQ(recorder->events.back(), "read 7 {\"dotype\":1}{\"dotype\":3}");
}

TEST_F(TcpSocketTest, AFailedConnectIsReportedAsADisconnect)
{
    // Borrows a free port from the system and closes it again, which leaves a port where nobody
    // listens, so the connect is refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);

    auto recorder = std::make_shared<Recorder>();
    auto socket = TcpSocket::make(recorder);
    socket->connectToHost("127.0.0.1", ntohs(address.sin_port));
    ASSERT_TRUE(pumpUntil([&] { return !recorder->events.empty(); }));
    // Comparing the whole list also shows that no connect event came before the failure.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"disconnect " + std::to_string(SocketError::ConnectFailed)}));

    auto bad = TcpSocket::make(recorder);
    // An empty host is reported through the delegate too, with a code of its own. The recorder
    // still holds the first failure, hence the look at the last event only.
    bad->connectToHost("", 5099);
    pump();
    EXPECT_EQ(recorder->events.back(), "disconnect " + std::to_string(SocketError::BadArguments));
}

TEST_F(TcpSocketTest, DisconnectTellsTheDelegateAndDestroyingTellsNobody)
{
    std::atomic<bool> done{false};
    LoopbackPeer peer([&](int fd) {
        ::send(fd, "hello", 5, 0);
        while (!done) std::this_thread::yield();
    });
    auto recorder = std::make_shared<Recorder>();
    auto socket = TcpSocket::make(recorder);
    socket->connectToHost("127.0.0.1", peer.port());
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("connect"); }));
    // The peer still holds its end open, so this close comes from the client alone and carries no
    // error code.
    socket->disconnect();
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("disconnect"); }));
    EXPECT_EQ(recorder->events.back(), "disconnect");

    // A read completes on the I/O thread, but the socket is destroyed before main hears of it.
    auto second = TcpSocket::make(recorder);
    // From here on the list belongs to the second socket.
    recorder->events.clear();
    done = true;
    LoopbackPeer another([](int fd) { ::send(fd, "late", 4, 0); });
    second->connectToHost("127.0.0.1", another.port());
    ASSERT_TRUE(pumpUntil([&] { return recorder->has("connect"); }));
    second->readData(-1, 1);
    // Without serving main: wait until the I/O thread has posted the read's callback.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (loop().pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Makes sure a callback is waiting; with an empty queue the last check would prove nothing.
    ASSERT_GT(loop().pendingCount(), 0u);
    // Drops the socket while that callback is queued, so pump runs it with the socket gone.
    // Neither the read nor a disconnect may reach the recorder.
    second.reset();
    pump();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"connect 127.0.0.1"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
