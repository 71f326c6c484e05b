#include "standin/server.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "api/config/api_config.hpp"
#include "platform/core/text.hpp"
#include "platform/net/url.hpp"
#include "standin/activity_pages.hpp"
#include "standin/calls.hpp"
#include "standin/fields.hpp"
#include "standin/fixtures.hpp"
#include "standin/orders.hpp"
#include "standin/push_server.hpp"
#include "standin/search.hpp"
#include "standin/signed_fields.hpp"
#include "standin/state.hpp"
#include "standin/weather.hpp"

namespace nw::standin {

namespace {


const char* kJsonType = "application/json; charset=utf-8";

constexpr const char* kOriginalType = "X-Standin-Content-Type";

// The largest body read: a form of 1 MB and more, a picture of 10 MB with its fields. A larger one
// is refused before it is read.
constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;
// What the request log keeps: the latest requests, each with a body up to this size (a larger
// body, and a multipart body with its files, is kept by its size alone).
constexpr std::size_t kLoggedRequests = 2000;
constexpr std::size_t kLoggedBodyBytes = 64 * 1024;
// What the calls log keeps: the latest calls, each value of a call cut to kLoggedValueBytes and a
// call to about kLoggedCallBytes in all.
constexpr std::size_t kLoggedCalls = 2000;
constexpr std::size_t kLoggedValueBytes = 1024;
constexpr std::size_t kLoggedCallBytes = 8 * 1024;
// The workers that serve connections: more than a few slow clients can hold at once (at least 32,
// and four for each core, well past the HTTP library's own pool of about one for each core).
std::size_t workers() { return std::max<std::size_t>(32, 4 * std::size_t{std::thread::hardware_concurrency()}); }

// Whether a call's field is a password (the calls log keeps none in the clear).
bool passwordField(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("pwd") != std::string::npos || name.find("password") != std::string::npos ||
           name.find("passwd") != std::string::npos;
}

// A value as the calls log keeps it: texts past kLoggedValueBytes cut (at a character's start,
// with their size said), and no more entries than `budget` bytes allow (those left out counted).
Json cutForLog(const Json& value, std::size_t& budget)
{
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.size() <= kLoggedValueBytes && text.size() <= budget) {
            budget -= text.size();
            return value;
        }
        std::size_t keep = std::min(kLoggedValueBytes, budget);
        while (keep > 0 && keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
        budget -= keep;
        return text.substr(0, keep) + "…(" + std::to_string(text.size()) + " bytes)";
    }
    if (!value.is_structured()) {
        budget -= std::min<std::size_t>(budget, 8);
        return value;
    }
    Json cut = value.is_array() ? Json::array() : Json::object();
    std::size_t left = value.size();
    for (auto it = value.begin(); it != value.end() && budget > 0; ++it, --left) {
        budget -= std::min<std::size_t>(budget, 8);
        if (value.is_array()) {
            cut.push_back(cutForLog(*it, budget));
        } else {
            budget -= std::min(budget, it.key().size());
            cut[it.key().substr(0, kLoggedValueBytes)] = cutForLog(it.value(), budget);
        }
    }
    if (left > 0) {
        const std::string more = "…(" + std::to_string(left) + " more)";
        if (cut.is_array())
            cut.push_back(more);
        else
            cut["…"] = more;
    }
    return cut;
}

// The HTTP library's server, with its connections served in two steps so that clients sending
// slowly hold no worker up. One thread waits for the heads of the requests of every connection at
// once (a new one, or a kept-alive one between its requests): a new connection that sends nothing
// for `firstByteWait` seconds, a kept-alive one that sends nothing for the kept-alive time, a head
// not complete within `headDeadline` seconds of its first byte, or one larger than kMostHeadBytes,
// has its connection closed. A request whose head is complete goes to one of `workerCount` workers, which reads its
// body (the whole request within `deadline` seconds of the wait's end), answers it and gives the
// connection back to the waiting thread for its next request.
class BoundedServer : public httplib::Server {
public:
    double deadline = 10;
    double headDeadline = 1;
    // A client that has just connected may be slow to write under load; waiting costs no worker.
    double firstByteWait = 5;
    std::size_t workerCount = 32;

    ~BoundedServer() override { stopServing(); }
    // Closes the connections waiting or queued and ends the threads; after stop().
    void stopServing()
    {
        {
            std::lock_guard lock(mutex_);
            if (!started_ || stopping_) return;
            stopping_ = true;
        }
        wake();
        ready_.notify_all();
        if (waiter_.joinable()) waiter_.join();
        for (auto& worker : workers_) worker.join();
        for (auto& one : complete_) closeSocket(one.socket);
        for (auto& one : incoming_) closeSocket(one.socket);
        complete_.clear();
        incoming_.clear();
        for (int& end : wakePipe_) {
            if (end >= 0) ::close(end);
            end = -1;
        }
    }

private:
    static constexpr std::size_t kMostHeadBytes = 64 * 1024;

    // A connection between requests: the bytes read of its next request, when its head must be
    // complete, and how many more requests it may carry.
    struct Waiting {
        int socket = -1;
        std::string bytes;
        std::chrono::steady_clock::time_point due;
        std::size_t left = 0;
    };

    // A connection's socket, read through a buffer that starts with what the waiting thread read,
    // with the deadline of the request being read.
    class Connection : public httplib::Stream {
    public:
        Connection(int socket, time_t readSeconds, time_t writeSeconds, std::string bytes)
            : socket_(socket), readSeconds_(readSeconds), writeSeconds_(writeSeconds), buffer_(std::move(bytes))
        {}
        void startRequest(double seconds)
        {
            due_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(seconds));
        }
        // What was read past the request (the start of the next one).
        std::string leftover() const { return buffer_.substr(start_); }
        bool is_readable() const override { return start_ < buffer_.size() || wait(POLLIN, readWait()); }
        bool is_writable() const override { return wait(POLLOUT, writeSeconds_ * 1000); }
        ssize_t read(char* ptr, size_t size) override
        {
            if (start_ == buffer_.size()) {
                if (!wait(POLLIN, readWait())) return -1;
                char chunk[4096];
                const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
                if (got <= 0) return got;
                buffer_.assign(chunk, static_cast<std::size_t>(got));
                start_ = 0;
            }
            const std::size_t taken = std::min(size, buffer_.size() - start_);
            std::memcpy(ptr, buffer_.data() + start_, taken);
            start_ += taken;
            return static_cast<ssize_t>(taken);
        }
        ssize_t write(const char* ptr, size_t size) override
        {
            if (!is_writable()) return -1;
            return ::send(socket_, ptr, size, MSG_NOSIGNAL);
        }
        void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
        void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
        socket_t socket() const override { return socket_; }

