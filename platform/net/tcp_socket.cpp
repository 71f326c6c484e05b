/*
 * Runs TCP connections on one background thread around poll() and reports their events to
 * delegates on the main queue. The public methods change a shared Core under its mutex and then
 * wake the loop, which opens the descriptors, moves the data, enforces the deadlines and closes
 * them. Both the TcpSocket and the loop hold the Core, so it outlives a destroyed socket until the
 * loop has closed its descriptor. Where both locks are needed, the loop's mutex is taken before a
 * core's; the reverse order could deadlock.
 */
#include "platform/net/tcp_socket.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/run_loop.hpp"

namespace nw {

// The empty defaults let a delegate override just the events it cares about.
void TcpSocketDelegate::socketDidConnect(TcpSocket&, const std::string&, std::uint16_t) {}
void TcpSocketDelegate::socketDidRead(TcpSocket&, const std::string&, long) {}
void TcpSocketDelegate::socketDidWrite(TcpSocket&, long) {}
void TcpSocketDelegate::socketDidDisconnect(TcpSocket&, const std::optional<SocketError>&) {}

namespace {

using SteadyClock = std::chrono::steady_clock;
using Deadline = std::optional<SteadyClock::time_point>;

// A negative time means no limit, while 0 gives a deadline that has already passed at the next
// check. The steady clock keeps changes of the wall clock from moving deadlines.
Deadline deadlineAfter(double seconds)
{
    if (seconds < 0) return std::nullopt;
    return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

bool passed(const Deadline& deadline) { return deadline && SteadyClock::now() >= *deadline; }

}  // namespace

// State shared by a TcpSocket and the loop thread; once the socket is made, its fields are read
// and changed with `mutex` held.
struct TcpSocket::Core {
    // connectToHost() moves Idle or Closed to Starting, and the loop takes it on to Connecting or
    // Connected. Closed is not final: the same socket can connect again.
    enum class State { Idle, Starting, Connecting, Connected, Closed };

    std::mutex mutex;
    State state = State::Idle;
    int fd = -1;
    std::string host;
    std::uint16_t port = 0;
    Deadline connectDeadline;
    struct Write {
        std::string data;
        // Bytes of `data` already sent; after a partial send the next one resumes here.
        std::size_t offset = 0;
        long tag = 0;
        // Counted from the moment of queuing, not from reaching the front, so time spent behind
        // earlier writes uses it up.
        Deadline deadline;
    };
    std::deque<Write> writes;
    struct Read {
        long tag = 0;
        Deadline deadline;
    };
    // Each entry is met by one successful recv, whatever its size, and entries are served in
    // order.
    std::deque<Read> reads;
    // Set by disconnect() and carried out by step(), because the loop may be polling the
    // descriptor.
    bool disconnectRequested = false;
    // Set when the TcpSocket is destroyed: events still queued are dropped and the loop closes
    // without telling anyone.
    bool detached = false;
    // Weak, since the socket owns the core and a strong pointer back would keep both alive for
    // good.
    std::weak_ptr<TcpSocket> owner;
    std::weak_ptr<TcpSocketDelegate> delegate;
};

namespace {

using Core = TcpSocket::Core;

std::atomic<std::uint64_t> gDeliveredEvents{0};

// Hands one delegate call to the main queue; it is dropped there when the socket is gone. A read
// or disconnect counts in deliveredEvents() once the main queue has served it.
void notify(const std::shared_ptr<Core>& core, std::function<void(TcpSocketDelegate&, TcpSocket&)> call,
            bool counts = false)
{
    RunLoop::main().post([core, call = std::move(call), counts] {
        // Counting in a destructor covers every way out: the event counts after the delegate call
        // returns, and also when it is dropped.
        struct Count {
            bool on;
            ~Count()
            {
                if (on) ++gDeliveredEvents;
            }
        } count{counts};
        // Declared outside the locked block, so the delegate runs with the mutex free and may call
        // the socket's methods, which lock it. It also matters if these are the last references:
        // the socket's destructor takes the same mutex.
        std::shared_ptr<TcpSocket> socket;
        std::shared_ptr<TcpSocketDelegate> delegate;
        {
            std::lock_guard lock(core->mutex);
            if (core->detached) return;
            socket = core->owner.lock();
            // Looked up at delivery, so an event queued before setDelegate() goes to the new
            // delegate.
            delegate = core->delegate.lock();
        }
        if (socket && delegate) call(*delegate, *socket);
    });
}

// Called with the core's lock held.
void closeLocked(const std::shared_ptr<Core>& core, std::optional<SocketError> error, bool tell)
{
    if (core->fd >= 0) ::close(core->fd);
    core->fd = -1;
    core->state = Core::State::Closed;
    // Unfinished writes and reads vanish without callbacks of their own; the disconnect event is
    // what tells the delegate.
    core->writes.clear();
    core->reads.clear();
    // Cleared so that a later connect on this core is not ended at once by an old request.
    core->disconnectRequested = false;
    if (tell) {
        notify(core, [error](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidDisconnect(s, error); }, true);
    }
}

// Needs the core's lock, like closeLocked(). It empties the queues, so callers must not touch
// their front entries afterwards.
void fail(const std::shared_ptr<Core>& core, SocketError::Code code, std::string description)
{
    closeLocked(core, SocketError{code, std::move(description)}, true);
}

void startConnect(const std::shared_ptr<Core>& core)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(core->port);
    if (int rc = getaddrinfo(core->host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
        fail(core, SocketError::ConnectFailed, std::string("cannot resolve host: ") + gai_strerror(rc));
        return;
    }
    // Non-blocking, so that connect() returns at once and the loop can wait for its outcome in
    // poll().
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        freeaddrinfo(found);
        fail(core, SocketError::ConnectFailed, std::strerror(errno));
        return;
    }
    int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
    // Saved before freeaddrinfo(), which may change errno.
    int err = errno;
    freeaddrinfo(found);
    // Stored before the outcome is examined, so that fail() below closes it.
    core->fd = fd;
    if (rc == 0) {
        core->state = Core::State::Connected;
        notify(core, [host = core->host, port = core->port](TcpSocketDelegate& d, TcpSocket& s) {
            d.socketDidConnect(s, host, port);
        });
    } else if (err == EINPROGRESS) {
        // The socket turns writable when the attempt ends, well or badly; handle() then asks
        // which.
        core->state = Core::State::Connecting;
    } else {
        fail(core, SocketError::ConnectFailed, std::strerror(err));
    }
}

// One thread serves every socket of the process with poll().
class SocketLoop {
public:
    static SocketLoop& shared()
    {
        static SocketLoop* loop = new SocketLoop();  // lives as long as the process
        return *loop;
    }

