#pragma once
// Network reachability: one monitor keeps the last known conditions and tells observers (on the
// main thread) when they change; the probes the client makes read that state and never block.
//
// Three answers are kept apart: whether the local Wi-Fi (here: any local network) is up, whether
// the internet is reachable by any route, and whether a named host is reachable. On this machine
// the monitor probes the network interfaces, and resolves host names off the main thread; a wired
// or wireless local network counts as Wi-Fi, and this machine itself ("localhost", a 127.x.x.x or
// ::1 address) is reachable over Wi-Fi whatever the interfaces and name lookup say. Tests and runs
// may fix the conditions instead (then a loopback host follows them like any other).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

class Reachability;

// Posted by a started notifier when its probe's status changes.
inline constexpr const char* kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

namespace nw {

struct NetworkConditions {
    NetworkStatus localWiFi = ReachableViaWiFi;  // NotReachable or ReachableViaWiFi
    NetworkStatus internet = ReachableViaWiFi;
    // Every named host unless overridden below.
    NetworkStatus hosts = ReachableViaWiFi;
    std::map<std::string, NetworkStatus> hostOverrides;

    NetworkStatus statusForHost(const std::string& host) const;
    bool operator==(const NetworkConditions&) const = default;

    static NetworkConditions wifi();
    static NetworkConditions cellular();  // no Wi-Fi, internet and hosts over WWAN
    static NetworkConditions offline();
    static NetworkConditions wifiWithoutInternet();
};

class NetworkMonitor {
public:
    static NetworkMonitor& shared();

    // The last known conditions (thread-safe, never blocks).
    NetworkConditions current() const;

    // Fixes the conditions (no more probing of this machine); observers hear of a change.
    void simulate(const NetworkConditions& conditions);
    // Back to probing this machine.
    void stopSimulating();
    bool isSimulating() const;

    // Probes this machine now on a background queue; a change reaches observers on the main queue.
    void refresh();
    // Keeps refreshing every `interval` seconds of the run loop's clock until stopWatching().
    void startWatching(double interval = 5.0);
    void stopWatching();

    using Observer = std::function<void(const NetworkConditions&)>;
    int addObserver(Observer observer);
    void removeObserver(int token);

private:
    NetworkMonitor();
    void apply(const NetworkConditions& conditions, bool fromProbe);
    void noteHost(const std::string& host);
    void watchTick();

    mutable std::mutex mutex_;
    NetworkConditions current_;
    bool simulating_ = false;
    bool probed_ = false;
    std::set<std::string> hosts_;
    std::map<int, Observer> observers_;
    int nextToken_ = 1;
    std::uint64_t watchEntry_ = 0;
    double watchInterval_ = 0;

    friend class ::Reachability;
};

}  // namespace nw

// One probe: the local Wi-Fi, the internet, or a host name. Reading its status never blocks; a
// started notifier, whenever its own status changes, calls `changed` and then posts
// kNetworkReachabilityChangedNotification with the probe as sender, on the main thread.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    static std::shared_ptr<Reachability> reachabilityForLocalWiFi();
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& host);
    ~Reachability();

    NetworkStatus currentReachabilityStatus() const;
    bool isReachable() const { return currentReachabilityStatus() != NotReachable; }
    bool startNotifier();
    void stopNotifier();

    std::function<void(Reachability&)> changed;

private:
    enum class Kind { LocalWiFi, Internet, Host };
    Reachability(Kind kind, std::string host) : kind_(kind), host_(std::move(host)) {}
    NetworkStatus statusIn(const nw::NetworkConditions& conditions) const;

    Kind kind_;
    std::string host_;
    int token_ = 0;
    NetworkStatus last_ = NotReachable;
};
