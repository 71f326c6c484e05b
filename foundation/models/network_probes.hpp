#pragma once
// Whether a network is there, and which kind. Both probes read the reachability monitor's last
// known conditions at the moment of the call; neither blocks nor keeps a probe.
#include "platform/net/reachability.hpp"

#include <string>

class QJNetwork {
public:
    // 1: the local Wi-Fi is reachable; else 2: the internet is reachable by any route; else 1 when
    // the probe host (the API's own, see CheckNetwork) is reachable (a server on this machine);
    // else 0.
    static int checkNetworkState();
};

class CheckNetwork {
public:
    // The host whose reachability checkCurrentNetWorkStatus reports until the launch names the
    // API's own (setProbeHost).
    static constexpr const char* kProbeHost = "www.baidu.com";
    static void setProbeHost(const std::string& host);
    static std::string probeHost();

    // The probe host's reachability: 0 not reachable, 1 over Wi-Fi, 2 over the mobile network.
    static int checkCurrentNetWorkStatus();
    static bool isExistenceNetwork() { return false; }
};
