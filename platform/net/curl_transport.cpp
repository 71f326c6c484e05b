// The real transport: libcurl. Blocking sends run an easy handle on the calling thread;
// asynchronous requests share one network thread that drives a multi handle and posts each
// completion to the main queue.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include <strings.h>

#include <curl/curl.h>

#include "platform/core/run_loop.hpp"
#include "platform/net/cookies.hpp"
#include "platform/net/http.hpp"

namespace nw {

namespace {

// Both the callers' threads and the network thread's constructor come through here, so call_once
// makes the global set-up happen once, before the first handle is made.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Everything one transfer needs while curl works on it.
struct Transfer {
    // curl keeps pointers into this object (the request body, the error buffer, the callbacks'
    // user pointer), so it lives on the heap and must not move or die before the transfer ends.
    HttpRequest request;
    HttpResponse response;
    curl_slist* headerList = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLong = false;  // the body passed the request's limit

    // A handle that was added to the multi handle must be removed from it before this runs; loop()
    // does so before it erases a job.
    ~Transfer()
    {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Compares the chunk with the room left: with a limit of 100 and 90 bytes stored, 10 more fit
    // and 11 stop the transfer. The min keeps the unsigned subtraction from wrapping below zero.
    if (n > transfer->request.maxBodyBytes - std::min(transfer->request.maxBodyBytes, transfer->response.body.size())) {
        // Stops the transfer: curl gives up on a write that takes less than it was handed.
        transfer->tooLong = true;
        transfer->response.body.clear();
        transfer->response.body.shrink_to_fit();
        return 0;
    }
    transfer->response.body.append(data, n);
    return n;
}

// Called by curl for each header line. Returning fewer bytes than were handed over would abort the
// transfer, so lines that are skipped still return the full size.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a redirect or an interim reply): start over.
        transfer->response.headers.clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos) return size * count;
    std::string value = line.substr(colon + 1);
    std::size_t start = 0;
    while (start < value.size() && std::isspace(static_cast<unsigned char>(value[start]))) ++start;
    transfer->response.headers.emplace_back(line.substr(0, colon), value.substr(start));
    return size * count;
}

std::string noProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

// Builds a transfer ready to run, on the caller's thread. If curl gives no handle, the result has
// a null easy, which send() and loop() check before they use it.
std::unique_ptr<Transfer> prepare(const HttpRequest& request)
{
    initCurl();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (!easy) return transfer;
    // Options are set from the transfer's own copy, not from the caller's request, which may be
    // gone before an asynchronous transfer runs.
    const HttpRequest& r = transfer->request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which does not work with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    static const std::string noProxy = noProxyList();
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    // Seconds become milliseconds: 1.5 gives 1500. Zero means no limit to curl, so a tiny positive
    // timeout such as 0.0002, which rounds to 0, is raised to 1.
    long timeoutMs = r.timeout > 0 ? std::max(1L, std::lround(r.timeout * 1000.0)) : 0L;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // A length announced past the limit is refused before the body comes; a body that grows past
    // it while decoding is stopped in onBody.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));

    if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        // Tells curl to expect no body; with only the verb changed it would wait for one that a
        // HEAD reply never sends.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // CURLOPT_POSTFIELDS makes the request a POST, and the custom verb replaces that name on
        // the wire. So PUT with a body sets both, DELETE without one sets only the verb, and POST
        // sets the fields even when its body is empty.
        if (r.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (r.method == "POST" || !r.body.empty()) {
            // The size is given explicitly because the body may hold zero bytes. curl does not
            // copy the data, so it stays in the transfer's request.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        }
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : r.headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before large bodies.
    if (r.header("Expect").empty()) list = curl_slist_append(list, "Expect:");
    // A Cookie header given by the caller takes the place of the stored cookies.
    if (r.handleCookies && r.header("Cookie").empty()) {
        std::string cookie = NSHTTPCookieStorage::sharedHTTPCookieStorage().cookieHeaderForURL(r.url);
        if (!cookie.empty()) list = curl_slist_append(list, ("Cookie: " + cookie).c_str());
    }
    // curl uses the list without copying it, so the transfer keeps it and frees it in its
    // destructor.
    transfer->headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return transfer;
}

// Turns an ended transfer into a result. It moves the response out, so it is called once per
// transfer.
HttpResult finish(Transfer& transfer, CURLcode code)
{
    if (!transfer.easy) return HttpResult::failure(HttpError::Unknown, "the transfer could not be made");
    // Checked before the general errors, because stopping in onBody reaches us as a plain write
    // error.
    if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        return HttpResult::failure(HttpError::DataLengthExceedsMaximum,
                                   "The reply is longer than " + std::to_string(transfer.request.maxBodyBytes) + " bytes.");
    }
    if (code != CURLE_OK) {
        HttpError::Code mapped = HttpError::Unknown;
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT: mapped = HttpError::TimedOut; break;
        case CURLE_COULDNT_RESOLVE_HOST: mapped = HttpError::CannotFindHost; break;
        case CURLE_COULDNT_CONNECT: mapped = HttpError::CannotConnectToHost; break;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: mapped = HttpError::BadURL; break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE: mapped = HttpError::ConnectionLost; break;
        case CURLE_ABORTED_BY_CALLBACK: mapped = HttpError::Cancelled; break;
        default: break;
        }
        std::string text = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        return HttpResult::failure(mapped, text);
    }
    // An HTTP error status such as 404 is still a completed transfer and comes back as a response,
    // not as a failure.
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    HttpResponse response = std::move(transfer.response);
    response.status = static_cast<int>(status);
    // After redirects this is the last address, so cookies below are matched against the host that
    // sent these headers. The string copies the text, which belongs to the easy handle.
    response.url = effective ? effective : transfer.request.url;
    if (transfer.request.handleCookies) {
        for (const auto& [name, value] : response.headers) {
            if (name.size() == 10 && strncasecmp(name.c_str(), "Set-Cookie", 10) == 0) {
                NSHTTPCookieStorage::sharedHTTPCookieStorage().takeSetCookieHeader(response.url, value);
            }
        }
    }
    return HttpResult{std::move(response), std::nullopt};
}

// State shared by a task handle and the network thread; the completion is handed out once.
struct AsyncState {
    std::mutex mutex;
    HttpCompletion completion;
    // Set on the cancelling thread and read on the network thread without the mutex, hence atomic.
    std::atomic<bool> cancelled{false};