    void add(const std::shared_ptr<Core>& core)
    {
        {
            std::lock_guard lock(mutex_);
            // A core that closed and was reconnected before the loop removed it is still listed; a
            // second entry would have it polled twice.
            if (std::find(cores_.begin(), cores_.end(), core) == cores_.end()) cores_.push_back(core);
        }
        wake();
    }

    std::size_t readingConnections()
    {
        std::lock_guard lock(mutex_);
        return std::count_if(cores_.begin(), cores_.end(), [](const std::shared_ptr<Core>& core) {
            std::lock_guard coreLock(core->mutex);
            return core->state == Core::State::Connected && !core->reads.empty();
        });
    }

    // Makes the eventfd readable, which ends a poll() in progress or the next one. Several wakes
    // before the loop reads it merge into one.
    void wake()
    {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }

private:
    SocketLoop()
    {
        // Must exist before the thread starts, because run() polls it from its first turn.
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        for (;;) {
            std::vector<std::shared_ptr<Core>> cores;
            {
                std::lock_guard lock(mutex_);
                // Works on a copy, so that mutex_ is free while step() runs and other threads can
                // add cores meanwhile.
                cores = cores_;
            }
            // Slot 0 is the wake descriptor, so polled[i] belongs to fds[i + 1]; the two lists
            // must grow together.
            std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
            std::vector<std::shared_ptr<Core>> polled;
            int waitMs = 1000;
            auto consider = [&](const Deadline& d) {
                if (!d) return;
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*d - SteadyClock::now()).count();
                // The added millisecond makes up for truncation: with 250.4 ms left the wait is
                // 251, so the deadline has passed on waking. An overdue deadline, say -30, gives
                // -29 and is clamped to 0. Each call can only shorten the wait, which starts at
                // one second.
                waitMs = std::clamp(static_cast<int>(left) + 1, 0, waitMs);
            };
            for (const auto& core : cores) {
                std::lock_guard lock(core->mutex);
                step(core);
                short events = 0;
                if (core->state == Core::State::Connecting) {
                    events = POLLOUT;
                    consider(core->connectDeadline);
                } else if (core->state == Core::State::Connected) {
                    // Input is watched only while a read is queued; otherwise unread data would
                    // make poll() return at once, again and again.
                    if (!core->reads.empty()) events |= POLLIN;
                    if (!core->writes.empty()) events |= POLLOUT;
                    if (!core->reads.empty()) consider(core->reads.front().deadline);
                    if (!core->writes.empty()) consider(core->writes.front().deadline);
                }
                if (core->state == Core::State::Connecting || core->state == Core::State::Connected) {
                    // Added even with no events asked for, since poll() reports POLLHUP and
                    // POLLERR regardless.
                    fds.push_back({core->fd, events, 0});
                    polled.push_back(core);
                }
            }
            {
                std::lock_guard lock(mutex_);
                std::erase_if(cores_, [](const std::shared_ptr<Core>& core) {
                    std::lock_guard coreLock(core->mutex);
                    // Starting is kept: a socket closed in this turn may already have been told to
                    // connect again.
                    return core->state == Core::State::Closed || core->state == Core::State::Idle;
                });
            }
            ::poll(fds.data(), fds.size(), waitMs);
            if (fds[0].revents & POLLIN) {
                std::uint64_t count;
                // Reading resets the eventfd's counter to zero; without it every later poll()
                // would return immediately.
                [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
            }
            for (std::size_t i = 0; i < polled.size(); ++i) {
                const auto& core = polled[i];
                std::lock_guard lock(core->mutex);
                // The lock was free during poll(), so the events count only if the core still
                // holds the descriptor that was polled.
                if (core->fd != fds[i + 1].fd) continue;
                handle(core, fds[i + 1].revents);
            }
        }
    }

