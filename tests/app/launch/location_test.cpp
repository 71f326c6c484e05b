/*
 * Feeds simulated fixes and failures to a launching app and checks what lands in the user defaults
 * and which "set.mobile.pushuser" requests go out. Events are scheduled before launch(), and
 * advance() then moves the clock past them. A fix is stored with its geocoded city and registers a
 * signed-in member; a failure stores no city but still registers the device, for a guest as well.
 */
#include <gtest/gtest.h>

#include "app/launch/app_delegate.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/device_identity.hpp"
#include "platform/device/location.hpp"
#include "platform/vendor/push_service.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

// Equals the centre of the place loaded in resetLocation(), so a fix here geocodes to that city.
const CLLocation kTarnwick(31.2304, 121.4737);

class LocationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        resetLocation();
        defaults().setBool(true, "firstLaunch");
        transport().on("", "set.mobile.pushuser", Reply::json(envelope({{{"state", 1}}})));
    }
    // Called again for every table case, because the cases share one fixture and would otherwise
    // inherit earlier simulated events.
    static void resetLocation()
    {
        LocationSimulator::reset();
        // One place with a radius of 5000 is known; a fix at (10, 10) lies far outside it and
        // yields no city.
        LocationSimulator::loadPlaces(Json::array(
            {{{"latitude", 31.2304}, {"longitude", 121.4737}, {"radius", 5000}, {"locality", "塔恩维克市"}}}));
    }
    std::vector<Json> pushUserRecords()
    {
        std::vector<Json> records;
        for (const auto& request : transport().requestsNamed("set.mobile.pushuser")) records.push_back(paramsOf(request));
        return records;
    }
};

TEST_F(LocationTest, TheFirstFixIsStoredWithItsCityAndAMemberIsRegistered)
{
    // Guards the location step for a guest and a member, and a fix without a place.
    struct Case {
        const char* name;
        bool member;
        CLLocation fix;
        // Json rather than a string, so that nullptr can express that no city is stored.
        Json city;
        std::size_t records;
    };
    const std::vector<Case> cases{
        {"guest", false, kTarnwick, "塔恩维克市", 0},
        {"member", true, kTarnwick, "塔恩维克市", 1},
        {"member, no place", true, CLLocation(10, 10), nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport().clearRecord();
        resetLocation();
        // Logged out first, so the guest case does not depend on what ran before; member cases
        // sign in afterwards.
        defaults().setBool(false, "isLogin");
        if (c.member) signIn({{"userid", 10086}});
        LocationSimulator::scheduleFix(1.0, c.fix);
        launch();
        // The previous case ended with this flag true, so from the second case on this also shows
        // that it is false again before a fix arrives.
        EXPECT_FALSE(defaults().boolForKey("dingwei"));
        advance(1.0);
        // One fix ends the updates at once, while the geocoding answer is still pending.
        EXPECT_FALSE(delegate->locationManager->isUpdating());
        advance(5.0);  // geocoding
        EXPECT_EQ(defaults().doubleForKey("lat"), c.fix.coordinate.latitude);
        EXPECT_EQ(defaults().doubleForKey("lon"), c.fix.coordinate.longitude);
        EXPECT_EQ(defaults().objectForKey("city"), c.city);
        EXPECT_TRUE(defaults().boolForKey("dingwei"));
        auto records = pushUserRecords();
        ASSERT_EQ(records.size(), c.records);
        if (c.records) {
            EXPECT_EQ(records[0]["uid"], "10086");
            EXPECT_EQ(records[0]["type"], "2");
            EXPECT_EQ(records[0]["model"], "iPhone");
            // A missing city stays null in the defaults but is sent as "未知城市".
            EXPECT_EQ(records[0]["city"], c.city.is_null() ? Json("未知城市") : c.city);
            EXPECT_EQ(records[0]["sn"], DeviceIdentity::serialNumber());
        }
        // The distance filter and the stop leave one fix per launch.
        LocationSimulator::scheduleFix(1.0, CLLocation(c.fix.coordinate.latitude + 1, c.fix.coordinate.longitude));
        advance(10.0);
        // The later fix is one degree further north: for the first case 31.2304 must stay and not
        // become 32.2304, and no further record may appear.
        EXPECT_EQ(defaults().doubleForKey("lat"), c.fix.coordinate.latitude);
        EXPECT_EQ(pushUserRecords().size(), c.records);
    }
    EXPECT_EQ(LocationSimulator::authorizationRequests().front(), "always");
}

TEST_F(LocationTest, AFailureRegistersTheDeviceOnceWithTheMembersId)
{
    // Guards the failure record: the signed-in member's id (the Part read a key nothing writes),
    // "未知城市", and one record per launch however often the failure comes.
    signIn({{"userid", 10086}});
    // With a token granted before the launch, the failure record's "sn" is the push registration
    // id; the records after a fix above carry the device serial number.
    PushStandIn::grantDeviceToken("token-1");
    LocationSimulator::scheduleFailure(1.0, kCLErrorDenied);
    LocationSimulator::scheduleFailure(2.0, kCLErrorLocationUnknown);
    launch();
    advance(5.0);
    auto records = pushUserRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["uid"], "10086");
    EXPECT_EQ(records[0]["city"], "未知城市");
    EXPECT_EQ(records[0]["sn"], PushService::registrationID());
    EXPECT_FALSE(defaults().boolForKey("dingwei"));
    EXPECT_TRUE(defaults().objectForKey("city").is_null());

    // A guest is sent as "0".
    transport().clearRecord();
    // Just the login flag is switched off and the member's id is not removed here, so "0" shows
    // that the flag decides.
    defaults().setBool(false, "isLogin");
    LocationSimulator::scheduleFailure(1.0, kCLErrorDenied);
    launch();
    advance(5.0);
    ASSERT_EQ(pushUserRecords().size(), 1u);
    EXPECT_EQ(pushUserRecords()[0]["uid"], "0");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
