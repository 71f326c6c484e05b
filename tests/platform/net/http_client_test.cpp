// The libcurl transport against an HTTP server on loopback started by each test.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/net/cookies.hpp"
#include "platform/net/http.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Each test gets its own httplib server on a loopback port, and the code under test reaches it
// over real sockets. Handlers run on the server's threads while the test body runs on the main
// one, so the strings a handler stores and the `letGo` flag are written under `mutex`.
class HttpClientTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the curl transport is then set over whatever it
        // prepared. From there sendSynchronousRequest and startRequest go through libcurl for the
        // rest of the test.
        PlatformTest::SetUp();
        setHttpTransport(makeCurlTransport());
        // Stores what arrived, then echoes it. The inner braces end the lock before the reply is
        // built, so the mutex is held just for the three copies.
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                lastBody = req.body;
                lastContentType = req.get_header_value("Content-Type");
                lastContentLength = req.get_header_value("Content-Length");
            }
            // 201 and the odd type "text/plan" are values a client would not produce by default,
            // so finding them in the result proves they were read from the reply.
            res.status = 201;
            res.set_header("X-Seen", req.method);
            res.set_content("got " + req.body, "text/plan; charset=utf-8");
        });
        server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
            // No Domain attribute, so the cookie belongs to exactly the host that answered,
            // 127.0.0.1.
            res.set_header("Set-Cookie", "sid=abc; Path=/");
            res.set_content("{}", "application/json");
        });
        server.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "evil=1; Domain=other.test");
            res.set_content("{}", "application/json");
        });
        server.Get("/whoami", [](const httplib::Request& req, httplib::Response& res) {
            // Sends the request's Cookie header back as the body, which lets a test see what the
            // client sent. Without that header httplib yields an empty string, so the body is
            // empty too.
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"none\"}", "application/json");
        });
        // Answers only when the test lets it go (or after 5 s, so the server never hangs).
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // wait_for gives the mutex up while it sleeps, which is what lets TearDown take it and
            // set `letGo`. The predicate covers spurious wake-ups and the case where the flag was
            // set before the wait began.
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(5), [this] { return letGo; });
            res.set_content("late", "text/plain");
        });
        // Small on the wire, large once decoded: zeros compressed (Content-Encoding: deflate).
        server.Get("/inflates", [](const httplib::Request& req, httplib::Response& res) {
            // The `bytes` parameter is the decoded size. A missing or non-numeric value makes
            // std::stoul throw, so callers must pass a number.
            const std::size_t size = std::stoul(req.get_param_value("bytes"));
            const std::string zeros(size, '0');
            // compressBound gives the worst-case size for the buffer. compress2 then overwrites
            // packedSize with the real length, and the resize below cuts the string to it;
            // otherwise the body would end in unused NUL bytes. The zlib format it writes is what
            // HTTP calls "deflate".
            uLongf packedSize = compressBound(static_cast<uLong>(size));
            std::string packed(packedSize, '\0');
            compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(zeros.data()),
                      static_cast<uLong>(size), 9);
            packed.resize(packedSize);
            res.set_header("Content-Encoding", "deflate");
            res.set_content(packed, "application/json");
        });
        server.Get("/long", [](const httplib::Request& req, httplib::Response& res) {
            // Sent unencoded, so Content-Length already states the full size and a client can
            // refuse the reply before reading the body.
            res.set_content(std::string(std::stoul(req.get_param_value("bytes")), ' '), "application/json");
        });
        // One request per connection, so stopping the server never waits for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        // Binding happens on the main thread, before the server thread exists, so `port` is known
        // and url() works as soon as SetUp returns. The kernel picks a free port, which keeps
        // parallel runs from clashing.
        port = server.bind_to_any_port("127.0.0.1");
        // A failed bind leaves SetUp here with no thread started. TearDown still runs in that
        // case, hence its joinable() checks.
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
    }

    // The order matters: a handler parked in /slow is released first, because the listening thread
    // ends only after its handlers have. Then the server is stopped and both threads are joined,
    // since destroying a std::thread that is still joinable ends the process.
    void TearDown() override
    {
        {
            std::lock_guard lock(mutex);
            letGo = true;
        }
        released.notify_all();
        server.stop();
        if (thread.joinable()) thread.join();
        if (rawThread.joinable()) rawThread.join();
        PlatformTest::TearDown();
    }

    // Accepts one connection on loopback, keeps the request exactly as it came (head and body, by
    // its Content-Length) and answers 200 "{}". Returns the port; join `rawThread` afterwards.
    int startRawServer(std::string& captured)
    {
        // The zeroed sin_port asks the kernel for a free port, and getsockname reads back the one
        // chosen. The socket is already listening before the thread starts, so a client may
        // connect at once and wait in the backlog until accept runs.
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        // The descriptor is copied into the thread, while `captured` is held by reference: the
        // caller's string must outlive the thread and may be read only after the join. When accept
        // fails the string stays as it was.
        rawThread = std::thread([listener, &captured] {
            int peer = ::accept(listener, nullptr, nullptr);
            ::close(listener);
            if (peer < 0) return;
            // A receive that waits five seconds fails, which ends the loop below with whatever has
            // come in, so a request that stops short cannot block the join for good.
            timeval limit{5, 0};
            ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            std::string data;
            char buffer[65536];
            // Reads until the head is complete and the announced body has followed. TCP may split
            // the request anywhere, so both conditions are tested again on the whole of `data`
            // after each chunk.
            for (;;) {
                auto head = data.find("\r\n\r\n");
                if (head != std::string::npos) {
                    // The search is case-sensitive and 16 is the length of "Content-Length: ". A
                    // request without that header counts as having no body and is complete at the
                    // blank line.
                    auto at = data.find("Content-Length: ");
                    std::size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
                    // `head` is where the blank line starts and 4 skips its "\r\n\r\n". With a
                    // length of 200119 the loop needs head + 200123 bytes.
                    if (data.size() >= head + 4 + length) break;
                }
                ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                data.append(buffer, static_cast<std::size_t>(n));
            }
            captured = data;
            // The length 2 matches "{}", and "Connection: close" tells the client not to reuse a
            // connection that is closed right after. MSG_NOSIGNAL turns a write to a vanished peer
            // into an error return instead of a SIGPIPE that would kill the test program.
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
            ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(peer);
        });
        return ntohs(address.sin_port);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::thread thread;
    std::thread rawThread;
    int port = 0;
    // Guards `letGo` and the three last* strings against the server's handler threads.
    std::mutex mutex;
    std::condition_variable released;
    // Never goes back to false, so a /slow request that arrives after the release is answered at
    // once.
    bool letGo = false;
    std::string lastBody, lastContentType, lastContentLength;
};

