/*
 * Runs a loopback TCP listener whose one background thread accepts clients and records what they
 * send, while other threads push bytes to them or cut them off. start() opens the sockets and
 * launches run(), and stop() wakes that thread, joins it and closes what is left. The client
 * lists, the received data and the stop flag are shared under mutex_. While the thread runs, it
 * alone closes client sockets, so a descriptor number cannot be reused under its poll.
 */
#include "standin/push_server.hpp"

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nw::standin {

PushServer::~PushServer() { stop(); }

// Call this only while stopped, because assigning to a thread_ that is still joinable would
// terminate the process.
bool PushServer::start(std::uint16_t port)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    // With port 0 the kernel picks the port at bind, so the real number has to be read back.
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    {
        // A socket stopped before serves again.
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

void PushServer::stop()
{
    // Makes a second stop(), or the destructor after a stop(), do nothing.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The eventfd stays readable until it is read, so this wake is not lost even if the thread has
    // checked stopping_ but not yet reached poll.
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
    std::lock_guard lock(mutex_);
    for (int fd : clients_) ::close(fd);
    clients_.clear();
    dropped_.clear();
    ::close(listenFd_);
    ::close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
}

std::size_t PushServer::broadcast(const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (int fd : clients_) {
        if (std::find(dropped_.begin(), dropped_.end(), fd) != dropped_.end()) continue;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE; a
        // partial write is not counted.
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) ++count;
    }
    return count;
}

std::size_t PushServer::dropClients()
{
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        for (int fd : clients_) {
            if (std::find(dropped_.begin(), dropped_.end(), fd) != dropped_.end()) continue;
            ::shutdown(fd, SHUT_RDWR);
            // The descriptor stays in clients_ until run() closes it, so dropped_ is a subset and
            // the subtraction in clientCount() cannot wrap.
            dropped_.push_back(fd);
            ++count;
        }
    }
    // The serving thread sees each shut connection end and closes it.
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    return count;
}

std::size_t PushServer::clientCount() const
{
    std::lock_guard lock(mutex_);
    return clients_.size() - dropped_.size();
}

std::vector<std::string> PushServer::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void PushServer::run()
{
    for (;;) {
        // Slots 0 and 1 are fixed, so clients start at index 2; one accepted in this pass is
        // polled from the next.
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            for (int fd : clients_) fds.push_back({fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
        }
        if (fds[1].revents & POLLIN) {
            int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                std::lock_guard lock(mutex_);
                clients_.push_back(client);
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            std::lock_guard lock(mutex_);
            if (n > 0) {
                received_.emplace_back(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                std::erase(clients_, fds[i].fd);
                std::erase(dropped_, fds[i].fd);
            }
        }
    }
}

}  // namespace nw::standin
