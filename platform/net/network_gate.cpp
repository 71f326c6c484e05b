/*
 * Puts a check of the simulated network in front of another transport. Both send() and start() ask
 * isCutOffBySimulatedNetwork() once per request, then either pass it to the inner transport or
 * produce the offline error themselves. A request already passed on is not called back when the
 * conditions change later.
 */
#include "platform/net/network_gate.hpp"

#include <atomic>

#include "platform/core/dispatch.hpp"
#include "platform/net/reachability.hpp"

namespace nw {

namespace {

constexpr const char* kOfflineDescription = "The Internet connection appears to be offline.";

// A request refused before it left: its completion runs on a later turn of the main queue, with a
// Cancelled error instead once cancel() came first.
class RefusedTask final : public HttpTask {
public:
    void cancel() override { cancelled = true; }
    // Atomic because cancel() may run on another thread than the main queue, which reads it.
    // Setting it after the completion ran changes nothing.
    std::atomic<bool> cancelled{false};
};

class NetworkGatedTransport final : public HttpTransport {
public:
    explicit NetworkGatedTransport(std::shared_ptr<HttpTransport> inner) : inner_(std::move(inner)) {}

    HttpResult send(const HttpRequest& request) override
    {
        if (isCutOffBySimulatedNetwork(request))
            return HttpResult::failure(HttpError::NotConnectedToInternet, kOfflineDescription);
        return inner_->send(request);
    }

    std::shared_ptr<HttpTask> start(HttpRequest request, HttpCompletion completion) override
    {
        if (!isCutOffBySimulatedNetwork(request)) return inner_->start(std::move(request), std::move(completion));
        auto task = std::make_shared<RefusedTask>();
        // The block shares ownership of the task, so the flag outlives a caller that drops the
        // returned pointer.
        dispatch_async(dispatch_get_main_queue(), [task, completion = std::move(completion)] {
            if (!completion) return;
            if (task->cancelled)
                completion(HttpResult::failure(HttpError::Cancelled, "cancelled"));
            else
                completion(HttpResult::failure(HttpError::NotConnectedToInternet, kOfflineDescription));
        });
        return task;
    }

private:
    std::shared_ptr<HttpTransport> inner_;
};

}  // namespace

bool isCutOffBySimulatedNetwork(const HttpRequest& request)
{
    auto& monitor = NetworkMonitor::shared();
    // Testing isSimulating() first skips parsing the address while the monitor probes.
    return monitor.isSimulating() && monitor.current().statusForHost(request.host()) == NotReachable;
}

std::shared_ptr<HttpTransport> makeNetworkGatedTransport(std::shared_ptr<HttpTransport> inner)
{
    return std::make_shared<NetworkGatedTransport>(std::move(inner));
}

}  // namespace nw
