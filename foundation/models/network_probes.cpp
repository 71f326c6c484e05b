/*
 * Answers from the reachability monitor, with the probe host's name as the only shared state,
 * copied out under a mutex so that the lock is free again before the lookup.
 */
#include "foundation/models/network_probes.hpp"

#include <mutex>

namespace {

std::mutex probeHostMutex;
std::string& probeHostName()
{
    static std::string name = CheckNetwork::kProbeHost;
    return name;
}

}  // namespace

int QJNetwork::checkNetworkState()
{
    // Wi-Fi is asked first, because an internet connection over Wi-Fi would also pass the next
    // test and give 2.
    if (Reachability::reachabilityForLocalWiFi()->currentReachabilityStatus() != NotReachable) return 1;
    if (Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() != NotReachable) return 2;
    return CheckNetwork::checkCurrentNetWorkStatus() != 0 ? 1 : 0;
}

void CheckNetwork::setProbeHost(const std::string& host)
{
    std::lock_guard lock(probeHostMutex);
    probeHostName() = host.empty() ? std::string(kProbeHost) : host;
}

std::string CheckNetwork::probeHost()
{
    std::lock_guard lock(probeHostMutex);
    return probeHostName();
}

int CheckNetwork::checkCurrentNetWorkStatus()
{
    return static_cast<int>(Reachability::reachabilityWithHostName(probeHost())->currentReachabilityStatus());
}
