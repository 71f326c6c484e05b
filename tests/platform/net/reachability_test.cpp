/*
 * Checks the reachability probes for local Wi-Fi, the internet and a named host, mostly against
 * conditions simulated on the shared NetworkMonitor. A status query reflects new conditions at
 * once, whereas change callbacks and notifications wait for a later turn of the loop. One test
 * ends the simulation to exercise real probing, where a name's result is known only after pumping.
 */
#include <vector>

#include "platform/core/notification_center.hpp"
#include "platform/net/reachability.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ReachabilityTest = PlatformTest;

TEST_F(ReachabilityTest, TheThreeProbesAnswerIndependently)
{
    struct Row {
        const char* name;
        NetworkConditions conditions;
        NetworkStatus wifi, internet, host;
    };
    // The second row separates local Wi-Fi from what lies behind it, and the third does the
    // reverse: the local probe fails while cellular carries the other two.
    const Row rows[] = {
        {"wifi", NetworkConditions::wifi(), ReachableViaWiFi, ReachableViaWiFi, ReachableViaWiFi},
        {"wifi without internet", NetworkConditions::wifiWithoutInternet(), ReachableViaWiFi, NotReachable,
         NotReachable},
        {"cellular only", NetworkConditions::cellular(), NotReachable, ReachableViaWWAN, ReachableViaWWAN},
        {"flight mode", NetworkConditions::offline(), NotReachable, NotReachable, NotReachable},
    };
    // Created once, before any conditions are set, so the loop shows that existing probes follow
    // the monitor and do not keep the status from their creation.
    auto wifi = Reachability::reachabilityForLocalWiFi();
    auto internet = Reachability::reachabilityForInternetConnection();
    auto host = Reachability::reachabilityWithHostName("www.example.com");
    for (const auto& row : rows) {
        NetworkMonitor::shared().simulate(row.conditions);
        EXPECT_EQ(wifi->currentReachabilityStatus(), row.wifi) << row.name;
        EXPECT_EQ(internet->currentReachabilityStatus(), row.internet) << row.name;
        EXPECT_EQ(host->currentReachabilityStatus(), row.host) << row.name;
    }

    NetworkConditions oneHostDown = NetworkConditions::wifi();
    // A host override wins over the general state for that name only; a sibling under the same
    // parent domain still follows Wi-Fi.
    oneHostDown.hostOverrides["www.example.com"] = NotReachable;
    NetworkMonitor::shared().simulate(oneHostDown);
    EXPECT_EQ(host->currentReachabilityStatus(), NotReachable);
    EXPECT_EQ(Reachability::reachabilityWithHostName("other.example.com")->currentReachabilityStatus(),
              ReachableViaWiFi);
}

TEST_F(ReachabilityTest, ProbingThisMachineReachesALoopbackHostWhateverTheNetworkAndNameLookupSay)
{
    // Guards an API on this machine: it answers without any network or name lookup, so probing
    // finds it reachable at once; a host whose name does not resolve is not; a run's fixed
    // conditions still cut both off.
    NetworkMonitor::shared().stopSimulating();
    pump();
    auto loopback = Reachability::reachabilityWithHostName("127.0.0.1");
    EXPECT_EQ(loopback->currentReachabilityStatus(), ReachableViaWiFi) << "known before the probe returns";
    auto named = Reachability::reachabilityWithHostName("localhost");
    // The ".invalid" top-level domain is reserved and never resolves, so this holds with or
    // without a working network.
    auto unknown = Reachability::reachabilityWithHostName("nowhere.invalid");
    // Gives the name lookups their turn; unlike the literal address, "localhost" and the unknown
    // name are checked only after it.
    pump();
    EXPECT_EQ(loopback->currentReachabilityStatus(), ReachableViaWiFi);
    EXPECT_EQ(named->currentReachabilityStatus(), ReachableViaWiFi);
    EXPECT_EQ(unknown->currentReachabilityStatus(), NotReachable);
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    EXPECT_EQ(loopback->currentReachabilityStatus(), NotReachable);
    // Leaves the shared monitor on fixed conditions again instead of probing the real machine.
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
}

TEST_F(ReachabilityTest, NotifierTellsOfItsOwnChangesOnALaterTurn)
{
    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();
    std::vector<NetworkStatus> internetChanges;
    int wifiChanges = 0;
    internet->changed = [&](Reachability& r) { internetChanges.push_back(r.currentReachabilityStatus()); };
    wifi->changed = [&](Reachability&) { ++wifiChanges; };
    internet->startNotifier();
    wifi->startNotifier();
    // Holds the objects' addresses for comparison only, to show which probe a notification came
    // from.
    std::vector<const void*> posted;
    NSNotificationCenter::defaultCenter().addObserverForName(
        kNetworkReachabilityChangedNotification, nullptr,
        [&](const NSNotification& n) { posted.push_back(n.object); });

    // Goes from Wi-Fi with internet to Wi-Fi without. Only the internet probe's own answer
    // changes, so it alone calls back and posts.
    NetworkMonitor::shared().simulate(NetworkConditions::wifiWithoutInternet());
    EXPECT_TRUE(internetChanges.empty());
    pump();
    EXPECT_EQ(internetChanges, (std::vector<NetworkStatus>{NotReachable}));
    EXPECT_EQ(wifiChanges, 0);  // Wi-Fi stayed up
    EXPECT_EQ(posted, (std::vector<const void*>{internet.get()}));

    // Repeating the conditions already in force adds no change. The move to cellular then gives
    // each probe one: the internet probe goes to WWAN and the Wi-Fi probe loses its link.
    NetworkMonitor::shared().simulate(NetworkConditions::wifiWithoutInternet());
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    pump();
    EXPECT_EQ(internetChanges, (std::vector<NetworkStatus>{NotReachable, ReachableViaWWAN}));
    EXPECT_EQ(wifiChanges, 1);

    internet->stopNotifier();
    wifi.reset();  // a probe that is gone hears nothing
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    pump();
    EXPECT_EQ(internetChanges.size(), 2u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
