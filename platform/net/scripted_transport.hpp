#pragma once
// A transport for tests: answers from a script instead of the network, on the virtual clock.
//
// Replies are chosen by the request's host and call name (the Method field, which travels in the
// clear in the query or the form body), or by the exact address. One-shot replies are used
// before standing ones, in the order they were given. Every request is recorded exactly as sent.
//
// Asynchronous requests are answered on the main queue: after the reply's latency on the virtual
// clock (a later turn when the latency is 0), or at the request's own time-out when the reply
// times out or comes too late. While holding, replies wait until the test releases them, in any
// order. Synchronous requests are answered at once on the calling thread; they never go through
// the main loop. A body longer than the request's maxBodyBytes fails as the real transport fails it
// (DataLengthExceedsMaximum).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/http.hpp"

namespace nw {

class ScriptedTransport final : public HttpTransport, public std::enable_shared_from_this<ScriptedTransport> {
public:
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        HeaderList headers;
        // A failure of the transfer instead of a reply.
        std::optional<HttpError::Code> error;
        // Virtual seconds before an asynchronous reply arrives.
        double latency = 0;
        // No answer at all: the request fails with TimedOut at its own time-out.
        bool timesOut = false;
        // Offered as the download's file name (Content-Disposition).
        std::string suggestedFilename;

        static Reply json(const Json& value, double latency = 0);
        static Reply text(std::string body, std::string contentType, int status = 200);
        static Reply failure(HttpError::Code code);
        static Reply timeout();
    };

    struct Sent {
        HttpRequest request;
        bool synchronous = false;
        bool onMainThread = false;
    };

    static std::shared_ptr<ScriptedTransport> make() { return std::shared_ptr<ScriptedTransport>(new ScriptedTransport()); }

    // Standing reply for calls to `host` (any host when "") named `callName` (any when "").
    void on(const std::string& host, const std::string& callName, Reply reply);
    // A reply for the next matching call only.
    void once(const std::string& host, const std::string& callName, Reply reply);
    // Standing reply for one exact address.
    void onURL(const std::string& url, Reply reply);
    // The reply when nothing matches (by default: status 404, empty body).
    void setFallback(Reply reply);

    // Off: every request fails with NotConnectedToInternet (asynchronously on a later turn).
    void setNetworkAvailable(bool available);
    void setHolding(bool holding);
    std::size_t heldCount() const;
    // Delivers the held reply at `index` (in the order the requests were made) on a later turn.
    void release(std::size_t index);
    void releaseAll();

    std::vector<Sent> sent() const;
    std::vector<HttpRequest> requests() const;
    std::vector<HttpRequest> requestsNamed(const std::string& callName) const;
    std::vector<std::string> requestedURLs() const;
    void clearRecord();

    HttpResult send(const HttpRequest& request) override;
    std::shared_ptr<HttpTask> start(HttpRequest request, HttpCompletion completion) override;

private:
    struct Pending;
    class Task;
    ScriptedTransport() = default;

    Reply choose(const HttpRequest& request, bool& offline);
    static HttpResult resultFor(const HttpRequest& request, const Reply& reply);
    void finish(const std::shared_ptr<Pending>& pending, HttpResult result);
    void cancel(const std::shared_ptr<Pending>& pending);

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Reply> standing_;
    std::vector<std::tuple<std::string, std::string, Reply>> oneShot_;
    std::map<std::string, Reply> byURL_;
    Reply fallback_ = Reply::text("", "text/html", 404);
    bool networkAvailable_ = true;
    bool holding_ = false;
    std::vector<std::pair<std::shared_ptr<Pending>, HttpResult>> held_;
    std::vector<Sent> sent_;
};

}  // namespace nw
