/*
 * Answers requests from replies set in advance and records what was asked. send() and start() both
 * log the request, let choose() pick a reply and turn it into a result with resultFor(). send()
 * returns that result directly, while start() delivers it through the main run loop or parks it in
 * held_ until release(). finish() and cancel() compete for each Pending, and the first to set done
 * takes the completion. mutex_ guards the scripts, the log and the pending state, and is released
 * before a completion runs.
 */
#include "platform/net/scripted_transport.hpp"

#include <algorithm>

namespace nw {

// Shared by the task, the delivery closure and the held list. entry stays 0 unless the delivery
// was scheduled with a delay.
struct ScriptedTransport::Pending {
    HttpCompletion completion;
    RunLoop::EntryId entry = 0;
    bool done = false;
};

class ScriptedTransport::Task final : public HttpTask {
public:
    Task(std::weak_ptr<ScriptedTransport> owner, std::shared_ptr<Pending> pending)
        : owner_(std::move(owner)), pending_(std::move(pending))
    {
    }
    void cancel() override
    {
        if (auto owner = owner_.lock()) owner->cancel(pending_);
    }

private:
    // Weak, so a task kept by its caller does not keep the transport alive; cancelling after the
    // transport is gone does nothing.
    std::weak_ptr<ScriptedTransport> owner_;
    std::shared_ptr<Pending> pending_;
};

ScriptedTransport::Reply ScriptedTransport::Reply::json(const Json& value, double latency)
{
    Reply reply;
    reply.body = value.dump();
    reply.latency = latency;
    return reply;
}

ScriptedTransport::Reply ScriptedTransport::Reply::text(std::string body, std::string contentType, int status)
{
    Reply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    reply.status = status;
    return reply;
}

ScriptedTransport::Reply ScriptedTransport::Reply::failure(HttpError::Code code)
{
    Reply reply;
    reply.error = code;
    return reply;
}

ScriptedTransport::Reply ScriptedTransport::Reply::timeout()
{
    Reply reply;
    reply.timesOut = true;
    return reply;
}

void ScriptedTransport::on(const std::string& host, const std::string& callName, Reply reply)
{
    std::lock_guard lock(mutex_);
    // Replaces an earlier reply for the same pair. An empty host or call name stands for any.
    standing_[{host, callName}] = std::move(reply);
}

void ScriptedTransport::once(const std::string& host, const std::string& callName, Reply reply)
{
    std::lock_guard lock(mutex_);
    // Kept in order and never merged: two replies for the same call answer two requests, first
    // added first.
    oneShot_.emplace_back(host, callName, std::move(reply));
}

void ScriptedTransport::onURL(const std::string& url, Reply reply)
{
    std::lock_guard lock(mutex_);
    byURL_[url] = std::move(reply);
}

void ScriptedTransport::setFallback(Reply reply)
{
    std::lock_guard lock(mutex_);
    fallback_ = std::move(reply);
}

void ScriptedTransport::setNetworkAvailable(bool available)
{
    std::lock_guard lock(mutex_);
    networkAvailable_ = available;
}

void ScriptedTransport::setHolding(bool holding)
{
    std::lock_guard lock(mutex_);
    // Affects later start() calls only; turning it off leaves replies already held where they are.
    holding_ = holding;
}

std::size_t ScriptedTransport::heldCount() const
{
    std::lock_guard lock(mutex_);
    return held_.size();
}

void ScriptedTransport::release(std::size_t index)
{
    std::shared_ptr<Pending> pending;
    HttpResult result;
    {
        std::lock_guard lock(mutex_);
        if (index >= held_.size()) return;
        pending = held_[index].first;
        result = std::move(held_[index].second);
        // Later entries move down by one, so calling release(0) twice releases the first two
        // replies in order.
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The pending is not done yet, so a cancel() before this turn still wins. Here the closure
    // owns the transport, keeping it alive until delivery.
    RunLoop::main().post([self = shared_from_this(), pending, result = std::move(result)]() mutable {
        self->finish(pending, std::move(result));
    });
}

void ScriptedTransport::releaseAll()
{
    while (heldCount() > 0) release(0);
}

std::vector<ScriptedTransport::Sent> ScriptedTransport::sent() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

std::vector<HttpRequest> ScriptedTransport::requests() const
{
    std::lock_guard lock(mutex_);
    std::vector<HttpRequest> out;
    for (const auto& s : sent_) out.push_back(s.request);
    return out;
}

std::vector<HttpRequest> ScriptedTransport::requestsNamed(const std::string& callName) const
{
    std::vector<HttpRequest> out;
    // Works on the copy from requests(), so the addresses and bodies are parsed without holding
    // the lock.
    for (auto& r : requests()) {
        if (r.callName() == callName) out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> ScriptedTransport::requestedURLs() const
{
    std::vector<std::string> out;
    for (const auto& r : requests()) out.push_back(r.url);
    return out;
}

void ScriptedTransport::clearRecord()
{
    std::lock_guard lock(mutex_);
    sent_.clear();
}

ScriptedTransport::Reply ScriptedTransport::choose(const HttpRequest& request, bool& offline)
{
    // Called with the lock held.
    offline = !networkAvailable_;
    // Tested before the scripts, so a request made offline does not use up a one-shot reply.
    if (offline) return Reply::failure(HttpError::NotConnectedToInternet);
    // An exact address beats the other scripts, one-shot replies included, and stays for the next
    // request.
    if (auto it = byURL_.find(request.url); it != byURL_.end()) return it->second;
    std::string host = request.host();
    std::string name = request.callName();
    auto matches = [&](const std::string& h, const std::string& n) {
        return (h.empty() || h == host) && (n.empty() || n == name);
    };
    for (auto it = oneShot_.begin(); it != oneShot_.end(); ++it) {
        if (matches(std::get<0>(*it), std::get<1>(*it))) {
            // Moved out before erase destroys the element; the loop must end here because erase
            // invalidates the iterator.
            Reply reply = std::move(std::get<2>(*it));
            oneShot_.erase(it);
            return reply;
        }
    }
    // Most specific standing reply first: host and name, name only, host only, anything.
    for (const auto& key : {std::pair{host, name}, std::pair{std::string(), name}, std::pair{host, std::string()},
                            std::pair{std::string(), std::string()}}) {
        // With standing replies for any host with name "Save" and for host "h" with any name, a
        // "Save" request to "h" gets the first, since the name is tried before the host.
        if (auto it = standing_.find(key); it != standing_.end()) return it->second;
    }
    return fallback_;
}

HttpResult ScriptedTransport::resultFor(const HttpRequest& request, const Reply& reply)
{
    // Latency equal to the time-out already counts as one: 60 against 60 fails, 59 does not. A
    // request time-out of 0 turns the comparison off, and this test comes before the scripted
    // error.
    if (reply.timesOut || (request.timeout > 0 && reply.latency >= request.timeout)) {
        return HttpResult::failure(HttpError::TimedOut, "The request timed out.");
    }
    if (reply.error) return HttpResult::failure(*reply.error, "scripted failure");
    // A body of exactly maxBodyBytes still passes.
    if (reply.body.size() > request.maxBodyBytes) {
        return HttpResult::failure(HttpError::DataLengthExceedsMaximum,
                                   "The reply is longer than " + std::to_string(request.maxBodyBytes) + " bytes.");
    }
    HttpResponse response;
    response.status = reply.status;
    response.url = request.url;
    response.body = reply.body;
    if (!reply.contentType.empty()) response.headers.emplace_back("Content-Type", reply.contentType);
    if (!reply.suggestedFilename.empty()) {
        response.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + reply.suggestedFilename + "\"");
    }
    // Added after the generated headers, so a scripted "Content-Type" here wins, as headerValue()
    // takes the last match. Content-Length follows and wins in the same way.
    for (const auto& h : reply.headers) response.headers.push_back(h);
    response.headers.emplace_back("Content-Length", std::to_string(reply.body.size()));
    return HttpResult{std::move(response), std::nullopt};
}

HttpResult ScriptedTransport::send(const HttpRequest& request)
{
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        sent_.push_back({request, true, RunLoop::main().isMainThread()});
        bool offline = false;
        reply = choose(request, offline);
    }
    // Latency only decides whether the result is a time-out; nothing is waited for on this thread.
    return resultFor(request, reply);
}

std::shared_ptr<HttpTask> ScriptedTransport::start(HttpRequest request, HttpCompletion completion)
{
    auto pending = std::make_shared<Pending>();
    pending->completion = std::move(completion);
    Reply reply;
    bool holding = false;
    {
        std::lock_guard lock(mutex_);
        sent_.push_back({request, false, RunLoop::main().isMainThread()});
        bool offline = false;
        reply = choose(request, offline);
        // Offline failures are not held; they go out through the normal delivery below.
        holding = holding_ && !offline;
    }
    HttpResult result = resultFor(request, reply);
    auto task = std::make_shared<Task>(weak_from_this(), pending);
    if (holding) {
        std::lock_guard lock(mutex_);
        // The result is already fixed, so later script changes do not alter a held reply, and its
        // latency is not waited for on release.
        held_.emplace_back(pending, std::move(result));
        return task;
    }
    double delay = 0;
    if (!reply.error) {
        bool timedOut = result.error && result.error->code == HttpError::TimedOut;
        // A time-out arrives when the request's own limit ends: with a limit of 10 and a latency
        // of 30, the error comes after 10 seconds. Scripted errors skip this and keep a delay of
        // 0.
        delay = timedOut ? request.timeout : reply.latency;
    }
    // Weak, so a waiting reply does not keep the transport alive; once the transport is gone, the
    // closure does nothing.
    auto deliver = [weak = weak_from_this(), pending, result = std::move(result)]() mutable {
        if (auto self = weak.lock()) self->finish(pending, std::move(result));
    };
    if (delay > 0) {
        // cancel() reads entry under the same lock.
        std::lock_guard lock(mutex_);
        pending->entry = RunLoop::main().schedule(delay, std::move(deliver), RunLoopMode::Common);
    } else {
        RunLoop::main().post(std::move(deliver));
    }
    return task;
}

void ScriptedTransport::finish(const std::shared_ptr<Pending>& pending, HttpResult result)
{
    HttpCompletion completion;
    {
        std::lock_guard lock(mutex_);
        // A cancel() that came first has already taken the completion, so a delivery still queued
        // ends here.
        if (pending->done) return;
        pending->done = true;
        completion = std::move(pending->completion);
    }
    // Run without the lock, because the completion may well start another request on this
    // transport.
    if (completion) completion(std::move(result));
}

void ScriptedTransport::cancel(const std::shared_ptr<Pending>& pending)
{
    HttpCompletion completion;
    {
        std::lock_guard lock(mutex_);
        if (pending->done) return;
        pending->done = true;
        completion = std::move(pending->completion);
        // Only a delayed delivery has an entry to withdraw. One posted without delay still runs,
        // and finish() stops it on done.
        if (pending->entry) RunLoop::main().cancel(pending->entry);
        // Removes a parked reply too, so heldCount() drops and release() cannot pick it.
        std::erase_if(held_, [&](const auto& h) { return h.first == pending; });
    }
    if (!completion) return;
    // Posted rather than called here, so the completion does not run inside the caller's cancel().
    RunLoop::main().post([completion = std::move(completion)] {
        completion(HttpResult::failure(HttpError::Cancelled, "cancelled"));
    });
}

}  // namespace nw