    private:
        int socket_;
        time_t readSeconds_, writeSeconds_;
        std::chrono::steady_clock::time_point due_ = std::chrono::steady_clock::time_point::max();
        std::string buffer_;
        std::size_t start_ = 0;

        // Milliseconds a read may wait: the read timeout, and no later than the request's deadline.
        int readWait() const
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due_ - std::chrono::steady_clock::now());
            return static_cast<int>(std::max<long long>(0, std::min<long long>(left.count(), readSeconds_ * 1000)));
        }
        bool wait(short event, int milliseconds) const
        {
            if (milliseconds <= 0) return false;
            pollfd one{socket_, event, 0};
            int ready = 0;
            do {
                ready = ::poll(&one, 1, milliseconds);
            } while (ready < 0 && errno == EINTR);
            return ready > 0 && (one.revents & (event | POLLHUP | POLLERR)) != 0;
        }
        void address(bool remote, std::string& ip, int& port) const
        {
            sockaddr_storage storage{};
            socklen_t length = sizeof storage;
            auto* any = reinterpret_cast<sockaddr*>(&storage);
            if ((remote ? ::getpeername(socket_, any, &length) : ::getsockname(socket_, any, &length)) != 0) return;
            char text[INET6_ADDRSTRLEN] = {};
            if (storage.ss_family == AF_INET) {
                const auto* in = reinterpret_cast<sockaddr_in*>(&storage);
                ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
                port = ntohs(in->sin_port);
            } else if (storage.ss_family == AF_INET6) {
                const auto* in = reinterpret_cast<sockaddr_in6*>(&storage);
                ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
                port = ntohs(in->sin6_port);
            }
            ip = text;
        }
    };

    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false, stopping_ = false;
    std::vector<Waiting> incoming_;  // for the waiting thread
    std::deque<Waiting> complete_;   // heads complete, for the workers
    std::thread waiter_;
    std::vector<std::thread> workers_;
    int wakePipe_[2] = {-1, -1};

    static void closeSocket(int socket)
    {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    void wake() const
    {
        if (wakePipe_[1] >= 0) {
            const char byte = 0;
            [[maybe_unused]] const auto written = ::write(wakePipe_[1], &byte, 1);
        }
    }
    std::chrono::steady_clock::time_point dueIn(double seconds) const
    {
        return std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }
    // Hands a connection to the waiting thread.
    void awaitHead(Waiting one)
    {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                closeSocket(one.socket);
                return;
            }
            incoming_.push_back(std::move(one));
        }
        wake();
    }

    // The library's worker gives each accepted connection to the waiting thread at once.
    bool process_and_close_socket(socket_t socket) override
    {
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        {
            std::lock_guard lock(mutex_);
            if (!started_) {
                started_ = true;
                if (::pipe(wakePipe_) == 0) {
                    for (int end : wakePipe_) ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
                }
                waiter_ = std::thread([this] { awaitHeads(); });
                for (std::size_t i = 0; i < workerCount; ++i) workers_.emplace_back([this] { serveRequests(); });
            }
        }
        // Until its first byte a connection holds no worker, only its place in the wait; its head
        // then has `headDeadline` from that byte.
        awaitHead({socket, {}, dueIn(firstByteWait), keep_alive_max_count_});
        return true;
    }

    // The waiting thread: reads what every waiting connection sends until its head is complete.
    void awaitHeads()
    {
        std::vector<Waiting> waiting;
        std::vector<pollfd> polled;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                for (auto& one : incoming_) waiting.push_back(std::move(one));
                incoming_.clear();
            }
            polled.assign(1, pollfd{wakePipe_[0], POLLIN, 0});
            auto soonest = dueIn(0.1);
            for (const auto& one : waiting) {
                polled.push_back(pollfd{one.socket, POLLIN, 0});
                soonest = std::min(soonest, one.due);
            }
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(soonest - std::chrono::steady_clock::now());
            ::poll(polled.data(), polled.size(), static_cast<int>(std::max<long long>(0, wait.count()) + 1));
            char drained[64];
            while (::read(wakePipe_[0], drained, sizeof drained) > 0) {}
            const auto now = std::chrono::steady_clock::now();
            std::vector<Waiting> still;
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                Waiting& one = waiting[i];
                bool ended = false;
                if ((polled[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    char chunk[4096];
                    const ssize_t got = ::recv(one.socket, chunk, sizeof chunk, MSG_DONTWAIT);
                    if (got > 0) {
                        const std::size_t from = one.bytes.size() < 3 ? 0 : one.bytes.size() - 3;
                        if (one.bytes.empty()) one.due = dueIn(headDeadline);
                        one.bytes.append(chunk, static_cast<std::size_t>(got));
                        if (one.bytes.find("\r\n\r\n", from) != std::string::npos) {
                            {
                                std::lock_guard lock(mutex_);
                                complete_.push_back(std::move(one));
                            }
                            ready_.notify_one();
                            continue;
                        }
                        ended = one.bytes.size() > kMostHeadBytes;
                    } else {
                        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
                    }
                }
                if (ended || now >= one.due) {
                    closeSocket(one.socket);
                    continue;
                }
                still.push_back(std::move(one));
            }
            waiting = std::move(still);
        }
        for (auto& one : waiting) closeSocket(one.socket);
    }

    // A worker: answers a request whose head is complete, then gives its connection back.
    void serveRequests()
    {
        for (;;) {
            Waiting one;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !complete_.empty(); });
                if (stopping_) return;
                one = std::move(complete_.front());
                complete_.pop_front();
            }
            Connection connection(one.socket, read_timeout_sec_, write_timeout_sec_, std::move(one.bytes));
            connection.startRequest(deadline);
            bool closed = false;
            const bool served = process_request(connection, one.left <= 1, closed, nullptr);
            if (served && !closed && one.left > 1 && svr_sock_ != INVALID_SOCKET) {
                awaitHead({one.socket, connection.leftover(), dueIn(static_cast<double>(keep_alive_timeout_sec_)),
                           one.left - 1});
            } else {
                closeSocket(one.socket);
            }
        }
    }
};