    HttpCompletion take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(completion, nullptr);
    }
};

// Hands the result to the main run loop, so the completion does not run on the network thread.
// With no completion left to take, the result is dropped.
void deliver(const std::shared_ptr<AsyncState>& state, HttpResult result)
{
    auto completion = state->take();
    if (!completion) return;
    RunLoop::main().post([completion = std::move(completion), result = std::move(result)]() mutable {
        completion(std::move(result));
    });
}

// Runs the asynchronous transfers on one thread. Other threads only queue jobs and call
// curl_multi_wakeup, which curl allows from any thread; the other work on the multi handle after
// construction belongs to loop().
class NetworkThread {
public:
    static NetworkThread& shared()
    {
        static NetworkThread* thread = new NetworkThread();  // lives as long as the process
        return *thread;
    }

    void add(std::unique_ptr<Transfer> transfer, std::shared_ptr<AsyncState> state)
    {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back({std::move(transfer), std::move(state)});
        }
        // Without the wake-up a new job could sit in the queue until the current poll ends, up to
        // a second.
        curl_multi_wakeup(multi_);
    }

    void wake() { curl_multi_wakeup(multi_); }

private:
    struct Job {
        std::unique_ptr<Transfer> transfer;
        std::shared_ptr<AsyncState> state;
    };

    NetworkThread()
    {
        initCurl();
        multi_ = curl_multi_init();
        // At most four connections to one host, as a phone's URL session keeps: a screen's dozens of
        // pictures then queue for a connection instead of each opening one (which kept a server's
        // workers waiting on idle kept-alive connections: up to a second for the square's page).
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
        // Started last, because loop() uses multi_ at once. The object is never destroyed, so the
        // detached thread can keep using it.
        std::thread([this] { loop(); }).detach();
    }

    // Each round takes in new jobs, drops cancelled ones, lets curl work, delivers what finished
    // and then sleeps.
    void loop()
    {
        // Touched by this thread alone, so it needs no lock.
        std::vector<Job> running;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                while (!incoming_.empty()) {
                    Job job = std::move(incoming_.front());
                    incoming_.pop_front();
                    if (!job.transfer->easy) {
                        deliver(job.state, finish(*job.transfer, CURLE_OK));
                        continue;
                    }
                    curl_multi_add_handle(multi_, job.transfer->easy);
                    running.push_back(std::move(job));
                }
            }
            // Cancelled transfers leave at once.
            for (auto it = running.begin(); it != running.end();) {
                // Comes before curl_multi_perform, so a job cancelled while it was queued is
                // removed without being run. The handle leaves the multi handle before erase
                // destroys it.
                if (it->state->cancelled) {
                    curl_multi_remove_handle(multi_, it->transfer->easy);
                    deliver(it->state, HttpResult::failure(HttpError::Cancelled, "cancelled"));
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
            int active = 0;
            curl_multi_perform(multi_, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(running.begin(), running.end(),
                                       [&](const Job& j) { return j.transfer->easy == message->easy_handle; });
                if (it == running.end()) continue;
                // Copied first, because the message is no longer valid once its handle is removed.
                CURLcode code = message->data.result;
                curl_multi_remove_handle(multi_, it->transfer->easy);
                deliver(it->state, finish(*it->transfer, code));
                running.erase(it);
            }
            // Returns early on socket activity or a wake-up; a second is the longest sleep.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::deque<Job> incoming_;
};

class CurlTask final : public HttpTask {
public:
    explicit CurlTask(std::shared_ptr<AsyncState> state) : state_(std::move(state)) {}
    // Only raises the flag; loop() then removes the transfer and delivers a Cancelled failure. If
    // the transfer has already finished, its own result stands.
    void cancel() override
    {
        state_->cancelled = true;
        NetworkThread::shared().wake();
    }

private:
    std::shared_ptr<AsyncState> state_;
};

class CurlTransport final : public HttpTransport {
public:
    HttpResult send(const HttpRequest& request) override
    {
        auto transfer = prepare(request);
        if (!transfer->easy) return finish(*transfer, CURLE_OK);
        CURLcode code = curl_easy_perform(transfer->easy);
        return finish(*transfer, code);
    }

    std::shared_ptr<HttpTask> start(HttpRequest request, HttpCompletion completion) override
    {
        auto state = std::make_shared<AsyncState>();
        state->completion = std::move(completion);
        // The completion is in place before this call, since the network thread may finish the job
        // at once. The job shares the state, so letting go of the returned task does not cancel
        // the request.
        NetworkThread::shared().add(prepare(request), state);
        return std::make_shared<CurlTask>(state);
    }
};

}  // namespace

std::shared_ptr<HttpTransport> makeCurlTransport() { return std::make_shared<CurlTransport>(); }

}  // namespace nw
