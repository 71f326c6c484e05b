#pragma once
// Whether a network is there, and which kind. Both probes read the reachability monitor's last
// known conditions at the moment of the call; neither blocks nor keeps a probe.
#include "platform/net/reachability.hpp"

class QJNetwork {
public:
    // 1: the local Wi-Fi is reachable; else 2: the internet is reachable by any route; else 0.
    static int checkNetworkState();
};

class CheckNetwork {
public:
    // The public web host whose reachability checkCurrentNetWorkStatus reports.
    static constexpr const char* kProbeHost = "www.baidu.com";

    // 0 not reachable, 1 over Wi-Fi, 2 over the mobile network.
    static int checkCurrentNetWorkStatus();
    static bool isExistenceNetwork() { return false; }
};