// The file under `folder` that a web path names: a folder's "index.html", with or without the
// closing "/" (so "/web/mall?isapp=1" finds "web/mall/index.html"). None for a path that leaves
// the folder or names nothing.
std::optional<std::filesystem::path> webFile(const std::filesystem::path& folder, const std::string& path)
{
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    auto file = std::filesystem::weakly_canonical(root / std::filesystem::path(path).relative_path(), error);
    if (error) return std::nullopt;
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end()) return std::nullopt;
    if (std::filesystem::is_directory(file)) file /= "index.html";
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    return file;
}

// A part of a multipart/form-data body: its name, content type and file name (none for a form
// field), and where its bytes lie in the body.
struct BodyPart {
    std::string name;
    std::string contentType;
    std::optional<std::string> filename;
    std::size_t offset = 0;
    std::size_t size = 0;
};

// A multipart/form-data body, read here rather than by the HTTP library so that the closing
// boundary is accepted with or without the line break after it (the client sends none).
// Returns none when the body does not have the shape of one.
std::optional<std::vector<BodyPart>> readMultipart(const std::string& contentType, const std::string& body)
{
    auto at = contentType.find("boundary=");
    if (at == std::string::npos) return std::nullopt;
    std::string boundary = contentType.substr(at + 9);
    boundary = boundary.substr(0, boundary.find(';'));
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
        boundary = boundary.substr(1, boundary.size() - 2);
    }
    if (boundary.empty()) return std::nullopt;
    const std::string delimiter = "--" + boundary;
    if (body.rfind(delimiter + "\r\n", 0) != 0) return std::nullopt;
    std::vector<BodyPart> parts;
    std::size_t position = delimiter.size() + 2;
    for (;;) {
        auto headEnd = body.find("\r\n\r\n", position);
        if (headEnd == std::string::npos) return std::nullopt;
        std::string head = body.substr(position, headEnd - position);
        auto next = body.find("\r\n" + delimiter, headEnd + 4);
        if (next == std::string::npos) return std::nullopt;
        auto value = [&](const std::string& key) -> std::string {
            auto k = head.find(key + "=\"");
            if (k == std::string::npos) return "";
            auto start = k + key.size() + 2;
            return head.substr(start, head.find('"', start) - start);
        };
        std::string type;
        if (auto t = head.find("Content-Type: "); t != std::string::npos) {
            type = head.substr(t + 14, head.find("\r\n", t) - (t + 14));
        }
        BodyPart part{value("name"), type, std::nullopt, headEnd + 4, next - (headEnd + 4)};
        if (head.find("filename=\"") != std::string::npos) part.filename = value("filename");
        parts.push_back(std::move(part));
        position = next + 2 + delimiter.size();
        // The closing boundary ends the body (with or without a line break); any other goes on
        // with a line break. Compared in place: the rest of the body is never copied.
        const std::size_t left = body.size() - position;
        if (body.compare(position, 2, "--") == 0 &&
            (left == 2 || (left == 4 && body.compare(position + 2, 2, "\r\n") == 0)))
            return parts;
        if (body.compare(position, 2, "\r\n") != 0) return std::nullopt;
        position += 2;
    }
}

void replaceAll(std::string& text, const std::string& marker, const std::string& value)
{
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

// A served page's "{{query}}" becomes the query it was asked with, and "{{param:NAME}}" the value
// of its parameter NAME (percent-decoded; empty when absent), both HTML-escaped: a page can show
// what an address carried, a member's page the member it was opened for.
std::string fillQuery(std::string text, const std::string& target)
{
    const auto mark = target.find('?');
    const std::string query = mark == std::string::npos ? std::string() : target.substr(mark + 1);
    replaceAll(text, "{{query}}", htmlEscaped(query));
    static const std::string prefix = "{{param:";
    if (text.find(prefix) == std::string::npos) return text;
    const auto parameters = parseQuery(query, true);
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
        const auto end = text.find("}}", at + prefix.size());
        if (end == std::string::npos) break;
        const std::string name = text.substr(at + prefix.size(), end - at - prefix.size());
        const auto given =
            std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == name; });
        const std::string shown = htmlEscaped(given == parameters.end() ? std::string() : given->second);
        text.replace(at, end + 2 - at, shown);
        at += shown.size();
    }
    return text;
}

// The media type of a served file by its extension, and whether it is text (which gets the
// stand-in's address filled in).
std::pair<std::string, bool> contentTypeOf(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, std::pair<std::string, bool>> types = {
        {".png", {"image/png", false}},
        {".jpg", {"image/jpeg", false}},
        {".jpeg", {"image/jpeg", false}},
        {".gif", {"image/gif", false}},
        {".webp", {"image/webp", false}},
        {".wav", {"audio/wav", false}},
        {".mp3", {"audio/mpeg", false}},
        {".m4a", {"audio/mp4", false}},
        {".mp4", {"video/mp4", false}},
        {".mov", {"video/quicktime", false}},
        {".ts", {"video/mp2t", false}},
        {".m3u8", {"application/vnd.apple.mpegurl", false}},
        {".avi", {"video/x-msvideo", false}},
        {".epub", {"application/epub+zip", false}},
        {".html", {"text/html; charset=utf-8", true}},
        {".htm", {"text/html; charset=utf-8", true}},
        {".css", {"text/css; charset=utf-8", true}},
        {".js", {"application/javascript; charset=utf-8", true}},
        {".json", {kJsonType, true}},
        {".txt", {"text/plain; charset=utf-8", true}},
        {".xml", {"application/xml; charset=utf-8", true}},
    };
    auto it = types.find(extension);
    return it == types.end() ? std::pair<std::string, bool>{"application/octet-stream", false} : it->second;
}

