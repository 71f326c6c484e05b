/*
 * Keeps one subscription to a live's pushes open across connection losses. start() opens a socket;
 * once connected it writes the subscription, and the finished write begins the reading, where
 * every read asks for the next. Received bytes go through the framer and reach the delegate as
 * host or discussion pushes. Any loss passes through lost(), which closes the socket and schedules
 * another connect(). Socket callbacks first check that they come from the current socket, so those
 * of a replaced one are ignored.
 */
#include "live/room/live_push_connection.hpp"

#include <algorithm>

#include "api/config/api_config.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/device/device_identity.hpp"

namespace nw::live {

namespace {

constexpr double kLongestWait = 30;

}  // namespace

// The second failure waits 1 s and each further one doubles it: six failures give 16, seven reach
// 32 and are cut to 30. The loop stops at the limit, so a large count neither overflows nor costs
// time.
double LivePushConnection::retryDelay(int failures)
{
    if (failures <= 1) return 0;
    double wait = 1;
    for (int n = 2; n < failures && wait < kLongestWait; ++n) wait *= 2;
    return std::min(wait, kLongestWait);
}

std::shared_ptr<LivePushConnection> LivePushConnection::make(std::weak_ptr<LivePushConnectionDelegate> delegate)
{
    // The constructor is private, which rules out make_shared. The object must be owned by a
    // shared_ptr, because connect() and the timers use shared_from_this().
    std::shared_ptr<LivePushConnection> connection(new LivePushConnection());
    connection->delegate_ = std::move(delegate);
    return connection;
}

LivePushConnection::~LivePushConnection()
{
    cancelTimers();
    closeSocket();
}

bool LivePushConnection::start(const std::string& liveID)
{
    return start(liveID, api::livePushHost(), static_cast<std::uint16_t>(api::livePushPort()));
}

bool LivePushConnection::start(const std::string& liveID, const std::string& host, std::uint16_t port)
{
    // Comes before the check of the id, so a call with an empty id still ends the former
    // subscription.
    stop();
    if (liveID.empty()) {
        NSLog("Live push: no live id, nothing subscribed");
        return false;
    }
    liveID_ = liveID;
    host_ = host;
    port_ = port;
    attempts_ = failures_ = 0;
    bytesRead_ = 0;
    hadLoss_ = false;
    connect();
    return true;
}

void LivePushConnection::stop()
{
    cancelTimers();
    if (framer_.pending()) NSLog("Live push: an unfinished message of %zu bytes dropped", framer_.pendingSize());
    framer_.reset();
    closeSocket();
    state_ = State::Idle;
}

std::string LivePushConnection::subscriptionRecord(const std::string& liveID, const std::string& serial)
{
    const Json record{{"sn", serial}, {"type", 0}, {"liveid", liveID}, {"dotype", 1}};
    return NSJSONSerialization::dataWithJSONObject(record, NSJSONWritingPrettyPrinted);
}

std::optional<double> LivePushConnection::pendingDelay() const
{
    if (!attempt_) return std::nullopt;
    return attemptDelay_;
}

// ---- TcpSocketDelegate

void LivePushConnection::socketDidConnect(TcpSocket& socket, const std::string&, std::uint16_t)
{
    if (!isCurrent(socket)) return;
    // The serial is read anew for each connection.
    socket_->writeData(subscriptionRecord(liveID_, DeviceIdentity::serialNumber()), -1, kSubscriptionTag);
}

void LivePushConnection::socketDidWrite(TcpSocket& socket, long tag)
{
    if (!isCurrent(socket)) return;
    // The delegate may drop its last reference to this connection during the callback; `self`
    // keeps it alive until the method ends.
    auto self = shared_from_this();
    state_ = State::Subscribed;
    scheduleOnce(&LivePushConnection::stable_, kStableSeconds, &LivePushConnection::startOver);
    // The read is asked for before the delegate is told, since the delegate may call stop(), which
    // clears socket_.
    socket_->readData(-1, tag);
    if (hadLoss_) {
        hadLoss_ = false;
        if (auto delegate = delegate_.lock()) delegate->pushConnectionDidResubscribe(*this);
    }
}

void LivePushConnection::socketDidRead(TcpSocket& socket, const std::string& data, long tag)
{
    if (!isCurrent(socket)) return;
    auto self = shared_from_this();
    // lost() or the delegate can release socket_. Holding the socket keeps the reference valid and
    // its address taken, so isCurrent() cannot mistake a new socket for this one.
    auto keepSocket = socket.shared_from_this();
    bytesRead_ += data.size();
    auto result = framer_.append(data);
    for (const auto& message : result.messages) {
        PushKind kind = PushKind::Discussion;
        if (message.object) kind = classifyPush(message.text);
        else NSLog("Live push: %zu bytes outside a JSON object, taken as a discussion push", message.text.size());
        if (auto delegate = delegate_.lock()) {
            if (kind == PushKind::Host) delegate->pushConnectionDidReceiveHostPush(*this);
            else delegate->pushConnectionDidReceiveDiscussionPush(*this);
        }
        // The delegate may have stopped or restarted the subscription.
        if (!isCurrent(socket)) return;
    }
    // Complete messages from the same read have been delivered by now. The return is needed
    // because lost() leaves socket_ null.
    if (result.overflow) {
        NSLog("Live push: %zu bytes without a complete message, dropped; connecting again", PushFramer::kLimit);
        lost();
        return;
    }
    socket_->readData(-1, tag);
}

// A close without an error counts as a loss too, since the subscription should last until stop().
void LivePushConnection::socketDidDisconnect(TcpSocket& socket, const std::optional<SocketError>& error)
{
    if (!isCurrent(socket)) return;
    auto keepSocket = socket.shared_from_this();
    if (error) NSLog("Live push: connection lost (%s)", error->description.c_str());
    lost();
}

// ---- private

void LivePushConnection::connect()
{
    std::weak_ptr<TcpSocketDelegate> listener = std::static_pointer_cast<TcpSocketDelegate>(shared_from_this());
    // Stored before connecting, so that callbacks of this socket pass isCurrent().
    socket_ = TcpSocket::make(listener);
    state_ = State::Connecting;
    ++attempts_;
    socket_->connectToHost(host_, port_);
}

void LivePushConnection::closeSocket()
{
    if (!socket_) return;
    // The member is emptied and the delegate removed before the disconnect, so closing on purpose
    // cannot come back as a loss and start a new attempt.
    auto socket = std::move(socket_);
    socket->setDelegate({});
    socket->disconnect();
}

void LivePushConnection::lost()
{
    if (framer_.pending())
        NSLog("Live push: an unfinished message of %zu bytes dropped with its connection", framer_.pendingSize());
    framer_.reset();
    closeSocket();
    // Without this, the timer of a short connection could clear the failure count while later
    // attempts are still failing.
    if (stable_) RunLoop::main().cancel(*stable_);
    stable_.reset();
    hadLoss_ = true;
    // Counted before scheduling, as the delay is taken from it: the first loss makes it 1, which
    // means no wait.
    ++failures_;
    scheduleAttempt();
}

void LivePushConnection::scheduleAttempt()
{
    state_ = State::Waiting;
    attemptDelay_ = retryDelay(failures_);
    // Even a delay of 0 goes through the run loop, so connect() does not run inside the callback
    // that reported the loss.
    scheduleOnce(&LivePushConnection::attempt_, attemptDelay_, &LivePushConnection::connect);
}

void LivePushConnection::scheduleOnce(std::optional<RunLoop::EntryId> LivePushConnection::*timer, double delay,
                                      void (LivePushConnection::*step)())
{
    // The timer holds the connection weakly, so a waiting attempt does not keep it alive. The
    // entry is cleared before the step runs, so pendingDelay() reports nothing once the attempt
    // has begun.
    std::weak_ptr<LivePushConnection> weak = shared_from_this();
    this->*timer = RunLoop::main().schedule(
        delay,
        [weak, timer, step] {
            if (auto connection = weak.lock()) {
                ((*connection).*timer).reset();
                ((*connection).*step)();
            }
        },
        RunLoopMode::Common);
}

void LivePushConnection::cancelTimers()
{
    if (attempt_) RunLoop::main().cancel(*attempt_);
    if (stable_) RunLoop::main().cancel(*stable_);
    attempt_.reset();
    stable_.reset();
}

// Only the failure count starts over, so the next loss is retried at once; attempts_ goes on
// counting.
void LivePushConnection::startOver() { failures_ = 0; }

}  // namespace nw::live