// Nothing here turns the main loop, so a blocking send that needed it to deliver the reply would
// not return. The pending count of zero then shows that the call left no work behind on the loop.
TEST_F(HttpClientTest, BlockingSendWorksOnTheMainThreadWhileTheLoopIsNotTurning)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url("/echo");
    request.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    request.body = "Method=get.news.list&Params=AB&Sign=CD";
    request.timeout = 10;

    HttpResult result = sendSynchronousRequest(request);

    ASSERT_FALSE(result.error) << result.error->description;
    EXPECT_EQ(result.response->status, 201);
    EXPECT_EQ(result.response->body, "got Method=get.news.list&Params=AB&Sign=CD");
    // mimeType() leaves out the "; charset=utf-8" parameter, and the lookup on the next line finds
    // "X-Seen" whatever the case of its letters.
    EXPECT_EQ(result.response->mimeType(), "text/plan");
    EXPECT_EQ(result.response->header("x-seen"), "POST");
    EXPECT_EQ(lastContentType, "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(loop().pendingCount(), 0u);

    // A status outside 200-299 is still a reply, not a transport error.
    HttpRequest get;
    get.url = url("/missing");
    HttpResult missing = sendSynchronousRequest(get);
    ASSERT_FALSE(missing.error);
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_EQ(missing.response->body, "{\"error\":\"none\"}");
}

// The main thread sits in join() for the whole transfer, so the worker's send must finish without
// any help from the main queue. The join also makes the worker's write to `result` visible here.
TEST_F(HttpClientTest, BlockingSendFromABackgroundThread)
{
    HttpResult result;
    std::thread worker([&] {
        HttpRequest request;
        request.url = url("/missing");
        result = sendSynchronousRequest(request);
    });
    worker.join();
    ASSERT_TRUE(result.response);
    EXPECT_EQ(result.response->status, 404);
}