// The regular file `relative` names inside `root`; none when it does not exist or would lead out
// of the folder (through "..", an absolute path or a link).
std::optional<std::filesystem::path> fileInside(const std::filesystem::path& root, const std::string& relative)
{
    namespace fs = std::filesystem;
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    std::error_code error;
    fs::path base = fs::canonical(root, error);
    if (error) return std::nullopt;
    fs::path full = fs::canonical(root / rel, error);
    if (error || !fs::is_regular_file(full, error)) return std::nullopt;
    auto [end, unused] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (end != base.end()) return std::nullopt;
    return full;
}

// The ids of the rows the fixtures' lists show, by the kind of object a write names.
std::map<std::string, std::set<std::string>> fixtureObjects(const std::filesystem::path& data)
{
    struct Listed {
        const char* kind;
        const char* api;
        const char* method;
        const char* field;
    };
    static const Listed kLists[] = {
        {"comment", "news", "get.discuss.list", "commentid"},
        {"comment", "news", "get.institutions.comment", "commentid"},
        {"comment", "news", "get.media.comment", "commentid"},
        {"comment", "news", "get.member.commentlist", "commentid"},
        {"showcomment", "news", "get.interact.commentlist", "commentid"},
        {"showcomment", "news", "get.interact.commentlistv1", "commentid"},
        {"showcomment", "news", "get.member.commentlist", "commentid"},
        {"post", "news", "get.interact.list", "sourceid"},
        {"post", "news", "get.activestates.list", "sourceid"},
        {"speak", "news", "get.live.speak", "speakid"},
        {"address", "news", "get.useraddress.list", "uaid"},
        {"address", "mall", "get.onlineshop.myaddresslist", "addressid"},
        {"family", "news", "get.homerelation.list", "homeid"},
        {"collection", "news", "get.member.collection", "connectid"},
        {"coupon", "mall", "get.onlineshop.coupon", "couponid"},
    };
    std::map<std::string, std::set<std::string>> ids;
    for (const auto& list : kLists) ids[list.kind].merge(fixtureRowIds(data / list.api, list.method, list.field));
    return ids;
}

}  // namespace

std::string requestKeyFromEnvironment()
{
    const char* value = std::getenv("NEARWELL_REQUEST_KEY");
    return value && *value ? value : api::kConfiguredRequestKey;
}

std::string forumSettingFromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value && *value) return value;
    return std::string(variable).ends_with("SECRET") ? api::kConfiguredForumApiSecret : api::kConfiguredForumApiKey;
}

// defaultDataFolder() and defaultMediaFolder() are in the source the build writes (see
// CMakeLists.txt).

struct StandinServer::Impl {
    Options options;
    BoundedServer http;
    PushServer pushServer;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    std::uint16_t port = 0;
    mutable std::mutex mutex;
    std::deque<Json> calls;
    // Keeps a call in the log: its values cut, the oldest going past kLoggedCalls.
    void logCall(const Json& call);
    std::deque<Json> requests;
    std::map<std::pair<std::string, std::string>, Json> scripted;
    // One-off answers by call name, oldest first; an empty api answers the call on either API.
    struct OneOff {
        std::string api;
        std::string method;
        std::string body;
    };
    std::deque<OneOff> oneOffs;
    // What the members did: kept in memory, or in options.stateFile.
    std::unique_ptr<StandinState> state;
    // The vote, survey and sign-up pages, kept with the state (used under `mutex`).
    std::unique_ptr<ActivityPages> activities;

    // "http://127.0.0.1:PORT": what "{{base}}" becomes.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::optional<std::string> takeOneOff(const std::string& api, const std::string& method);
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::optional<std::filesystem::path> mediaFile(const std::string& name) const;
    std::string livePlaylist() const;
    void answerCall(const std::string& api, const httplib::Request& req, httplib::Response& res);
    // The gate's judgement of a write by the state (under the lock): its member one the state or
    // the fixtures gave, its objects the state holds for that member.
    std::optional<Refusal> judgeActing(const CallRule& rule, const Json& given);
    void routes();
    void answerForumSignOn(const httplib::Request& req, httplib::Response& res);
    void answerWeather(const httplib::Request& req, httplib::Response& res);
};