    // Requests made since the last turn, and time-outs. Core lock held.
    static void step(const std::shared_ptr<Core>& core)
    {
        // Comes first, so that a connect still waiting for a destroyed socket is never begun.
        if (core->detached) {
            closeLocked(core, std::nullopt, false);
            return;
        }
        // Runs on into the checks below: a failed start leaves Closed and returns there, while a
        // started one has its disconnect request and deadlines checked in the same turn.
        if (core->state == Core::State::Starting) startConnect(core);
        if (core->state != Core::State::Connecting && core->state != Core::State::Connected) return;
        // Goes before the time-outs, so a requested close is reported without an error even if a
        // deadline has passed too. Writes not yet sent are dropped.
        if (core->disconnectRequested) {
            closeLocked(core, std::nullopt, true);
            return;
        }
        if (core->state == Core::State::Connecting && passed(core->connectDeadline)) {
            fail(core, SocketError::TimedOut, "connect timed out");
        } else if (!core->writes.empty() && passed(core->writes.front().deadline)) {
            // Applies while connecting as well, as writes and reads may be queued before the
            // connection stands.
            fail(core, SocketError::TimedOut, "write timed out");
        } else if (!core->reads.empty() && passed(core->reads.front().deadline)) {
            fail(core, SocketError::TimedOut, "read timed out");
        }
    }

