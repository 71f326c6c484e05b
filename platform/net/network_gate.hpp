#pragma once
// A transport that lets a request out only while the fixed network conditions of a run reach its
// host. A run that fixes the conditions (NetworkMonitor::simulate) and then turns the network off
// gets what a phone without network gets: every request fails at once with
// NotConnectedToInternet, the synchronous ones on the calling thread, the others on a later turn
// of the main queue, and nothing reaches the server. While the monitor probes this machine, every
// request goes through: the machine's own network decides.
#include <memory>

#include "platform/net/http.hpp"

namespace nw {

std::shared_ptr<HttpTransport> makeNetworkGatedTransport(std::shared_ptr<HttpTransport> inner);

// Whether the fixed conditions leave no route to the request's host.
bool isCutOffBySimulatedNetwork(const HttpRequest& request);

}  // namespace nw
