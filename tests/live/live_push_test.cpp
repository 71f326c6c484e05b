// The room's push connection: the stream cut into messages (a table), and the connection against
// the stand-in's push socket on loopback, which writes the bytes each test chooses, one write per
// piece. Reconnect waits run on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/room/live_push_connection.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device_identity.hpp"
#include "standin/push_server.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using live::LivePushConnection;
using live::PushFramer;
using live::PushKind;

// "H" for each host push and "D" for each discussion push, in order.
std::string kindsOf(const std::vector<PushFramer::Message>& messages)
{
    std::string kinds;
    for (const auto& message : messages)
        kinds += message.object && live::classifyPush(message.text) == PushKind::Host ? "H" : "D";
    return kinds;
}

TEST(PushFramerTest, ReadsBecomePushesWhateverTheirBoundaries)
{
    // Guards the push channel: a host push read together with another, or split over two reads,
    // must still reach the room once and in order.
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::string pushes;
        bool unfinished;
    };
    const Case cases[] = {
        {"one host push", {R"({"dotype":1})"}, "H", false},
        {"two in one read", {R"({"dotype":1}{"dotype":3})"}, "HD", false},
        {"split over two reads", {R"({"dot)", R"(ype":"2"})"}, "H", false},
        {"braces and quotes in strings", {R"({"dotype":1,"t":"}{\"}"})"}, "H", false},
        {"nested object", {R"({"dotype":2,"a":{"b":{}}})"}, "H", false},
        {"white space between", {" \r\n{\"dotype\":2}\n\t{\"dotype\":3}\n"}, "HD", false},
        {"empty object", {"{}"}, "D", false},
        {"real dotype", {R"({"dotype":1.5})"}, "D", false},
        {"whole real dotype", {R"({"dotype":1.0})"}, "H", false},
        {"array dotype", {R"({"dotype":[1]})"}, "D", false},
        {"text dotype 3", {R"({"dotype":"3"})"}, "D", false},
        {"true dotype", {R"({"dotype":true})"}, "H", false},
        {"a line of text", {"直播间有新评论\n"}, "D", false},
        {"text before an object", {R"(ok{"dotype":1})"}, "DH", false},
        {"stray closing brace", {R"(}{"dotype":1})"}, "DH", false},
        {"broken JSON inside braces", {R"({"dotype":1,})"}, "D", false},
        {"unfinished", {R"({"dotype":1)"}, "", true},
        {"escape split over reads", {R"({"t":"\)", R"("}","dotype":2})"}, "H", false},
    };
    for (const auto& c : cases) {
        PushFramer framer;
        std::vector<PushFramer::Message> messages;
        for (const auto& read : c.reads) {
            auto result = framer.append(read);
            EXPECT_FALSE(result.overflow) << c.name;
            messages.insert(messages.end(), result.messages.begin(), result.messages.end());
        }
        EXPECT_EQ(kindsOf(messages), c.pushes) << c.name;
        EXPECT_EQ(framer.pending(), c.unfinished) << c.name;
    }
}

TEST(PushFramerTest, AnUnclosedObjectPast64KiBOverflowsAndTheFramerStartsClean)
{
    PushFramer framer;
    auto first = framer.append(R"({"dotype":3}{"big":")" + std::string(40 * 1024, 'x'));
    EXPECT_FALSE(first.overflow);
    EXPECT_EQ(kindsOf(first.messages), "D");
    auto second = framer.append(std::string(30 * 1024, 'x'));
    EXPECT_TRUE(second.overflow);
    EXPECT_FALSE(framer.pending());
    EXPECT_EQ(kindsOf(framer.append(R"({"dotype":1})").messages), "H");
}

TEST(PushConnectionWaitTest, WaitsGrowFromTheNextTurnToThirtySeconds)
{
    const double expected[] = {0, 0, 1, 2, 4, 8, 16, 30, 30, 30};
    for (int failures = 0; failures < 10; ++failures)
        EXPECT_EQ(LivePushConnection::retryDelay(failures), expected[failures]) << failures;
}

struct Room : live::LivePushConnectionDelegate {
    std::string events;  // H host push, D discussion push, R resubscribed
    void pushConnectionDidReceiveHostPush(LivePushConnection&) override { events += "H"; }
    void pushConnectionDidReceiveDiscussionPush(LivePushConnection&) override { events += "D"; }
    void pushConnectionDidResubscribe(LivePushConnection&) override { events += "R"; }
};

class LivePushTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        ASSERT_TRUE(server.start(0));
        port = server.port();
        room = std::make_shared<Room>();
        connection = LivePushConnection::make(room);
    }
    void TearDown() override
    {
        connection.reset();
        server.stop();
        PlatformTest::TearDown();
    }
    bool subscribe(const std::string& liveID = "123")
    {
        connection->start(liveID, "127.0.0.1", port);
        return pumpUntil([&] {
            return connection->state() == LivePushConnection::State::Subscribed && server.clientCount() == 1 &&
                   !server.received().empty();
        });
    }
    // Waits until the server holds one connection and has read `count` subscriptions in all. The
    // app's side of a new connection is ready before the server has taken it (and, when the app
    // closed the old one, before the server has seen that): a push sent then would miss it.
    bool serverSubscribed(std::size_t count)
    {
        return pumpUntil([&] {
            std::string written;
            for (const auto& read : server.received()) written += read;
            std::size_t subscriptions = 0;
            for (auto at = written.find("\"liveid\""); at != std::string::npos; at = written.find("\"liveid\"", at + 1))
                ++subscriptions;
            return subscriptions == count && server.clientCount() == 1;
        });
    }
    // Sends the pieces one write each; each piece is read before the next is sent.
    bool send(const std::vector<std::string>& pieces, const std::string& events)
    {
        for (const auto& piece : pieces) {
            std::size_t before = connection->bytesRead();
            if (server.broadcast(piece) != 1) return false;
            if (!pumpUntil([&] { return connection->bytesRead() >= before + piece.size(); })) return false;
        }
        return pumpUntil([&] { return room->events == events; });
    }

    standin::PushServer server;
    std::uint16_t port = 0;
    std::shared_ptr<Room> room;
    std::shared_ptr<LivePushConnection> connection;
};

TEST_F(LivePushTest, SubscriptionIsOnePrettyPrintedObjectAndNothingElse)
{
    // Guards the peer's parser: the exact bytes, once per connection, and the serial stays out
    // of the log.
    LogCapture log;
    ASSERT_TRUE(subscribe("123"));
    const std::string serial = DeviceIdentity::serialNumber();
    ASSERT_EQ(serial.size(), 40u);
    EXPECT_EQ(serial.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string expected = "{\n  \"dotype\" : 1,\n  \"liveid\" : \"123\",\n  \"sn\" : \"" + serial +
                                 "\",\n  \"type\" : 0\n}";
    std::string written;
    for (const auto& read : server.received()) written += read;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(LivePushConnection::subscriptionRecord("123", serial), expected);
    for (const auto& line : log.messages()) EXPECT_EQ(line.find(serial), std::string::npos) << line;

    // Nothing is subscribed without a live id.
    auto idle = LivePushConnection::make(room);
    EXPECT_FALSE(idle->start("", "127.0.0.1", port));
    EXPECT_EQ(idle->attempts(), 0);
}

TEST_F(LivePushTest, PushesOverTheWireArriveOneAtATimeInOrder)
{
    ASSERT_TRUE(subscribe());
    ASSERT_TRUE(send({R"({"dotype":1}{"dotype":3})"}, "HD"));
    ASSERT_TRUE(send({R"({"dot)", R"(ype":"2"})"}, "HDH"));
    ASSERT_TRUE(send({"有人发言了\n"}, "HDHD"));
    EXPECT_EQ(connection->attempts(), 1);
    EXPECT_EQ(connection->failures(), 0);
}

TEST_F(LivePushTest, AnUnfinishedPushDiesWithItsConnectionAndAnOverflowReconnects)
{
    LogCapture log;
    ASSERT_TRUE(subscribe());
    ASSERT_TRUE(send({R"({"dotype":1)"}, ""));
    server.dropClients();
    // The loss is followed at once (next turn) by a new connection and subscription; the half
    // message is dropped, not read as a push.
    ASSERT_TRUE(pumpUntil([&] { return room->events == "R"; }));
    EXPECT_EQ(connection->attempts(), 2);
    EXPECT_TRUE(log.contains("unfinished message"));
    ASSERT_TRUE(serverSubscribed(2));

    // 70 KiB without a closing brace: dropped, and the connection is made again.
    std::string big = R"({"t":")" + std::string(70 * 1024, 'x');
    ASSERT_EQ(server.broadcast(big), 1u);
    // The second loss in a row waits a second.
    ASSERT_TRUE(pumpUntil([&] { return connection->pendingDelay().has_value(); }));
    EXPECT_EQ(*connection->pendingDelay(), 1.0);
    EXPECT_EQ(connection->attempts(), 2);
    advance(1);
    ASSERT_TRUE(pumpUntil([&] { return room->events == "RR"; }));
    EXPECT_EQ(connection->attempts(), 3);
    EXPECT_TRUE(log.contains("without a complete message"));
    ASSERT_TRUE(serverSubscribed(3));
    EXPECT_TRUE(send({R"({"dotype":2})"}, "RRH"));
}

