#pragma once
// The live push socket of the stand-in: a TCP listener on loopback that keeps its clients, records
// what they write (their subscriptions) and sends them whatever the test or the operator pushes.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nw::standin {

class PushServer {
public:
    PushServer() = default;
    ~PushServer();
    PushServer(const PushServer&) = delete;
    PushServer& operator=(const PushServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port). Returns false when the port cannot be had.
    bool start(std::uint16_t port);
    void stop();
    std::uint16_t port() const { return port_; }

    // Sends `bytes`, as one write, to every connected client; returns how many got it.
    std::size_t broadcast(const std::string& bytes);
    // The connected clients, not counting the ones dropped and not yet closed.
    std::size_t clientCount() const;
    // Closes every client's connection (they see the peer go); returns how many there were.
    std::size_t dropClients();
    // Everything the clients wrote, one entry per read.
    std::vector<std::string> received() const;

private:
    void run();

    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<int> clients_;
    // Clients shut by dropClients() that the serving thread has not closed yet.
    std::vector<int> dropped_;
    std::vector<std::string> received_;
    bool stopping_ = false;
};

}  // namespace nw::standin