void StandinServer::Impl::answerCall(const std::string& api, const httplib::Request& req, httplib::Response& res)
{
    // Fields from the query and from a form body, in that order; the first of a name counts.
    std::vector<std::pair<std::string, std::string>> fields;
    if (auto q = req.target.find('?'); q != std::string::npos) fields = parseQuery(req.target.substr(q + 1), true);
    std::string contentType = req.has_header(kOriginalType) ? req.get_header_value(kOriginalType)
                                                              : req.get_header_value("Content-Type");
    if (contentType.find("application/x-www-form-urlencoded") == 0) {
        for (auto& field : parseQuery(req.body, true)) fields.push_back(std::move(field));
    }
    Json files = Json::array();
    std::vector<StandinState::Upload> uploads;
    if (contentType.find("multipart/form-data") == 0) {
        auto parts = readMultipart(contentType, req.body);
        if (!parts) {
            res.status = 400;
            res.set_content(Json{{"error", "the multipart body cannot be read"}}.dump(), kJsonType);
            return;
        }
        for (const auto& part : *parts) {
            // Form fields of a multipart body count as fields; file parts are recorded.
            if (!part.filename) {
                fields.emplace_back(part.name, req.body.substr(part.offset, part.size));
                continue;
            }
            // A file larger than any picture kept is not taken (a picture call then refuses it).
            if (part.size <= StandinState::kMaxPictureBytes)
                uploads.push_back({part.contentType, req.body.substr(part.offset, part.size)});
            files.push_back(Json{{"name", part.name},
                                 {"contentType", part.contentType},
                                 {"size", part.size},
                                 {"filename", *part.filename}});
        }
    }
    std::optional<std::string> method, params, sign;
    Json plain = Json::object();
    for (const auto& [name, value] : fields) {
        if (name == "Method") {
            if (!method) method = value;
        } else if (name == "Params") {
            if (!params) params = value;
        } else if (name == "Sign") {
            if (!sign) sign = value;
        } else if (!plain.contains(name)) {
            plain[name] = value;
        }
    }
    Json call = {{"api", api},         {"httpMethod", req.method}, {"Method", method.value_or("")},
                 {"plain", plain},     {"files", files},          {"contentType", contentType},
                 {"accepted", false}};

    auto reject = [&](int status, const std::string& error) {
        call["error"] = error;
        // What a refused call sent unsigned is not kept.
        call.erase("plain");
        {
            std::lock_guard lock(mutex);
            logCall(call);
        }
        res.status = status;
        res.set_content(Json{{"error", error}}.dump(), kJsonType);
    };

    if (!method || method->empty()) return reject(400, "no Method");
    if (!sign || !signMatches(options.requestKey, *method, params, *sign)) return reject(403, "Sign does not match");
    Json parameters = Json::object();
    if (params && !params->empty()) {
        auto decrypted = decryptParams(options.requestKey, *params);
        if (!decrypted) return reject(400, "Params cannot be read");
        parameters = *decrypted;
    }
    call["params"] = parameters;
    call["accepted"] = true;

    // What the call's answer may depend on: its parameters, then its plain fields.
    Json given = parameters;
    for (const auto& [name, value] : plain.items()) {
        if (!given.contains(name)) given[name] = value;
    }
    // The gate, from the table: a call it does not know, text too long or too deep, a list longer
    // than the app sends or a write naming no member is refused before it waits for the lock, and
    // its page fields are clamped before anything reads them.
    const CallRule* rule = callRule(api, *method);
    std::optional<std::string> body;
    const auto refuse = [&](const Refusal& refusal) {
        call["answeredBy"] = "gate";
        call["refused"] = refusal.reason;
        logCall(call);
        body = refusal.reply;
    };
    if (auto refusal = judgeCall(rule, given)) {
        std::lock_guard lock(mutex);
        refuse(*refusal);
    }
    // One step under one lock: the state's checks, the answer and what the state writes for it, so
    // that parallel calls are judged one after the other (two cannot both spend the same gold).
    if (!body) {
        std::lock_guard lock(mutex);
        body = takeOneOff(api, *method);
        if (!body) {
            if (auto it = scripted.find({api, *method}); it != scripted.end()) body = it->second.dump();
        }
        if (body) call["answeredBy"] = "control";
        // A write acts for a member the state or the fixtures gave, on objects that member owns.
        if (!body) {
            if (auto refusal = rule ? judgeActing(*rule, given) : unknownCall(*method)) {
                refuse(*refusal);
                res.status = 200;
                res.set_content(*body, kJsonType);
                return;
            }
        }
        if (!body) {
            body = state->answer(api, *method, given);
            if (body) call["answeredBy"] = "state";
        }
        if (!body) {
            body = searchAnswer(options.dataFolder / api, *method, given);
            if (body) call["answeredBy"] = "search";
        }
        if (!body) {
            if (auto fixture = pickFixture(options.dataFolder / api, *method, given)) {
                body = fixture->body;
                call["answeredBy"] = fixture->file.empty()
                                         ? std::string("end of list")
                                         : fixture->file.lexically_relative(options.dataFolder).string();
            }
        }
        if (!body) body = Json{{"data", Json::array()}, {"error", "no answer is kept for " + *method}}.dump();
        logCall(call);
        body = state->settle(api, *method, given, std::move(*body), call.value("answeredBy", "") == "control", uploads);
        if (api == "news" && call.value("answeredBy", "") != "control")
            body = activities->settle(*method, given, std::move(*body));
    }
    res.status = 200;
    // Times around now: the stand-in's own clock, as a server's.
    res.set_content(fillTimes(fillBase(*body, base()), StandinClock::now(), StandinClock::timeZone()), kJsonType);
}

std::optional<Refusal> StandinServer::Impl::judgeActing(const CallRule& rule, const Json& given)
{
    if (rule.access != Access::kWrite || rule.acting == Acting::kPhone) return std::nullopt;
    const std::string member = callMember(given);
    if ((rule.acting == Acting::kMember || !member.empty()) && !state->knownMember(member))
        return Refusal{"names no member", stateReply(0, "用户不存在").dump()};
    for (const auto& object : rule.objects) {
        const auto holding = state->holds(object.kind, member, objectId(object, given));
        if (holding == StandinState::Holding::kOwn) continue;
        // The paper's words for none, and for another member's where it has its own.
        static const std::map<std::string, std::string> kUnknown = {{"order", "订单不存在"},
                                                                    {"olderorder", "订单不存在"},
                                                                    {"address", "地址不存在"},
                                                                    {"family", "家庭账户不存在"}};
        static const std::map<std::string, std::string> kOthers = {{"comment", "只能删除自己的评论"},
                                                                   {"showcomment", "只能删除自己的评论"},
                                                                   {"post", "只能删除自己的评论"},
                                                                   {"speak", "只能删除自己的发言"}};
        const bool others = holding == StandinState::Holding::kOthers;
        const auto& words = others && kOthers.count(object.kind) ? kOthers : kUnknown;
        const auto message = words.find(object.kind);
        return Refusal{std::string(others ? "another member's " : "no such ") + object.kind,
                       stateReply(0, message == words.end() ? "不存在" : message->second).dump()};
    }
    return std::nullopt;
}

void StandinServer::Impl::logCall(const Json& call)
{
    std::size_t budget = kLoggedCallBytes;
    Json kept = cutForLog(call, budget);
    for (const char* part : {"params", "plain"}) {
        if (!kept.contains(part) || !kept[part].is_object()) continue;
        for (auto& [name, value] : kept[part].items()) {
            if (passwordField(name)) value = "***";
        }
    }
    calls.push_back(std::move(kept));
    if (calls.size() > kLoggedCalls) calls.pop_front();
}

