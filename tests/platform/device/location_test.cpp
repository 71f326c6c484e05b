/*
 * Checks location updates and reverse geocoding against a simulator that runs on the test clock.
 * Fixes, failures and authorization changes are scheduled or set on the simulator, the clock is
 * advanced, and a recording delegate turns every callback into a short string with the second it
 * came. Because the clock moves only when a test moves it, the logs can be compared exactly, times
 * included. The geocoder is tested with a small table of places and a fixed delay.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/device/location.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Logs each callback as text. With listForm off, the list callback returns false, which tells the
// manager it was not handled, and the single-location callback is used in its place.
struct Recorder : CLLocationManagerDelegate {
    bool listForm = true;
    std::vector<std::string> log;
    std::vector<std::optional<CLLocation>> olds;
    // Serves only as a switch: when set, the recorder stops whichever manager called it, from
    // inside the callback.
    std::shared_ptr<CLLocationManager> stopAfterFirst;

    // Whole seconds since the test epoch, rounded to the nearest, so 3.5 is logged as 4.
    static std::string at() { return "@" + std::to_string(int(std::lround(RunLoop::main().now() - kTestEpoch))); }
    // Thousandths of a degree as integers, so latitude 32.455 reads 32455. Rounding keeps
    // floating-point noise out of the compared strings.
    static std::string where(const CLLocation& l)
    {
        return std::to_string(int(std::lround(l.coordinate.latitude * 1000))) + "," +
               std::to_string(int(std::lround(l.coordinate.longitude * 1000)));
    }
    bool didUpdateLocations(CLLocationManager& m, const std::vector<CLLocation>& locations) override
    {
        if (!listForm) return false;
        log.push_back("fix " + where(locations.at(0)) + at());
        if (stopAfterFirst) m.stopUpdatingLocation();
        return true;
    }
    void didUpdateToLocation(CLLocationManager&, const CLLocation& l, const std::optional<CLLocation>& old) override
    {
        log.push_back("single " + where(l) + at());
        olds.push_back(old);
    }
    void didFailWithError(CLLocationManager&, const CLError& e) override
    {
        log.push_back("fail " + std::to_string(e.code) + at());
    }
    void didChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus s) override
    {
        log.push_back("auth " + std::to_string(int(s)));
    }
};

class LocationTest : public PlatformTest {};

TEST_F(LocationTest, FixesArriveInOrderOnTheClockThroughTheDistanceFilterUntilStopped)
{
    auto manager = CLLocationManager::make();
    auto rec = std::make_shared<Recorder>();
    manager->delegate = rec;
    // Updating starts before permission is granted. The manager must remember this, since fixes
    // are expected once the request is answered.
    manager->startUpdatingLocation();
    // Both requests are recorded, but the status changes once, to always, and the log therefore
    // holds a single "auth 3".
    manager->requestAlwaysAuthorization();
    manager->requestWhenInUseAuthorization();
    ASSERT_TRUE(CLLocationManager::locationServicesEnabled());
    manager->desiredAccuracy = kCLLocationAccuracyBest;
    manager->distanceFilter = 1000;

    // With a filter of 1000 m the distance counts from the last delivered fix: 0.001 degrees of
    // latitude is about 111 m and is held back, while 0.045 degrees is about 5 km and passes.
    LocationSimulator::scheduleFix(1, CLLocation(32.455, 119.923));
    LocationSimulator::scheduleFix(2, CLLocation(32.456, 119.923));  // about 110 m away: filtered
    LocationSimulator::scheduleFix(3, CLLocation(32.500, 119.923));  // 5 km away
    advance(3.5);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"auth 3", "fix 32455,119923@1", "fix 32500,119923@3"}));
    EXPECT_EQ(LocationSimulator::authorizationRequests(), (std::vector<std::string>{"always", "whenInUse"}));
    EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::AuthorizedAlways);
    // The location carries the time of its fix, second 3, although the clock already stands at
    // 3.5.
    ASSERT_TRUE(manager->location());
    EXPECT_DOUBLE_EQ(manager->location()->timestamp.timeIntervalSince1970(), kTestEpoch + 3);

    // Stopping after the first fix: nothing follows.
    auto second = CLLocationManager::make();
    auto first = std::make_shared<Recorder>();
    first->stopAfterFirst = second;
    second->delegate = first;
    second->startUpdatingLocation();
    pump();  // the known position comes at once
    LocationSimulator::scheduleFix(1, CLLocation(31.0, 120.0));
    advance(2);
    // The single entry is the position already known, delivered at 3.5 seconds and so logged as
    // @4. The fix at latitude 31 must not appear, because the recorder stopped the manager inside
    // the first callback.
    EXPECT_EQ(first->log, (std::vector<std::string>{"fix 32500,119923@4"}));
}

TEST_F(LocationTest, TheSingleFormIsUsedWhenTheListFormIsNotAnswered)
{
    // Permission is set before the manager has a delegate, so the log below has no "auth" entry.
    LocationSimulator::setAuthorization(CLAuthorizationStatus::AuthorizedWhenInUse);
    auto manager = CLLocationManager::make();
    auto rec = std::make_shared<Recorder>();
    rec->listForm = false;
    manager->delegate = rec;
    manager->startUpdatingLocation();
    LocationSimulator::scheduleFix(1, CLLocation(30, 120));
    LocationSimulator::scheduleFix(2, CLLocation(31, 121));
    advance(2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"single 30000,120000@1", "single 31000,121000@2"}));
    // The previous location is empty for the first fix and is the first fix for the second.
    ASSERT_EQ(rec->olds.size(), 2u);
    EXPECT_FALSE(rec->olds[0]);
    EXPECT_EQ(rec->olds[1]->coordinate, CLLocationCoordinate2DMake(30, 120));
}

TEST_F(LocationTest, RefusalServicesOffAndScriptedFailuresReachTheDelegate)
{
    // Scripts the user's reply: the request below is refused, giving status 2 and error code 1,
    // which is "denied" in Core Location. The fix scheduled for second 1 must not get through.
    LocationSimulator::setAuthorizationAnswer(false);
    auto manager = CLLocationManager::make();
    auto rec = std::make_shared<Recorder>();
    manager->delegate = rec;
    manager->startUpdatingLocation();
    manager->requestWhenInUseAuthorization();
    LocationSimulator::scheduleFix(1, CLLocation(30, 120));
    advance(2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"auth 2", "fail 1@0"}));

    rec->log.clear();
    LocationSimulator::setAuthorization(CLAuthorizationStatus::AuthorizedWhenInUse);
    // Permission is now granted but the services are off. Restarting the manager in this state has
    // to report the failure again, which is why the expected list has code 1 twice in second 2.
    LocationSimulator::setServicesEnabled(false);
    pump();
    manager->stopUpdatingLocation();
    manager->startUpdatingLocation();
    pump();
    // The manager is not restarted after the services return. That the scheduled failure, code 0,
    // still arrives shows that the failed start left it updating.
    LocationSimulator::setServicesEnabled(true);
    LocationSimulator::scheduleFailure(1, kCLErrorLocationUnknown);
    advance(1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"auth 4", "fail 1@2", "fail 1@2", "fail 0@3"}));
}

TEST_F(LocationTest, ReverseGeocodingAnswersFromTheTableAfterItsDelay)
{
    // The return value counts the entries taken. An entry without coordinates, one with latitude
    // 200 and one that is no object are skipped without spoiling the rest; a name is enough for
    // the other fields to be left out.
    const int added = LocationSimulator::loadPlaces(Json::parse(R"([
        {"latitude": 32.455, "longitude": 119.923, "radius": 20000, "locality": "泰州市", "subLocality": "海陵区",
         "state": "江苏省", "country": "中国"},
        {"latitude": 31.23, "longitude": 121.47, "radius": 30000, "locality": "上海市"},
        {"locality": "no coordinates"},
        {"latitude": 200, "longitude": 0, "locality": "off the globe"},
        "not an object"
    ])"));
    EXPECT_EQ(added, 2);

    struct Case {
        CLLocation where;
        std::string locality;
        int error;
    };
    // An error of -1 stands for none. The first two points lie within 1 km and 3 km of their table
    // entries, well inside the radius; the point at 0, 0 is far from both and must give an error
    // with no placemark.
    const Case cases[] = {
        {CLLocation(32.46, 119.93), "泰州市", -1},
        {CLLocation(31.25, 121.45), "上海市", -1},
        {CLLocation(0, 0), "", kCLErrorGeocodeFoundNoResult},
    };
    for (const Case& c : cases) {
        auto geocoder = CLGeocoder::make();
        std::vector<CLPlacemark> marks;
        int error = -1;
        bool called = false;
        geocoder->reverseGeocodeLocation(c.where, [&](const auto& m, const auto& e) {
            called = true;
            marks = m;
            if (e) error = e->code;
        });
        // Brackets the delay: no answer at 0.15 seconds, an answer by 0.25.
        advance(0.15);
        EXPECT_FALSE(called);
        advance(0.1);
        ASSERT_TRUE(called);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(marks.empty() ? "" : marks[0].locality, c.locality);
    }

    auto geocoder = CLGeocoder::make();
    std::vector<CLPlacemark> marks;
    geocoder->reverseGeocodeLocation(CLLocation(32.46, 119.93), [&](const auto& m, const auto&) { marks = m; });
    advance(1);
    ASSERT_EQ(marks.size(), 1u);
    // The dictionary uses its own key names: the locality comes out under "City".
    EXPECT_EQ(marks[0].addressDictionary(),
              Json({{"City", "泰州市"}, {"SubLocality", "海陵区"}, {"State", "江苏省"}, {"Country", "中国"}}));

    // Cancelling still calls the completion, with the cancel error, and the same geocoder can be
    // used again at once. Being offline gives the network error, and the two answers come in the
    // order of the requests.
    std::vector<int> errors;
    geocoder->reverseGeocodeLocation(CLLocation(32.46, 119.93), [&](const auto&, const auto& e) {
        errors.push_back(e ? e->code : -1);
    });
    geocoder->cancelGeocode();
    LocationSimulator::setGeocodeOffline(true);
    geocoder->reverseGeocodeLocation(CLLocation(32.46, 119.93), [&](const auto&, const auto& e) {
        errors.push_back(e ? e->code : -1);
    });
    advance(1);
    EXPECT_EQ(errors, (std::vector<int>{kCLErrorGeocodeCanceled, kCLErrorNetwork}));
}

TEST_F(LocationTest, DistanceIsTheGreatCircleDistance)
{
    // One degree of arc on the mean Earth radius of 6371.0088 km.
    EXPECT_NEAR(CLLocation(0, 0).distanceFromLocation(CLLocation(0, 1)), 111195.08, 0.01);
    // Along a meridian the result equals that along the equator, as it must on a sphere: 6371008.8
    // m * pi / 180 = 111195.08 m.
    EXPECT_NEAR(CLLocation(0, 0).distanceFromLocation(CLLocation(1, 0)), 111195.08, 0.01);
    EXPECT_DOUBLE_EQ(CLLocation(32, 119).distanceFromLocation(CLLocation(32, 119)), 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