TEST_F(LivePushTest, AServerThatPushesAndClosesIsTriedLessAndLessOften)
{
    // Guards the back-off against a server that writes one message and closes: the message
    // must not make the next attempt immediate again (it made 11 connections in 7 s).
    ASSERT_TRUE(subscribe());
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(serverSubscribed(static_cast<std::size_t>(round)));
        ASSERT_TRUE(send({"{}"}, room->events + "D"));
        server.dropClients();
        if (round > 1) {
            ASSERT_TRUE(pumpUntil([&] { return connection->pendingDelay().has_value(); }));
            EXPECT_EQ(*connection->pendingDelay(), LivePushConnection::retryDelay(round));
            advance(*connection->pendingDelay() - 0.25);
            EXPECT_EQ(connection->attempts(), round);
            advance(0.25);
        }
        ASSERT_TRUE(pumpUntil([&] { return connection->attempts() == round + 1 && room->events.back() == 'R'; }));
    }
    // Only a connection that stays up starts the waits over.
    ASSERT_TRUE(serverSubscribed(6));
    EXPECT_EQ(connection->failures(), 5);
    advance(LivePushConnection::kStableSeconds);
    EXPECT_EQ(connection->failures(), 0);
}

TEST_F(LivePushTest, WithTheServerDownWaitsGrowOnTheClockAndTheReturnResubscribes)
{
    // Guards against spinning while the server is down, and against missing what was said then.
    server.stop();
    connection->start("123", "127.0.0.1", port);
    // The first failure is tried again at once, without the clock moving; then the waits grow.
    const double waits[] = {1, 2, 4, 8, 16, 30, 30};
    int attempts = 2;
    for (double wait : waits) {
        ASSERT_TRUE(pumpUntil([&] { return connection->pendingDelay().has_value(); })) << attempts;
        EXPECT_EQ(connection->attempts(), attempts);
        EXPECT_EQ(*connection->pendingDelay(), wait) << attempts;
        advance(wait - 0.25);
        EXPECT_EQ(connection->attempts(), attempts) << "too early at " << wait;
        advance(0.25);
        EXPECT_EQ(connection->attempts(), ++attempts) << wait;
    }
    EXPECT_EQ(room->events, "");

    // The server comes back: the next attempt subscribes again and asks for a catch-up.
    ASSERT_TRUE(pumpUntil([&] { return connection->pendingDelay().has_value(); }));
    ASSERT_TRUE(server.start(port));
    advance(*connection->pendingDelay());
    ASSERT_TRUE(pumpUntil([&] { return room->events == "R" && !server.received().empty(); }));
    EXPECT_EQ(server.received().front().substr(0, 15), "{\n  \"dotype\" : ");
    // Thirty seconds subscribed: the waits start over, so the next loss reconnects at once.
    EXPECT_GT(connection->failures(), 0);
    advance(LivePushConnection::kStableSeconds);
    EXPECT_EQ(connection->failures(), 0);
    server.dropClients();
    ASSERT_TRUE(pumpUntil([&] { return room->events == "RR"; }));
}

TEST_F(LivePushTest, DestroyingTheConnectionCancelsTheWaitAndClosesTheSocketSilently)
{
    ASSERT_TRUE(subscribe());
    server.stop();
    ASSERT_TRUE(pumpUntil([&] { return connection->pendingDelay().value_or(0) > 0; }))
        << connection->attempts() << " " << int(connection->state());
    ASSERT_TRUE(server.start(port));
    connection.reset();
    advance(120);
    EXPECT_FALSE(pumpUntil([&] { return server.clientCount() > 0; }, 0.3));
    EXPECT_EQ(room->events, "");

    // A room that owns its connection is destroyed from inside a push callback: the rest of the
    // read reaches nobody and the socket closes.
    struct OwningRoom : live::LivePushConnectionDelegate {
        std::shared_ptr<std::string> heard;
        std::shared_ptr<LivePushConnection> connection;
        std::function<void()> onHost;
        void pushConnectionDidReceiveHostPush(LivePushConnection&) override
        {
            *heard += "H";
            onHost();
        }
        void pushConnectionDidReceiveDiscussionPush(LivePushConnection&) override { *heard += "D"; }
    };
    auto heard = std::make_shared<std::string>();
    auto owner = std::make_shared<OwningRoom>();
    owner->heard = heard;
    owner->connection = LivePushConnection::make(owner);
    owner->onHost = [&] { owner.reset(); };
    ASSERT_EQ(server.clientCount(), 0u);
    owner->connection->start("123", "127.0.0.1", port);
    ASSERT_TRUE(pumpUntil([&] { return owner->connection->state() == LivePushConnection::State::Subscribed; }));
    ASSERT_TRUE(pumpUntil([&] { return server.clientCount() == 1; }));
    ASSERT_EQ(server.broadcast(R"({"dotype":1}{"dotype":3})"), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !owner; }));
    EXPECT_EQ(*heard, "H");
    ASSERT_TRUE(pumpUntil([&] { return server.clientCount() == 0; }));
    EXPECT_EQ(*heard, "H");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