std::optional<std::string> StandinServer::Impl::takeOneOff(const std::string& api, const std::string& method)
{
    for (auto it = oneOffs.begin(); it != oneOffs.end(); ++it) {
        if (it->method == method && (it->api.empty() || it->api == api)) {
            std::string body = std::move(it->body);
            oneOffs.erase(it);
            return body;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> StandinServer::Impl::mediaFile(const std::string& name) const
{
    if (auto own = fileInside(options.dataFolder / "media", name)) return own;
    return fileInside(options.mediaFolder, name);
}

// The live stream: a playlist that moves on by one segment every two seconds of the stand-in's
// real time and never ends, over the segments of the generated stream taken round and round.
std::string StandinServer::Impl::livePlaylist() const
{
    constexpr int kSegments = 4;     // segment-0.ts .. segment-3.ts
    constexpr int kListed = 3;
    constexpr double kSegmentSeconds = 2.0;
    const double running = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto first = static_cast<long>(running / kSegmentSeconds);
    std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:" +
                       std::to_string(first) + "\n";
    for (long n = first; n < first + kListed; ++n) {
        if (n > first && n % kSegments == 0) text += "#EXT-X-DISCONTINUITY\n";
        text += "#EXTINF:2.000000,\n" + base() + "/media/live/segment-" + std::to_string(n % kSegments) + ".ts\n";
    }
    return text;
}

// The forum's single sign-on: a signed "set.user.login" whose Params carry the forum key and
// secret, the member's name and the page to land on. A good one gets that page (a file of the
// stand-in's static folder); a wrong Sign, Params, key or secret, or a page elsewhere, gets an
// error page. The call is recorded without the secret.
void StandinServer::Impl::answerForumSignOn(const httplib::Request& req, httplib::Response& res)
{
    const std::string method = req.get_param_value("Method");
    const std::string params = req.get_param_value("Params");
    const std::string sign = req.get_param_value("Sign");
    Json call = {{"api", "forum"}, {"httpMethod", req.method}, {"Method", method}, {"accepted", false}};
    auto finish = [&](int status, const std::string& page, const std::string& error) {
        if (!error.empty()) call["error"] = error;
        {
            std::lock_guard lock(mutex);
            logCall(call);
        }
        res.status = status;
        res.set_content(page, "text/html; charset=utf-8");
    };
    auto refuse = [&](const std::string& error) {
        finish(403,
               "<html><head><meta charset=\"utf-8\"><title>登录失败</title></head><body><h2>登录失败</h2><p>" + error +
                   "</p></body></html>",
               error);
    };
    if (method != "set.user.login" || !signMatches(options.requestKey, method, params, sign))
        return refuse("Sign does not match");
    const auto fields = decryptParams(options.requestKey, params);
    if (!fields) return refuse("Params cannot be read");
    Json recorded = *fields;
    recorded.erase("api_secret");
    call["params"] = recorded;
    if (fields->value("api_key", "") != options.forumApiKey ||
        fields->value("api_secret", "") != options.forumApiSecret)
        return refuse("api_key or api_secret is wrong");
    const std::string backUrl = fields->value("back_url", "");
    const std::string pages = base() + "/static/";
    if (!backUrl.starts_with(pages)) return refuse("back_url is not a forum page");
    const auto file = fileInside(options.dataFolder / "static", backUrl.substr(pages.size()));
    const auto bytes = file ? readFileText(*file) : std::nullopt;
    if (!bytes) return refuse("no such page");
    call["accepted"] = true;
    finish(200, fillBase(*bytes, base()), "");
}

// The public weather query service's path: "q" selects the forecast of the place named between
// `text="` and the next `"`; the answer is {"query": {"count", "lang", "results"}} with the
// place's forecast (see weather.hpp), or null results (count 0) for a place it does not know. A
// query that is no forecast select gets an error reply (400).
void StandinServer::Impl::answerWeather(const httplib::Request& req, httplib::Response& res)
{
    // The query's "q" holds a bare "=" ("u=%22c%22"), so it is read from the address as it came:
    // from "q=" to the next "&", percent-decoded.
    std::string query, format;
    const auto mark = req.target.find('?');
    for (const std::string& field : nw::componentsSeparatedByString(
             mark == std::string::npos ? std::string() : req.target.substr(mark + 1), "&")) {
        if (field.starts_with("q=")) query = nw::stringByRemovingPercentEncoding(field.substr(2)).value_or("");
        if (field.starts_with("format=")) format = field.substr(7);
    }
    const std::string head = "text=\"";
    const auto start = query.find(head);
    const auto end = start == std::string::npos ? std::string::npos : query.find('"', start + head.size());
    if (query.find("from weather.forecast") == std::string::npos || end == std::string::npos || format != "json") {
        res.status = 400;
        res.set_content(Json{{"error", {{"lang", "en-US"}, {"description", "Query syntax error(s)"}}}}.dump(), kJsonType);
        return;
    }
    const std::string place = query.substr(start + head.size(), end - start - head.size());
    const Json results =
        forecastResults(options.dataFolder / "weather", place, StandinClock::now(), StandinClock::timeZone());
    const bool found = results.is_object();
    res.set_content(Json{{"query", {{"count", found ? 1 : 0}, {"lang", "zh-CN"}, {"results", results}}}}.dump(),
                    kJsonType);
}

void StandinServer::Impl::routes()
{
    http.Get("/v1/public/yql", [this](const httplib::Request& req, httplib::Response& res) { answerWeather(req, res); });
    http.Get("/services/resetUserServer.aspx",
             [this](const httplib::Request& req, httplib::Response& res) { answerForumSignOn(req, res); });
    auto news = [this](const httplib::Request& req, httplib::Response& res) { answerCall("news", req, res); };
    auto mall = [this](const httplib::Request& req, httplib::Response& res) { answerCall("mall", req, res); };
    http.Get("/", news);
    http.Post("/", news);
    http.Get("/mall", mall);
    http.Post("/mall", mall);
    // Files: pages and pictures for web views (static), the pictures the replies name (pictures),
    // and the sound and video clips for the players (media).
    http.Get("/media/live.m3u8", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(livePlaylist(), "application/vnd.apple.mpegurl");
    });
    // The activity pages (made for the member, taking what the member sends), before the files.
    auto activityPage = [this](const std::string& name, const httplib::Request& req, httplib::Response& res) {
        const auto mark = req.target.find('?');
        std::lock_guard lock(mutex);
        auto page = activities->page(name, mark == std::string::npos ? "" : req.target.substr(mark + 1),
                                     req.method == "POST" ? std::optional<std::string>(req.body) : std::nullopt);
        if (page) res.set_content(fillBase(*page, base()), "text/html; charset=utf-8");
        return page.has_value();
    };
    http.Post(R"(/static/(.+))", [activityPage](const httplib::Request& req, httplib::Response& res) {
        if (!activityPage(req.matches[1].str(), req, res)) res.status = 405;
    });
    http.Get(R"(/(static|pictures|media)/(.+))", [this, activityPage](const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1].str() == "static" && activityPage(req.matches[2].str(), req, res)) return;
        auto file = req.matches[1].str() == "media" ? mediaFile(req.matches[2].str())
                                                    : fileInside(options.dataFolder / req.matches[1].str(), req.matches[2].str());
        auto bytes = file ? readFileText(*file) : std::nullopt;
        if (!bytes) {
            res.status = 404;
            res.set_content(Json{{"error", "no such file"}}.dump(), kJsonType);
            return;
        }
        auto [type, text] = contentTypeOf(*file);
        res.set_content(text ? fillQuery(fillBase(*bytes, base()), req.target) : *bytes, type);
    });
    // The pictures members uploaded, as the state keeps them.
    http.Get(R"(/uploads/([A-Za-z0-9.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<StandinState::Upload> picture;
        {
            std::lock_guard lock(mutex);
            picture = state->uploadedPicture(req.matches[1].str());
        }
        if (!picture) {
            res.status = 404;
            res.set_content(Json{{"error", "no such file"}}.dump(), kJsonType);
            return;
        }
        res.set_content(picture->bytes, picture->contentType);
    });
    // The paper's web pages (the mall's pages, the mobile site, the e-paper site), each under a
    // root of its own: "/web/mall", "/web/m", "/web/epaper".
    http.Get(R"(/web(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
        auto file = webFile(options.dataFolder / "web", req.path.substr(4));
        auto bytes = file ? readFileText(*file) : std::nullopt;
        if (!bytes) {
            res.status = 404;
            return;
        }
        auto [type, text] = contentTypeOf(*file);
        res.set_content(text ? fillQuery(fillBase(*bytes, base()), req.target) : *bytes, type);
    });
    // Multipart and form bodies are read by answerCall and the activity pages, not by the library:
    // the header is set aside before the library looks at the body.
    // Each request as it came, once answered and before the answer goes out (the body is read by
    // then, and a client that has its answer finds its request kept).
    http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        if (req.path.starts_with("/_standin")) return;
        const std::string type = req.has_header(kOriginalType) ? req.get_header_value(kOriginalType)
                                                                 : req.get_header_value("Content-Type");
        Json request{{"method", req.method}, {"target", req.target}, {"contentType", type}};
        if (type.find("multipart/form-data") == 0 || req.body.size() > kLoggedBodyBytes) {
            request["bodySize"] = req.body.size();
        } else {
            request["body"] = req.body;
        }
        std::lock_guard lock(mutex);
        requests.push_back(std::move(request));
        if (requests.size() > kLoggedRequests) requests.pop_front();
    });
    // Form bodies too are read here, not by the library (which refuses those over 8 KB).
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        const std::string type = req.get_header_value("Content-Type");
        if (type.find("multipart/form-data") == 0 || type.find("application/x-www-form-urlencoded") == 0) {
            auto& request = const_cast<httplib::Request&>(req);  // the library's own, non-const object
            request.headers.erase("Content-Type");
            request.headers.emplace("Content-Type", "application/octet-stream");
            request.headers.emplace(kOriginalType, type);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The calls are copied under the lock (they are small: see logCall) and written out after it.
    http.Get("/_standin/calls", [this](const httplib::Request&, httplib::Response& res) {
        Json logged = Json::array();
        {
            std::lock_guard lock(mutex);
            for (const auto& call : calls) logged.push_back(call);
        }
        res.set_content(logged.dump(), kJsonType);
    });
    // The latest SMS code of a phone, while it answers its request.
    http.Get("/_standin/sms", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<std::string> code;
        {
            std::lock_guard lock(mutex);
            code = state->latestSmsCode(req.get_param_value("mobile"));
        }
        if (!code) {
            res.status = 404;
            res.set_content(Json{{"error", "no code was sent to that phone, or it was used or ran out"}}.dump(),
                            kJsonType);
            return;
        }
        res.set_content(Json{{"code", *code}}.dump(), kJsonType);
    });
    // Every table of the state, for tests that compare it before and after a call.
    http.Get("/_standin/state", [this](const httplib::Request&, httplib::Response& res) {
        std::string dumped;
        {
            std::lock_guard lock(mutex);
            dumped = state->dump();
        }
        res.set_content(dumped, kJsonType);
    });
    http.Delete("/_standin/calls", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        calls.clear();
        res.set_content("{}", kJsonType);
    });
    http.Post("/_standin/script", [this](const httplib::Request& req, httplib::Response& res) {
        Json reply = Json::parse(req.body, nullptr, false);
        std::string api = req.get_param_value("api");
        std::string name = req.get_param_value("Method");
        if (reply.is_discarded() || (api != "news" && api != "mall") || name.empty()) {
            res.status = 400;
            res.set_content(Json{{"error", "needs api=news|mall, Method and a JSON body"}}.dump(), kJsonType);
            return;
        }
        std::lock_guard lock(mutex);
        scripted[{api, name}] = reply;
        res.set_content("{}", kJsonType);
    });
    http.Post("/_standin/answer", [this](const httplib::Request& req, httplib::Response& res) {
        Json reply = Json::parse(req.body, nullptr, false);
        std::string api = req.get_param_value("api");
        std::string name = req.get_param_value("Method");
        if (reply.is_discarded() || (!api.empty() && api != "news" && api != "mall") || !isPlainCallName(name)) {
            res.status = 400;
            res.set_content(Json{{"error", "needs Method, an optional api=news|mall and a JSON body"}}.dump(), kJsonType);
            return;
        }
        std::lock_guard lock(mutex);
        oneOffs.push_back({api, name, req.body});
        res.set_content("{}", kJsonType);
    });
    http.Post("/_standin/push", [this](const httplib::Request& req, httplib::Response& res) {
        std::size_t count = pushServer.broadcast(req.body);
        res.set_content(Json{{"clients", count}}.dump(), kJsonType);
    });
    http.Post("/_standin/push/drop", [this](const httplib::Request&, httplib::Response& res) {
        std::size_t count = pushServer.dropClients();
        res.set_content(Json{{"clients", count}}.dump(), kJsonType);
    });
    http.Post("/_standin/push/clients", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(Json{{"clients", pushServer.clientCount()}}.dump(), kJsonType);
    });
}

