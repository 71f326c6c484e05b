#pragma once
// A TCP client socket driven by the network's I/O thread, with its delegate called on the main
// queue (a later turn of the main run loop).
//
// - connectToHost() starts an asynchronous connect. Success arrives as socketDidConnect; any
//   failure (bad arguments, refused, unreachable, time-out) arrives as socketDidDisconnect with
//   an error.
// - writeData() queues bytes; socketDidWrite(tag) follows once all of them are written.
// - readData() asks for one read: as soon as bytes are there, one recv() of at most 64 KiB is
//   handed to socketDidRead as one chunk, whatever message boundaries the peer had in mind.
//   std::string that arrive while no read is asked for wait in the system's buffer.
// - A peer that closes, a failed write or read, or a time-out ends the connection with
//   socketDidDisconnect and an error; disconnect() ends it with socketDidDisconnect and no error.
// - Destroying the socket closes it; no callback follows, not even one already on its way.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http.hpp"

namespace nw {

struct SocketError {
    enum Code { ConnectFailed, TimedOut, ClosedByPeer, ReadFailed, WriteFailed, BadArguments };
    Code code = ConnectFailed;
    std::string description;
};

class TcpSocket;

class TcpSocketDelegate {
public:
    virtual ~TcpSocketDelegate() = default;
    virtual void socketDidConnect(TcpSocket& socket, const std::string& host, std::uint16_t port);
    virtual void socketDidRead(TcpSocket& socket, const std::string& data, long tag);
    virtual void socketDidWrite(TcpSocket& socket, long tag);
    virtual void socketDidDisconnect(TcpSocket& socket, const std::optional<SocketError>& error);
};

class TcpSocket : public std::enable_shared_from_this<TcpSocket> {
public:
    static std::shared_ptr<TcpSocket> make(std::weak_ptr<TcpSocketDelegate> delegate = {});
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    void setDelegate(std::weak_ptr<TcpSocketDelegate> delegate);

    // `timeout` in seconds; negative: no time-out.
    void connectToHost(const std::string& host, std::uint16_t port, double timeout = -1);
    void writeData(std::string data, double timeout, long tag);
    void readData(double timeout, long tag);
    void disconnect();

    bool isConnected() const;
    bool isDisconnected() const;

    // How many reads and disconnects of every socket of the process the main queue has served so
    // far; a driver that makes a peer write can wait for this to move before it looks.
    static std::uint64_t deliveredEvents();
    // How many sockets of the process are connected with a read asked for: the ones a peer's
    // write or close reaches at once.
    static std::size_t readingConnections();

    struct Core;

private:
    TcpSocket() = default;
    std::shared_ptr<Core> core_;
};

}  // namespace nw
