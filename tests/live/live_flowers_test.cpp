// The live room's flowers on the virtual clock with the scripted transport: the widget by live and
// member, earning every five minutes, giving, the hint toast, pausing while covered, the flight.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/screens/screen_registry.hpp"
#include "live/room/live_flowers.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/barrage_renderer.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/live/live_screen_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Builds the detail reply for live 740, the same id that open() hands to the screen, so a test
// varies only the kind, the state and the number of flowers.
Json flowerDetail(double liveclass, double livestate, double flowers)
{
    return envelope(Json::array({{{"Liveclass", liveclass}, {"livestate", livestate}, {"liveid", "740"}, {"livename", "停车难"},
                                  {"flowers", flowers}, {"isguest", 0}}}));
}

// One accepting reply serves both calls, earning and giving a flower.
const Json kAccepted = envelope(Json::array({{{"state", 1}}}));

// Searches exactly two levels down: the hint label must sit in a box that is itself a direct
// subview of the given view. A label placed directly on the view, or nested deeper, is not found.
bool hintShown(UIView& view)
{
    for (const auto& box : view.subviews())
        for (const auto& inner : box->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(inner); label && label->text() == "暂无可送花朵") return true;
    return false;
}

class LiveFlowersTest : public LiveScreenTest {
protected:
    void SetUp() override
    {
        LiveScreenTest::SetUp();
        // Loopback port 1 normally has no listener, so no push should reach these rooms and add to
        // the counted requests. The last argument, 1, replaces any value already in the
        // environment.
        setenv("NEARWELL_LIVE_PUSH", "127.0.0.1:1", 1);
        NetworkMonitor::shared().simulate(NetworkConditions::cellular());
        // These replies stand for the whole test. A single call can still be answered differently
        // with once(), as the failed earning does.
        transport().on("", "get.live.speak", Reply::json(envelope(Json::array())));
        transport().on("", "get.live.flowers", Reply::json(kAccepted));
        transport().on("", "set.live.flowers", Reply::json(kAccepted));
    }
    // Both keys are cleared before anything is set, so a signed-out row that follows a signed-in
    // one inherits neither the login flag nor the user id.
    void signIn(bool in)
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey("isLogin");
        defaults.removeObjectForKey("infoDic");
        if (!in) return;
        defaults.setBool(true, "isLogin");
        defaults.setObject(Json{{"userid", "10086"}}, "infoDic");
    }
    // The detail reply must be scripted before the push, because the room takes its state and
    // flowers from it while loading; pump() then lets that reply arrive. Calling this again with
    // other values scripts the next room.
    std::shared_ptr<RQLiveListDetailController> open(double liveclass, double livestate, double flowers)
    {
        transport().on("", "get.live.detial", Reply::json(flowerDetail(liveclass, livestate, flowers)));
        auto screen = std::dynamic_pointer_cast<RQLiveListDetailController>(
            ScreenRegistry::make("RQLiveListDetailController", {{"liveID", "740"}}));
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // Counts requests since the start of the test, not since the last check, so expected values
    // add up over several rooms.
    std::size_t count(const std::string& call) { return transport().requestsNamed(call).size(); }
};

