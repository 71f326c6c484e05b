#include "foundation/models/network_probes.hpp"

int QJNetwork::checkNetworkState()
{
    if (Reachability::reachabilityForLocalWiFi()->currentReachabilityStatus() != NotReachable) return 1;
    if (Reachability::reachabilityForInternetConnection()->currentReachabilityStatus() != NotReachable) return 2;
    return 0;
}

int CheckNetwork::checkCurrentNetWorkStatus()
{
    return static_cast<int>(Reachability::reachabilityWithHostName(kProbeHost)->currentReachabilityStatus());
}