TEST_F(HttpClientTest, AsynchronousCompletionRunsOnTheMainQueue)
{
    std::optional<HttpResult> got;
    bool onMain = false;
    HttpRequest request;
    request.method = "POST";
    request.url = url("/echo");
    request.body = "x=1";
    // The completion writes to locals by reference, so the test has to keep pumping until it has
    // run before it may return.
    startRequest(request, [&](HttpResult result) {
        onMain = loop().isMainThread();
        got = std::move(result);
    });
    EXPECT_FALSE(got);  // never inside the call
    // The assertion also protects the lines below, which dereference `got`.
    ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(onMain);
    ASSERT_FALSE(got->error);
    EXPECT_EQ(got->response->body, "got x=1");
}

TEST_F(HttpClientTest, MultipartBodyGoesOutByteForByteWithTheCallersLength)
{
    // The explicit length 10 is needed because the data holds a NUL byte: built from the bare
    // literal, the string would stop after eight bytes.
    const std::string picture("\x89PNG\r\n\x1a\n\0\x01", 10);
    MultipartFormData form("AABBCC");
    form.appendFile("imgFile", "quimo.png", "image/png", picture);
    // body() ends right after the closing "--", while body(true), checked further down, adds a
    // final CRLF.
    const std::string expected = std::string("--AABBCC\r\n") +
                                 "Content-Disposition: form-data; name=\"imgFile\"; filename=\"quimo.png\"\r\n" +
                                 "Content-Type: image/png\r\n" + "\r\n" + picture + "\r\n" + "--AABBCC--";
    ASSERT_EQ(form.body(), expected);
    EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=AABBCC");

    MultipartFormData two("AaB03x");
    two.appendField("picturename", "2026-12-14-08-00-00.png");
    two.appendFile("imgs[]", "quimo.png", "image/png", "JPG");
    EXPECT_EQ(two.body(true), "--AaB03x\r\nContent-Disposition: form-data; name=\"picturename\"\r\n\r\n"
                              "2026-12-14-08-00-00.png\r\n"
                              "--AaB03x\r\nContent-Disposition: form-data; name=\"imgs[]\"; filename=\"quimo.png\"\r\n"
                              "Content-Type: image/png\r\n\r\nJPG\r\n--AaB03x--\r\n");

    // Large enough that a client would otherwise ask "Expect: 100-continue" first.
    MultipartFormData big("AABBCC");
    big.appendFile("imgFile", "quimo.png", "image/png", std::string(200000, '\xAB'));
    std::string captured;
    // The raw server is used here since it keeps the request's exact bytes, head included, which a
    // parsed httplib request would not show.
    int rawPort = startRawServer(captured);
    HttpRequest request;
    request.method = "POST";
    request.url = "http://127.0.0.1:" + std::to_string(rawPort) + "/?Method=set.picture.add";
    request.body = big.body();
    request.setHeader("Content-Type", big.contentType());
    // The framing around the file is 119 bytes: 10 for the opening boundary line, 70 for the
    // disposition, 25 for the type, 2 for the blank line, 2 after the data and 10 for the closing
    // boundary. With 200000 bytes of data that makes the 200119 expected below.
    request.setHeader("Content-Length", std::to_string(request.body.size()));
    HttpResult result = sendSynchronousRequest(request);
    // `captured` is written by that thread, so it may be read only from here on. TearDown then
    // finds nothing left to join.
    rawThread.join();
    ASSERT_FALSE(result.error) << result.error->description;
    EXPECT_EQ(result.response->status, 200);

    // The head keeps its closing blank line, so a search for "\r\n<header>\r\n" matches the last
    // header as well.
    auto head = captured.substr(0, captured.find("\r\n\r\n") + 4);
    auto body = captured.substr(head.size());
    // rfind with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(head.rfind("POST /?Method=set.picture.add HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nContent-Type: multipart/form-data; boundary=AABBCC\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Length: 200119\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Expect:"), std::string::npos) << head;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two 200 KB binary strings.
    EXPECT_TRUE(body == big.body()) << "the server got " << body.size() << " bytes";
}