// Opens a fresh room for each combination and checks which button carries the flowers, whether the
// countdown runs and whether the badge label is kept.
TEST_F(LiveFlowersTest, TheWidgetFollowsStateKindAndMember)
{
    // Guards who earns flowers: only a signed-in member in a running live gets the countdown.
    struct Row {
        double livestate, liveclass;
        bool signedIn;
        const char* button;  // "time", "picture", "separate"
        bool countdown, badgeKept;
    };
    // State 2 with a member gives the countdown for both kinds. Otherwise kind 0 shows the picture
    // button and kind 1 the time button, except that kind 1 in state 4 gets the separate button.
    // The badge label is kept exactly in the rows that use the time button.
    const Row rows[] = {
        {2, 0, true, "time", true, true},        {2, 1, true, "time", true, true},
        {2, 0, false, "picture", false, false},  {2, 1, false, "time", false, true},
        {0, 0, true, "picture", false, false},   {4, 0, false, "picture", false, false},
        {4, 1, true, "separate", false, false},  {0, 1, true, "time", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.livestate) + " " + std::to_string(row.liveclass) + " " + std::to_string(row.signedIn));
        signIn(row.signedIn);
        auto screen = open(row.liveclass, row.livestate, 3);
        std::shared_ptr<UIButton> button = std::string(row.button) == "time"      ? screen->timeButton()
                                           : std::string(row.button) == "picture" ? screen->picButton()
                                                                                  : screen->separateFlowerButton();
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->hidden());
        EXPECT_EQ(screen->countDown() != nullptr, row.countdown);
        EXPECT_EQ(screen->markLabel() != nullptr, row.badgeKept);
        EXPECT_EQ(screen->flowerBadge()->text(), "3");
        EXPECT_EQ(button->layer()->borderColor->hexString(), row.countdown ? "#FF0000" : UIColor::lightGrayColor().hexString());
        if (std::string(row.button) == "separate") {
            EXPECT_EQ(button->frame(), CGRectMake(69, 7, 50, 26));
            EXPECT_EQ(screen->flowerBadge()->frame().origin.x, 104);
            EXPECT_TRUE(screen->timeButton()->hidden());
        }
        // Without a countdown the button holds a still "05:00". Advancing 301 seconds, one more
        // than the earning interval, would expose a timer that runs anyway.
        if (!row.countdown) {
            bool fixed = false;
            for (const auto& view : button->subviews())
                if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == "05:00") fixed = true;
            EXPECT_TRUE(fixed);
            loop().advance(301);
            // The total also covers rooms closed earlier in the loop, so a countdown surviving
            // from one of the first two rows would be caught here.
            EXPECT_EQ(count("get.live.flowers"), 0u);
        }
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

// Walks over the exact edge of the interval: nothing is asked at 299 seconds, and one request goes
// out at 300. The badge gains its plus already at 99, so 98 and one earned flower read "99+".
TEST_F(LiveFlowersTest, FiveMinutesEarnAFlowerAndTheBadgeTurns99Plus)
{
    signIn(true);
    auto screen = open(0, 2, 98);
    EXPECT_EQ(screen->markLabel()->text(), "98");
    loop().advance(299);
    EXPECT_EQ(count("get.live.flowers"), 0u);
    loop().advance(1);
    // The clock only triggers the request; its reply still has to be delivered before the number
    // and the badge can change.
    pump();
    ASSERT_EQ(count("get.live.flowers"), 1u);
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.live.flowers")[0]), Json({{"liveid", "740"}, {"userid", "10086"}}));
    EXPECT_EQ(screen->flowerNum, 99);
    EXPECT_EQ(screen->markLabel()->text(), "99+");
    // The next five minutes started with the call, and a failed one loses its flower.
    transport().once("", "get.live.flowers", Reply::failure(HttpError::TimedOut));
    // A full 300 seconds from the first request bring the second, which takes the one-time
    // failure, so the number stays at 99.
    loop().advance(300);
    pump();
    EXPECT_EQ(count("get.live.flowers"), 2u);
    EXPECT_EQ(screen->flowerNum, 99);
}

// With no flowers the gift stops at the hint and sends nothing. With one flower, two gifts in a
// row both send a request, yet the number ends at 0, not -1, and a single flower flies.
TEST_F(LiveFlowersTest, GivingWithNoneShowsTheHintAndTwoQuickGiftsShareOneFlower)
{
    signIn(true);
    auto screen = open(0, 2, 0);
    screen->Actiondo();
    pump();
    EXPECT_EQ(count("set.live.flowers"), 0u);
    EXPECT_TRUE(hintShown(*screen->view()));
    loop().advance(2.1);
    EXPECT_FALSE(hintShown(*screen->view()));
    navigation->popViewControllerAnimated(false);
    pump();

    auto one = open(0, 2, 1);
    // Taken before the gifts, so that the last check can tell whether a flower or hint box was
    // left behind.
    const std::size_t views = one->view()->subviews().size();
    // No pump() runs between the two calls, so the second gift is made before the reply to the
    // first has been delivered.
    one->Actiondo();
    one->Actiondo();
    pump();
    EXPECT_EQ(count("set.live.flowers"), 2u);
    EXPECT_EQ(one->flowerNum, 0);
    EXPECT_EQ(one->markLabel()->text(), "0");
    EXPECT_TRUE(hintShown(*one->view()));
    // One flower flew (and the hint box shows): both leave by themselves.
    auto flowers = [&] {
        // Flying flowers are told from other image views by width alone: over 25 and at most 37.5,
        // the range flowerFlight() yields. Changing that range means changing this filter.
        std::size_t n = 0;
        for (const auto& view : one->view()->subviews())
            if (std::dynamic_pointer_cast<UIImageView>(view) && view->frame().size.width > 25 && view->frame().size.width <= 37.5) ++n;
        return n;
    };
    EXPECT_EQ(flowers(), 1u);
    // Just longer than the longest flight of 4 seconds.
    loop().advance(4.1);
    EXPECT_EQ(flowers(), 0u);
    EXPECT_FALSE(hintShown(*one->view()));
    EXPECT_LE(one->view()->subviews().size(), views);
}