    // Acts on what poll() reported for one core, with the core's lock held.
    static void handle(const std::shared_ptr<Core>& core, short revents)
    {
        if (revents == 0) return;
        if (core->state == Core::State::Connecting) {
            int err = 0;
            socklen_t length = sizeof err;
            // SO_ERROR holds the outcome of the non-blocking connect: 0 for success, otherwise an
            // errno value such as ECONNREFUSED.
            getsockopt(core->fd, SOL_SOCKET, SO_ERROR, &err, &length);
            if (err != 0) {
                fail(core, SocketError::ConnectFailed, std::strerror(err));
                return;
            }
            core->state = Core::State::Connected;
            notify(core, [host = core->host, port = core->port](TcpSocketDelegate& d, TcpSocket& s) {
                d.socketDidConnect(s, host, port);
            });
            // Queued writes and reads wait for the next turn, when the descriptor is polled for
            // them.
            return;
        }
        if (core->state != Core::State::Connected) return;
        if (revents & POLLOUT) {
            while (!core->writes.empty()) {
                auto& w = core->writes.front();
                // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; otherwise
                // SIGPIPE would by default end the process.
                ssize_t n = ::send(core->fd, w.data.data() + w.offset, w.data.size() - w.offset, MSG_NOSIGNAL);
                if (n < 0) {
                    // These only mean "not now": the write keeps its place and offset for a later
                    // turn.
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
                    fail(core, SocketError::WriteFailed, std::strerror(errno));
                    return;
                }
                w.offset += static_cast<std::size_t>(n);
                // If 65000 of 100000 bytes were taken, the offset stays at 65000 and the rest goes
                // out when the socket is writable again.
                if (w.offset < w.data.size()) break;
                // Copied first, because pop_front() destroys the entry `w` refers to.
                long tag = w.tag;
                core->writes.pop_front();
                notify(core, [tag](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidWrite(s, tag); });
            }
        }
        // A hang-up with a read queued also goes through recv(), so bytes that arrived before the
        // close are still delivered.
        if (revents & (POLLIN | POLLHUP | POLLERR)) {
            if (core->reads.empty()) {
                if (revents & (POLLHUP | POLLERR)) fail(core, SocketError::ClosedByPeer, "connection lost");
                return;
            }
            // One read delivers from 1 to 65536 bytes, as they come and with no regard to message
            // borders; 100000 waiting bytes take at least two reads.
            char buffer[65536];
            ssize_t n = ::recv(core->fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                long tag = core->reads.front().tag;
                core->reads.pop_front();
                std::string data(buffer, static_cast<std::size_t>(n));
                notify(
                    core,
                    [tag, data = std::move(data)](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidRead(s, data, tag); },
                    true);
            } else if (n == 0) {
                fail(core, SocketError::ClosedByPeer, "the peer closed the connection");
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                fail(core, SocketError::ReadFailed, std::strerror(errno));
            }
        }
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Core>> cores_;
    int wakeFd_ = -1;
};

}  // namespace

std::uint64_t TcpSocket::deliveredEvents() { return gDeliveredEvents.load(); }

std::size_t TcpSocket::readingConnections() { return SocketLoop::shared().readingConnections(); }

// The owner can be set only once a shared_ptr holds the socket, which is why this is a factory and
// not a constructor.
std::shared_ptr<TcpSocket> TcpSocket::make(std::weak_ptr<TcpSocketDelegate> delegate)
{
    std::shared_ptr<TcpSocket> socket(new TcpSocket());
    socket->core_ = std::make_shared<Core>();
    socket->core_->owner = socket;
    socket->core_->delegate = std::move(delegate);
    return socket;
}

// Leaves an open descriptor to the loop, which may be polling it right now; the wake makes the
// loop close it soon.
TcpSocket::~TcpSocket()
{
    bool active;
    {
        std::lock_guard lock(core_->mutex);
        core_->detached = true;
        active = core_->state == Core::State::Connecting || core_->state == Core::State::Connected ||
                 core_->state == Core::State::Starting;
        // No descriptor has been opened in this state, so the core can be marked closed here.
        if (core_->state == Core::State::Starting) core_->state = Core::State::Closed;
    }
    if (active) SocketLoop::shared().wake();
}

void TcpSocket::setDelegate(std::weak_ptr<TcpSocketDelegate> delegate)
{
    std::lock_guard lock(core_->mutex);
    core_->delegate = std::move(delegate);
}

// Ignored while a connection is being made or stands. From Idle or Closed it starts a new one, and
// the time-out includes resolving the name.
void TcpSocket::connectToHost(const std::string& host, std::uint16_t port, double timeout)
{
    {
        std::lock_guard lock(core_->mutex);
        if (core_->state == Core::State::Starting || core_->state == Core::State::Connecting ||
            core_->state == Core::State::Connected) {
            return;
        }
        if (host.empty() || port == 0) {
            // Bad arguments reach the delegate as a disconnect on the main queue, not as a result
            // of this call.
            closeLocked(core_, SocketError{SocketError::BadArguments, "no host or port"}, true);
            return;
        }
        core_->host = host;
        core_->port = port;
        core_->connectDeadline = deadlineAfter(timeout);
        core_->state = Core::State::Starting;
    }
    // Called after the core's lock is released, because add() takes the loop's mutex, which must
    // come first.
    SocketLoop::shared().add(core_);
}

// Data may be queued as soon as connectToHost() has been accepted and goes out once connected. On
// an idle or closed socket it is discarded without a callback.
void TcpSocket::writeData(std::string data, double timeout, long tag)
{
    {
        std::lock_guard lock(core_->mutex);
        if (core_->state == Core::State::Idle || core_->state == Core::State::Closed) return;
        core_->writes.push_back({std::move(data), 0, tag, deadlineAfter(timeout)});
    }
    SocketLoop::shared().wake();
}

// Asks for one delivery, so a steady reader calls it again after each socketDidRead. Like
// writeData(), it does nothing on an idle or closed socket.
void TcpSocket::readData(double timeout, long tag)
{
    {
        std::lock_guard lock(core_->mutex);
        if (core_->state == Core::State::Idle || core_->state == Core::State::Closed) return;
        core_->reads.push_back({tag, deadlineAfter(timeout)});
    }
    SocketLoop::shared().wake();
}

void TcpSocket::disconnect()
{
    {
        std::lock_guard lock(core_->mutex);
        if (core_->state == Core::State::Idle || core_->state == Core::State::Closed) return;
        // The loop has opened nothing yet, so the close can be done here; step() then finds the
        // core Closed and does not connect.
        if (core_->state == Core::State::Starting) {
            closeLocked(core_, std::nullopt, true);
            return;
        }
        core_->disconnectRequested = true;
    }
    SocketLoop::shared().wake();
}

bool TcpSocket::isConnected() const
{
    std::lock_guard lock(core_->mutex);
    // False as soon as a disconnect is requested, though the descriptor may still be open; until
    // the loop closes it, isDisconnected() is false too.
    return core_->state == Core::State::Connected && !core_->disconnectRequested;
}

bool TcpSocket::isDisconnected() const
{
    std::lock_guard lock(core_->mutex);
    return core_->state == Core::State::Idle || core_->state == Core::State::Closed;
}

}  // namespace nw