StandinServer::StandinServer(Options options) : impl_(std::make_unique<Impl>())
{
    impl_->options = std::move(options);
}

StandinServer::~StandinServer() { stop(); }

bool StandinServer::start()
{
    StandinClock::set(impl_->options.clockStart, impl_->options.timeZone);
    if (!impl_->state) {
        const auto dataFolder = impl_->options.dataFolder;
        auto state = std::make_unique<StandinState>(
            impl_->options.stateFile, [dataFolder](const std::string& api, const std::string& method, const Json& given) {
                auto fixture = pickFixture(dataFolder / api, method, given);
                return fixture ? std::optional<std::string>(fixture->body) : std::nullopt;
            });
        if (!state->open()) return false;
        // The members calls may name: the state's and the fixtures' (asked under the server's lock).
        state->setFixtureMembers(fixtureMemberIds(impl_->options.dataFolder / "news"));
        state->setFixtureObjects(fixtureObjects(impl_->options.dataFolder));
        state->setFixtureLogins(fixtureLogins(impl_->options.dataFolder / "news"));
        if (impl_->options.smsCode) state->fixSmsCode(*impl_->options.smsCode);
        impl_->state = std::move(state);
        impl_->activities = std::make_unique<ActivityPages>(
            impl_->options.dataFolder, impl_->options.stateFile, impl_->options.requestKey,
            [this](const std::string& id) { return impl_->state->knownMember(id); });
        if (!impl_->activities->open()) return false;
        // What the pages take shows in the member's own lists, and votes and surveys earn gold.
        impl_->activities->onTaken(
            [this](const std::string& member, const Json& activity) { impl_->state->activityTaken(member, activity); });
    }
    impl_->routes();
    // A body past the limit is refused unread, with a JSON answer (a picture's as its call's).
    impl_->http.set_payload_max_length(kMaxBodyBytes);
    impl_->http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
            if (res.status != 413) return httplib::Server::HandlerResponse::Unhandled;
            const bool picture =
                req.has_header(kOriginalType) && req.get_header_value(kOriginalType).find("multipart/form-data") == 0;
            Json refusal = {
                {"data", Json::array({Json{{"state", -1}, {"msg", picture ? "上传图片失败" : "提交的内容过长"}}})},
                {"total", 1},
                {"verification", 1},
                {"error", "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes"}};
            res.set_content(refusal.dump(), kJsonType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // A client's idle kept-alive connection holds a worker until this runs out, and stopping the
    // server waits for every worker: keep it short.
    impl_->http.set_keep_alive_timeout(1);
    impl_->http.deadline = impl_->options.requestDeadline;
    impl_->http.workerCount = workers();
    impl_->http.new_task_queue = [] { return new httplib::ThreadPool(workers()); };
    // Headers and body go out as separate writes: without this, each answer on a kept-alive
    // connection waits for the client's delayed acknowledgement (some 40 ms).
    impl_->http.set_tcp_nodelay(true);
    if (impl_->options.port == 0) {
        int chosen = impl_->http.bind_to_any_port("127.0.0.1");
        if (chosen <= 0) return false;
        impl_->port = static_cast<std::uint16_t>(chosen);
    } else {
        if (!impl_->http.bind_to_port("127.0.0.1", impl_->options.port)) return false;
        impl_->port = impl_->options.port;
    }
    if (!impl_->pushServer.start(impl_->options.pushPort)) {
        impl_->http.stop();
        return false;
    }
    impl_->listenEnded = false;
    impl_->thread = std::thread([this] {
        impl_->http.listen_after_bind();
        impl_->listenEnded = true;
    });
    // The listener only counts as running once its thread has entered the accept loop, and a stop
    // before then is not seen: the loop would then run on and the join in stop() never return.
    while (!impl_->http.is_running() && !impl_->listenEnded) std::this_thread::yield();
    return true;
}

void StandinServer::stop()
{
    if (impl_->thread.joinable()) {
        impl_->http.stop();
        impl_->thread.join();
    }
    impl_->http.stopServing();
    impl_->pushServer.stop();
}

std::uint16_t StandinServer::port() const { return impl_->port; }

std::uint16_t StandinServer::pushPort() const { return impl_->pushServer.port(); }

std::string StandinServer::address() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }

std::vector<Json> StandinServer::calls() const
{
    std::lock_guard lock(impl_->mutex);
    return {impl_->calls.begin(), impl_->calls.end()};
}

void StandinServer::clearCalls()
{
    std::lock_guard lock(impl_->mutex);
    impl_->calls.clear();
}

std::vector<Json> StandinServer::requests() const
{
    std::lock_guard lock(impl_->mutex);
    return {impl_->requests.begin(), impl_->requests.end()};
}

void StandinServer::clearRequests()
{
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

void StandinServer::script(const std::string& api, const std::string& callName, Json reply)
{
    std::lock_guard lock(impl_->mutex);
    impl_->scripted[{api, callName}] = std::move(reply);
}

void StandinServer::answerOnce(const std::string& api, const std::string& callName, Json reply)
{
    std::lock_guard lock(impl_->mutex);
    impl_->oneOffs.push_back({api, callName, reply.dump()});
}

std::size_t StandinServer::push(const std::string& bytes) { return impl_->pushServer.broadcast(bytes); }

std::size_t StandinServer::dropPushClients() { return impl_->pushServer.dropClients(); }

std::string StandinServer::base() const { return impl_->base(); }

std::vector<std::string> StandinServer::pushReceived() const { return impl_->pushServer.received(); }

}  // namespace nw::standin