// Only uncovered time counts: 100 seconds before and 199 after make 299, still too early, and 2
// more pass the 300 mark. The 600 covered seconds would have earned two flowers had the countdown
// kept running.
TEST_F(LiveFlowersTest, TheCountdownStandsStillWhileTheRoomIsCoveredAndGoesOnAfter)
{
    signIn(true);
    auto screen = open(1, 2, 3);
    loop().advance(100);
    navigation->pushViewController(UIViewController::make<UIViewController>(), false);
    pump();
    loop().advance(600);
    EXPECT_EQ(count("get.live.flowers"), 0u);
    navigation->popViewControllerAnimated(false);
    pump();
    loop().advance(199);
    EXPECT_EQ(count("get.live.flowers"), 0u);
    loop().advance(2);
    pump();
    EXPECT_EQ(count("get.live.flowers"), 1u);
}

// Fixed draws pin the geometry by hand, then seeded random draws check the limits. Passing the
// draws in keeps flowerFlight() repeatable.
TEST_F(LiveFlowersTest, AFlowerFliesNoLargerThan37AndAHalfFor2To4Seconds)
{
    const long fixed[][5] = {{0, 0, 0, 0, 0}, {1, 1, 1, 4, 49}, {74, 99, 99, 2, 3}, {151, 2, 50, 9, 100}};
    const CGRect time = CGRectMake(5, 6, 50, 28);
    // All-zero draws reach the upper limits: width 37.5 and 4 seconds.
    const auto first = live::flowerFlight(fixed[0], CGSizeMake(320, 568), false, time);
    EXPECT_EQ(first.start, CGRectMake(253, 170, 37.5, 37.5));
    EXPECT_EQ(first.end, CGRectMake(253, 0, 37.5, 37.5));
    EXPECT_DOUBLE_EQ(first.duration, 4);
    // With the flag set, the start is measured from the time button's frame: x is 5 + 320 - 150 +
    // 1 = 176 and y is 6 + 160 = 166. The end height is the last draw negated, 49 giving -49.
    const auto second = live::flowerFlight(fixed[1], CGSizeMake(320, 568), true, time);
    EXPECT_EQ(second.start, CGRectMake(5 + 320 - 150 + 1, 6 + 160, 37.5, 37.5));
    EXPECT_EQ(second.end, CGRectMake(176 + 1, -49, 37.5, 37.5));
    // On the taller screen the start height scales and is cut to a whole number: 150 * 667 / 568 +
    // 20 = 196.14, so 196. Draws of 99 bring the size near its lower limit, 25 * (1 + 1 / 99) =
    // 25.25.
    const auto third = live::flowerFlight(fixed[2], CGSizeMake(375, 667), false, time);
    EXPECT_NEAR(third.start.size.width, 25 * (1 + 1 / 99.0), 1e-9);
    EXPECT_EQ(third.start.origin.y, std::trunc(150 * 667 / 568.0 + 20));
    EXPECT_EQ(third.end.origin.x, third.start.origin.x - 74);
    // About 2.03 seconds. The looser tolerance allows for single-precision arithmetic.
    EXPECT_NEAR(third.duration, (1 + 1 / 99.0f) * 3 - 1, 1e-5);
    // Fixed seeds make a failing flight repeatable; every second flight sets the flag, so both
    // ways of placing the start are covered.
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        BarrageRandom::seed(seed);
        for (int i = 0; i < 200; ++i) {
            long draws[5];
            for (long& draw : draws) draw = BarrageRandom::random();
            const auto flight = live::flowerFlight(draws, CGSizeMake(320, 568), i % 2 == 0, time);
            EXPECT_LE(flight.start.size.width, 37.5);
            EXPECT_GT(flight.start.size.width, 25);
            EXPECT_GE(flight.duration, 2);
            EXPECT_LE(flight.duration, 4);
            EXPECT_LE(flight.end.origin.y, 0);
            EXPECT_GT(flight.end.origin.y, -50);
        }
    }
    EXPECT_FALSE(RQLiveTool::imageWithMediaURL("http://v.test/a.mp4"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
