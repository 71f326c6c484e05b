#pragma once
// The live room's subscription on the live push socket. The room owns one connection while it
// exists and is its delegate (held weakly); every callback comes on the main thread.
//
// - start() connects to the push server (host and port from the settings unless given). On every
//   connection it writes the subscription once: the pretty-printed JSON object {"dotype": 1,
//   "liveid": ..., "sn": the device serial, "type": 0}, nothing before or after. Then it reads
//   for as long as the connection lasts. The serial is never written to the log.
// - What is read is cut into messages (PushFramer); each message is one callback, in order: new
//   host speaks, or the discussion. Bytes that are no object count as a discussion push.
// - A loss (refused, unreachable, dropped, failed write, or 64 KiB without a complete object)
//   starts a new connection: the first at once, on the next turn of the run loop; while
//   attempts keep failing the waits grow 1, 2, 4, 8, 16 and then 30 s. They start over only once a
//   connection has stayed subscribed 30 s: a server that writes a message and closes at once is
//   still tried less and less often.
// - Once subscribed again after a loss, the delegate hears `pushConnectionDidResubscribe`, so the
//   room can fetch what was said while the socket was down.
// - stop() and destroying the connection cancel a waiting attempt and close the socket; no
//   callback follows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "live/room/live_push_framer.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/tcp_socket.hpp"

namespace nw::live {

class LivePushConnection;

class LivePushConnectionDelegate {
public:
    virtual ~LivePushConnectionDelegate() = default;
    // A host speak was said: the room loads the new host speaks.
    virtual void pushConnectionDidReceiveHostPush(LivePushConnection& /*connection*/) {}
    // The discussion changed (or the message was no JSON object): the room reloads the discussion.
    virtual void pushConnectionDidReceiveDiscussionPush(LivePushConnection& /*connection*/) {}
    // The subscription was written again after a loss.
    virtual void pushConnectionDidResubscribe(LivePushConnection& /*connection*/) {}
};

class LivePushConnection : public TcpSocketDelegate, public std::enable_shared_from_this<LivePushConnection> {
public:
    enum class State { Idle, Connecting, Subscribed, Waiting };

    static constexpr long kSubscriptionTag = 1;
    // After the n-th failure in a row (n from 1): 0 (the next turn), then 1, 2, 4, 8, 16, 30, 30 ...
    static double retryDelay(int failures);
    static constexpr double kStableSeconds = 30;

    static std::shared_ptr<LivePushConnection> make(std::weak_ptr<LivePushConnectionDelegate> delegate);
    ~LivePushConnection() override;
    LivePushConnection(const LivePushConnection&) = delete;
    LivePushConnection& operator=(const LivePushConnection&) = delete;

    // Subscribes to the live on the server of the settings (NEARWELL_LIVE_PUSH, else the
    // configured host, port 5099). An empty live id subscribes to nothing: returns false.
    bool start(const std::string& liveID);
    bool start(const std::string& liveID, const std::string& host, std::uint16_t port);
    void stop();

    // The subscription's bytes for a live and a device serial.
    static std::string subscriptionRecord(const std::string& liveID, const std::string& serial);

    State state() const { return state_; }
    const std::string& liveID() const { return liveID_; }
    // Connections started since start() (the first one included).
    int attempts() const { return attempts_; }
    // Failures since the waits last started over.
    int failures() const { return failures_; }
    // Bytes read since start().
    std::size_t bytesRead() const { return bytesRead_; }
    // The wait before the pending attempt, while one is waiting.
    std::optional<double> pendingDelay() const;

    // ---- TcpSocketDelegate
    void socketDidConnect(TcpSocket& socket, const std::string& host, std::uint16_t port) override;
    void socketDidRead(TcpSocket& socket, const std::string& data, long tag) override;
    void socketDidWrite(TcpSocket& socket, long tag) override;
    void socketDidDisconnect(TcpSocket& socket, const std::optional<SocketError>& error) override;

private:
    LivePushConnection() = default;

    void connect();
    void closeSocket();
    void lost();
    void scheduleAttempt();
    // Runs `step` after `delay` seconds while the connection lives, clearing `timer` (which holds
    // the scheduled entry until then) first.
    void scheduleOnce(std::optional<RunLoop::EntryId> LivePushConnection::*timer, double delay,
                      void (LivePushConnection::*step)());
    void cancelTimers();
    void startOver();
    bool isCurrent(const TcpSocket& socket) const { return socket_.get() == &socket; }

    std::weak_ptr<LivePushConnectionDelegate> delegate_;
    std::shared_ptr<TcpSocket> socket_;
    PushFramer framer_;
    std::string liveID_;
    std::string host_;
    std::uint16_t port_ = 0;
    State state_ = State::Idle;
    int attempts_ = 0;
    std::size_t bytesRead_ = 0;
    int failures_ = 0;
    bool hadLoss_ = false;
    std::optional<RunLoop::EntryId> attempt_;
    double attemptDelay_ = 0;
    std::optional<RunLoop::EntryId> stable_;
};

}  // namespace nw::live
