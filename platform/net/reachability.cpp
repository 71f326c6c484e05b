/*
 * Keeps one shared picture of the network and tells probes when it changes. refresh() gathers
 * interface and host results on a background executor and posts them to the main loop, where
 * apply() stores them in current_ and posts a call for each registered observer; simulate() feeds
 * apply() directly. mutex_ guards the monitor's state and is not recursive, so it is released
 * before calling observers or other methods that lock it. Each started Reachability reduces the
 * conditions to its own status and reports only when that differs from last_.
 */
#include "platform/net/reachability.hpp"

#include <filesystem>
#include <optional>

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/run_loop.hpp"

namespace nw {

namespace {

// Whether any interface other than loopback is up and has an address. Cheap, no DNS.
bool localNetworkUp()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address at all, so the null test must come before the family is
        // read below.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        int family = a->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up;
}

NetworkConditions probeInterfaces()
{
    NetworkConditions c = localNetworkUp() ? NetworkConditions::wifi() : NetworkConditions::offline();
    return c;
}

// This machine by name or loopback address: it reaches itself without any network.
bool isLoopbackHost(const std::string& host)
{
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    // 127.0.0.0/8 in dotted form.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

bool resolves(const std::string& host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only success matters here; the returned list is freed unread. The lookup can block, so it
    // runs only inside the background part of refresh().
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    freeaddrinfo(found);
    return true;
}

}  // namespace

NetworkStatus NetworkConditions::statusForHost(const std::string& host) const
{
    // A host without an override, including one never noted, gets the general hosts status.
    auto it = hostOverrides.find(host);
    return it != hostOverrides.end() ? it->second : hosts;
}

NetworkConditions NetworkConditions::wifi() { return {ReachableViaWiFi, ReachableViaWiFi, ReachableViaWiFi, {}}; }

NetworkConditions NetworkConditions::cellular() { return {NotReachable, ReachableViaWWAN, ReachableViaWWAN, {}}; }

NetworkConditions NetworkConditions::offline() { return {NotReachable, NotReachable, NotReachable, {}}; }

NetworkConditions NetworkConditions::wifiWithoutInternet() { return {ReachableViaWiFi, NotReachable, NotReachable, {}}; }

NetworkMonitor& NetworkMonitor::shared()
{
    static NetworkMonitor* monitor = new NetworkMonitor();  // lives as long as the process
    return *monitor;
}

NetworkMonitor::NetworkMonitor() : current_(probeInterfaces()) {}

NetworkConditions NetworkMonitor::current() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

void NetworkMonitor::simulate(const NetworkConditions& conditions)
{
    {
        std::lock_guard lock(mutex_);
        // Set before apply(), so that a probe finishing in between is dropped there instead of
        // overwriting the fixed conditions.
        simulating_ = true;
    }
    apply(conditions, false);
}

void NetworkMonitor::stopSimulating()
{
    {
        std::lock_guard lock(mutex_);
        // Cleared before refresh(), which returns at once while simulating. The simulated
        // conditions stay current until that probe reports.
        simulating_ = false;
    }
    refresh();
}

bool NetworkMonitor::isSimulating() const
{
    std::lock_guard lock(mutex_);
    return simulating_;
}

void NetworkMonitor::refresh()
{
    std::set<std::string> hosts;
    {
        std::lock_guard lock(mutex_);
        if (simulating_) return;
        // Copied so the slow name lookups run without the lock and current() need not wait for
        // them.
        hosts = hosts_;
    }
    backgroundExecutor()->submit([this, hosts] {
        // Built afresh, so each copied host gets a new override. With no interface up, c.internet
        // is NotReachable and the lookup is skipped.
        NetworkConditions c = probeInterfaces();
        for (const auto& host : hosts) {
            if (isLoopbackHost(host))
                c.hostOverrides[host] = ReachableViaWiFi;
            else
                c.hostOverrides[host] = c.internet != NotReachable && resolves(host) ? c.internet : NotReachable;
        }
        // The raw pointer holds because shared() never destroys the monitor. Passing true lets
        // apply() discard the result if a simulation began meanwhile.
        RunLoop::main().post([this, c] { apply(c, true); });
    });
}

void NetworkMonitor::startWatching(double interval)
{
    // Ends an earlier watch first, so two timers do not run side by side; it must come before the
    // lock, which it takes itself.
    stopWatching();
    std::lock_guard lock(mutex_);
    // Zero or a negative interval becomes 5 seconds. The first tick is scheduled with no delay.
    watchInterval_ = interval > 0 ? interval : 5.0;
    watchEntry_ = RunLoop::main().schedule(0, [this] { watchTick(); }, RunLoopMode::Common);
}

void NetworkMonitor::watchTick()
{
    refresh();
    std::lock_guard lock(mutex_);
    // A zero entry means stopWatching() ran during this tick; scheduling again would restart the
    // watch.
    if (watchEntry_ == 0) return;
    watchEntry_ = RunLoop::main().schedule(watchInterval_, [this] { watchTick(); }, RunLoopMode::Common);
}

void NetworkMonitor::stopWatching()
{
    std::lock_guard lock(mutex_);
    if (watchEntry_) RunLoop::main().cancel(watchEntry_);
    watchEntry_ = 0;
}

int NetworkMonitor::addObserver(Observer observer)
{
    std::lock_guard lock(mutex_);
    // Tokens start at 1, which lets Reachability use 0 for "not registered".
    int token = nextToken_++;
    observers_[token] = std::move(observer);
    return token;
}

void NetworkMonitor::removeObserver(int token)
{
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void NetworkMonitor::apply(const NetworkConditions& conditions, bool fromProbe)
{
    std::vector<int> tokens;
    {
        std::lock_guard lock(mutex_);
        if (fromProbe && simulating_) return;
        // Compares the overrides too, so a newly noted host counts as a change even if no probe's
        // own status moved.
        if (current_ == conditions) return;
        current_ = conditions;
        // Tokens are collected rather than callbacks, so each posted call can look again whether
        // its observer is still registered.
        for (const auto& [token, observer] : observers_) tokens.push_back(token);
    }
    // Observers hear of the change on the main thread; one removed meanwhile is skipped.
    for (int token : tokens) {
        RunLoop::main().post([this, token, conditions] {
            Observer observer;
            {
                std::lock_guard lock(mutex_);
                auto it = observers_.find(token);
                if (it == observers_.end()) return;
                observer = it->second;
            }
            // Called on a copy and without the lock, so an observer may add or remove observers,
            // itself included. It gets the conditions of this change even if newer ones are
            // already stored.
            observer(conditions);
        });
    }
}

void NetworkMonitor::noteHost(const std::string& host)
{
    bool added;
    std::optional<NetworkConditions> known;
    {
        std::lock_guard lock(mutex_);
        // True only the first time a host is noted, so further probes for the same name start no
        // new refresh.
        added = hosts_.insert(host).second;
        // This machine is known at once, before the probe comes back.
        if (added && !simulating_ && isLoopbackHost(host)) {
            known = current_;
            known->hostOverrides[host] = ReachableViaWiFi;
        }
    }
    // Marked as coming from a probe, so a simulation that started after the lock was released
    // still wins.
    if (known) apply(*known, true);
    if (added) refresh();
}

}  // namespace nw

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi()
{
    return std::shared_ptr<Reachability>(new Reachability(Kind::LocalWiFi, ""));
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection()
{
    return std::shared_ptr<Reachability>(new Reachability(Kind::Internet, ""));
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& host)
{
    // Noted before the probe exists, so that later refreshes include this host.
    nw::NetworkMonitor::shared().noteHost(host);
    return std::shared_ptr<Reachability>(new Reachability(Kind::Host, host));
}

Reachability::~Reachability()
{
    if (token_) nw::NetworkMonitor::shared().removeObserver(token_);
}

NetworkStatus Reachability::statusIn(const nw::NetworkConditions& c) const
{
    switch (kind_) {
    // Any status other than NotReachable is reported as Wi-Fi, so this kind never answers WWAN.
    case Kind::LocalWiFi: return c.localWiFi == NotReachable ? NotReachable : ReachableViaWiFi;
    case Kind::Internet: return c.internet;
    case Kind::Host: return c.statusForHost(host_);
    }
    return NotReachable;
}

NetworkStatus Reachability::currentReachabilityStatus() const
{
    return statusIn(nw::NetworkMonitor::shared().current());
}

bool Reachability::startNotifier()
{
    if (token_) return true;
    // The starting point for comparison: the first report needs a status different from the one at
    // this moment.
    last_ = currentReachabilityStatus();
    // A weak pointer keeps the monitor's observer list from holding the probe alive; otherwise its
    // destructor, which unregisters it, would not run.
    std::weak_ptr<Reachability> weak = weak_from_this();
    token_ = nw::NetworkMonitor::shared().addObserver([weak](const nw::NetworkConditions& c) {
        auto self = weak.lock();
        if (!self) return;
        NetworkStatus now = self->statusIn(c);
        if (now == self->last_) return;
        // Stored before the callbacks, so code they run sees the new status as already reported.
        self->last_ = now;
        if (self->changed) self->changed(*self);
        NSNotificationCenter::defaultCenter().postNotificationName(kNetworkReachabilityChangedNotification,
                                                                   self.get());
    });
    return true;
}

void Reachability::stopNotifier()
{
    if (token_) nw::NetworkMonitor::shared().removeObserver(token_);
    token_ = 0;
}