TEST_F(HttpClientTest, CookiesAreKeptPerHostAndSentBack)
{
    auto send = [this](const std::string& path) {
        HttpRequest request;
        request.url = url(path);
        return sendSynchronousRequest(request);
    };
    send("/login");
    send("/elsewhere");  // a cookie for another domain is refused
    EXPECT_EQ(send("/whoami").response->body, "sid=abc");
    auto& store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    // One cookie in the store shows that the foreign one was never kept, not merely left out of
    // the request. The assertion also makes the index on the next line valid.
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies()[0].domain, "127.0.0.1");
    // The store is shared by the whole process. Emptying it changes the very next request, so the
    // transport consults the store when it sends and keeps no private copy of the cookies.
    store.removeAllCookies();
    EXPECT_EQ(send("/whoami").response->body, "");
}

TEST_F(HttpClientTest, TimeOutAndCancellationAreTransportErrors)
{
    HttpRequest request;
    request.url = url("/slow");
    // Far below the five seconds /slow may take, so the client's limit is what ends the transfer.
    request.timeout = 0.3;
    HttpResult result = sendSynchronousRequest(request);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HttpError::TimedOut);
    EXPECT_FALSE(result.response);

    std::optional<HttpResult> cancelled;
    // Longer than /slow can last, so a time-out cannot be mistaken for the cancellation. Even a
    // cancelled request still completes, through the loop, and the test must wait for that because
    // the callback refers to a local.
    request.timeout = 30;
    auto task = startRequest(request, [&](HttpResult r) { cancelled = std::move(r); });
    task->cancel();
    ASSERT_TRUE(pumpUntil([&] { return cancelled.has_value(); }));
    ASSERT_TRUE(cancelled->error);
    EXPECT_EQ(cancelled->error->code, HttpError::Cancelled);

    // Nobody listens on a port just bound and closed again.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the kernel choose, and listen() is never called, so a connection to that port is
    // refused rather than accepted.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    int freePort = ntohs(address.sin_port);
    ::close(probe);
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(freePort) + "/";
    refused.timeout = 5;
    HttpResult noPeer = sendSynchronousRequest(refused);
    ASSERT_TRUE(noPeer.error);
    EXPECT_EQ(noPeer.error->code, HttpError::CannotConnectToHost);
}

TEST_F(HttpClientTest, ABodyPastTheLimitFailsTheTransferEvenWhenItOnlyGrowsWhileDecoding)
{
    // 17 MB of zeros travel as a few kilobytes and fail at the default limit once decoded.
    HttpRequest request;
    // One MiB above the default limit. The compressed length alone would pass, so the count has to
    // be made on decoded bytes.
    request.url = url("/inflates?bytes=" + std::to_string(kMaxReplyBodyBytes + 1024 * 1024));
    HttpResult result = sendSynchronousRequest(request);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HttpError::DataLengthExceedsMaximum);

    // The limit is inclusive: 65536 bytes fit and 65537 do not, whether the excess shows up while
    // decoding or in the announced length.
    struct Case {
        const char* path;
        std::size_t bytes;
        bool fits;
    } cases[] = {
        {"/inflates", 64 * 1024, true}, {"/inflates", 64 * 1024 + 1, false},
        {"/long", 64 * 1024, true},     {"/long", 64 * 1024 + 1, false},  // refused by its length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.bytes));
        HttpRequest limited;
        limited.url = url(std::string(c.path) + "?bytes=" + std::to_string(c.bytes));
        // Replaces the default limit for this request alone.
        limited.maxBodyBytes = 64 * 1024;
        HttpResult sync = sendSynchronousRequest(limited);
        std::optional<HttpResult> async;
        startRequest(limited, [&](HttpResult r) { async = std::move(r); });
        ASSERT_TRUE(pumpUntil([&] { return async.has_value(); }));
        // The blocking and the asynchronous result go through the same checks, so the two ways of
        // sending cannot drift apart on the limit.
        for (const HttpResult* r : {&sync, &*async}) {
            if (c.fits) {
                ASSERT_FALSE(r->error);
                EXPECT_EQ(r->response->body.size(), c.bytes);
            } else {
                ASSERT_TRUE(r->error);
                EXPECT_EQ(r->error->code, HttpError::DataLengthExceedsMaximum);
            }
        }
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
