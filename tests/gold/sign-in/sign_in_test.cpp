#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "gold/sign-in/rq_calendar_model.hpp"
#include "gold/sign-in/rq_sign_in_view_controller.hpp"
#include "gold/sign-in/sign_in_view_controller.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Json signMonth(long firstWeekday, int days, int today, bool todaySigned, const char* gold)
{
    Json list = Json::array();
    for (int day = 1; day <= days; ++day)
        list.push_back({{"dayweek", (firstWeekday + day - 1) % 7},
                        {"mouthday", day},
                        {"issign", day < today && day % 2 ? 1 : 0},
                        {"istaday", day == today ? "1" : "0"}});
    if (days) list[0]["dayweek"] = firstWeekday;
    return {{"data", Json::array({{{"daylist", list},
                                   {"dayandyear", "2026年12月"},
                                   {"userscore", gold},
                                   {"homescore", "120"},
                                   {"todaysigned", todaySigned ? 1 : 0}}})},
            {"verification", 1}};
}

// Guards the calendar's placing: the first day's weekday (Sunday as 0 or 7) gives the blank cells,
// an empty or missing month gives no cells, and keys the record does not know change nothing.
TEST(SignInCalendarTest, TheFirstWeekdayPlacesTheMonth)
{
    const struct {
        long dayweek;
        long blanks;
    } cases[] = {{0, 0}, {7, 0}, {3, 3}, {6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayweek);
        const auto model = RQCalendarModel::fromReply(signMonth(c.dayweek, 31, 16, false, "35"));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->firstDayOffset(), c.blanks);
        EXPECT_EQ(model->cellCount(), c.blanks + 31);
        EXPECT_EQ(model->dayAtCell(c.blanks - 1), nullptr);
        ASSERT_NE(model->dayAtCell(c.blanks), nullptr);
        EXPECT_EQ(model->dayAtCell(c.blanks)->mouthday, 1);
        EXPECT_EQ(model->todayCell(), c.blanks + 15);
    }
    // A 31-day month starting on a Saturday needs six rows of seven.
    EXPECT_GT(RQCalendarModel::fromReply(signMonth(6, 31, 1, false, "0"))->cellCount(), 35);

    const auto empty = RQCalendarModel::fromRecord({{"daylist", Json::array()}, {"surplus", 1}});
    EXPECT_EQ(empty.cellCount(), 0);
    EXPECT_EQ(RQCalendarModel::fromRecord(Json::object()).cellCount(), 0);
    EXPECT_EQ(RQCalendarModel::fromRecord(Json::object()).todaysigned, 0);
    EXPECT_FALSE(RQCalendarModel::fromReply({{"data", Json::array()}}));
}

class SignInScreenTest : public UiTest {
protected:
    std::shared_ptr<RQSignInViewController> open(const Json& month)
    {
        RQUser::saveUserInfo({{"userid", "10086"}, {"priceNum", "35"}, {"isMemberOfHomeAccount", "0"}});
        transport().on("", "get.member.signlog", ScriptedTransport::Reply::json(month));
        navigation = showNavigation();
        auto screen = UIViewController::make<RQSignInViewController>();
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    std::size_t signCalls() { return transport().requestsNamed("set.member.signrecord").size(); }

    std::shared_ptr<UINavigationController> navigation;
};

// Guards one sign-in per visit: taps while the call runs and after a success send nothing more,
// today's cell plays the stamp, the overlay comes 2.0 s later with the amount, the pulse stops,
// and the gold shown is the new month's, not a sum of the label.
TEST_F(SignInScreenTest, ASignInCountsOnce)
{
    auto screen = open(signMonth(2, 31, 16, false, "35"));
    EXPECT_EQ(screen->buttonLabel->text(), "点击签到");
    EXPECT_EQ(screen->goldLabel->text(), "当前金币：35");
    ASSERT_TRUE(screen->pulseTimer);
    EXPECT_EQ(screen->grid->numberOfItemsInSection(0), 33);

    transport().on("", "set.member.signrecord",
                   ScriptedTransport::Reply::json(
                       {{"data", Json::array({{{"state", 1}, {"SignInScore", "5"}, {"msg", "签到成功"}}})}}));
    transport().on("", "get.member.signlog", ScriptedTransport::Reply::json(signMonth(2, 31, 16, true, "40")));
    transport().setHolding(true);
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(signCalls(), 1u);
    transport().setHolding(false);
    transport().releaseAll();
    pump();
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_EQ(signCalls(), 1u);
    EXPECT_EQ(screen->goldLabel->text(), "当前金币：40");

    auto today = std::dynamic_pointer_cast<RQSignCollectionCell>(
        screen->grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2 + 15, 0)));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->imgView->animationImages.size(), 24u);
    EXPECT_DOUBLE_EQ(today->imgView->animationDuration, 2.0);

    advance(1.9);
    EXPECT_FALSE(screen->successView->superview());
    advance(0.2);
    ASSERT_TRUE(screen->successView->superview());
    EXPECT_EQ(screen->labMoney->text(), "获得5金币");
    EXPECT_EQ(screen->buttonLabel->text(), "今日已签到");
    EXPECT_FALSE(screen->pulseTimer);
    screen->ControlClickedForDismiss();
    EXPECT_FALSE(screen->successView->superview());
}

// Guards the refusal and the day already signed: the server's words show for a second and
// nothing changes; opened signed, no pulse runs and a tap still asks the server.
TEST_F(SignInScreenTest, TheServerDecides)
{
    auto screen = open(signMonth(0, 30, 16, true, "40"));
    EXPECT_EQ(screen->buttonLabel->text(), "今日已签到");
    EXPECT_FALSE(screen->pulseTimer);
    transport().on("", "set.member.signrecord",
                   ScriptedTransport::Reply::json(
                       {{"data", Json::array({{{"state", 0}, {"msg", "今天已经签过到了，明天再来吧"}}})}}));
    resetToasts();
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_EQ(toastLog().size(), 1u);
    EXPECT_EQ(toastLog()[0].text, "今天已经签过到了，明天再来吧");
    EXPECT_DOUBLE_EQ(toastLog()[0].duration, 1.0);
    screen->signButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_EQ(signCalls(), 2u);
    advance(3);
    EXPECT_FALSE(screen->successView->superview());
}

// Guards the halo's pulse on the virtual clock: it grows at once and every 4 s, and stops when
// the screen leaves.
TEST_F(SignInScreenTest, TheHaloPulsesEveryFourSeconds)
{
    auto screen = open(signMonth(2, 31, 16, false, "35"));
    ASSERT_TRUE(screen->pulseTimer);
    EXPECT_DOUBLE_EQ(screen->pulseTimer->timeInterval(), 4.0);
    EXPECT_TRUE(screen->pulseTimer->isValid());
    navigation->popViewControllerAnimated(false);
    pump();
    EXPECT_FALSE(screen->pulseTimer);
}

// Guards the older user centre's sign-in: a day stored as signed is refused on the phone; a
// success shows the bare amount, the family's gold as the server now counts it, and counts once.
TEST_F(SignInScreenTest, TheOlderUserCentresSignInCountsOnce)
{
    RQUser::saveUserInfo({{"userid", "10086"}, {"priceNum", "35"}, {"HomeGold", "120"},
                          {"isMemberOfHomeAccount", "1"}, {"isSigned", "1"}});
    navigation = showNavigation();
    auto screen = UIViewController::make<RQSignInVC>();
    navigation->pushViewController(screen, false);
    pump();
    EXPECT_EQ(screen->plateLabel->text(), "家庭金币：120");
    resetToasts();
    screen->signIn();
    pump();
    EXPECT_EQ(signCalls(), 0u);
    ASSERT_EQ(toastLog().size(), 1u);
    EXPECT_EQ(toastLog()[0].text, "您已经签到～");
    EXPECT_DOUBLE_EQ(toastLog()[0].duration, 1.0);

    RQUser::saveUserInfo({{"userid", "10086"}, {"priceNum", "35"}, {"HomeGold", "120"},
                          {"isMemberOfHomeAccount", "1"}, {"isSigned", "0"}});
    transport().on("", "set.member.signrecord",
                   ScriptedTransport::Reply::json({{"data", Json::array({{{"state", 1}, {"SignInScore", "5"}}})}}));
    transport().on("", "get.member.information",
                   ScriptedTransport::Reply::json(
                       {{"data", Json::array({{{"priceNum", "35"}, {"HomeGold", "125"}, {"isHomeAccountMaster", 1}}})},
                        {"verification", 1}}));
    screen->signIn();
    screen->signIn();
    pump();
    EXPECT_EQ(signCalls(), 1u);
    EXPECT_EQ(screen->plateLabel->text(), "家庭金币：125");
    EXPECT_FALSE(screen->overlay->hidden());
    advance(1.6);
    EXPECT_EQ(screen->amountLabel->text(), "5");
    advance(3);
    EXPECT_TRUE(screen->overlay->hidden());
    screen->signIn();
    pump();
    EXPECT_EQ(signCalls(), 1u);
}

// Guards the older sign-in opened without a member id: it asked the server for member "(null)"
// (the missing id became that text and passed the check for an empty one); it asks for the
// signed-in member instead, and for the one it was given when given one.
TEST_F(SignInScreenTest, TheOlderSignInAsksForTheGivenMemberOrTheSignedInOne)
{
    nw::gold::registerOlderSignInScreen();
    RQUser::saveUserInfo({{"userid", "10086"}, {"priceNum", "35"}});
    navigation = showNavigation();
    const struct {
        const char* what;
        Json arguments;
        const char* asked;
    } cases[] = {
        {"no id", Json::object(), "10086"},
        {"a null id", {{"strID", nullptr}}, "10086"},
        {"an id", {{"strID", "20001"}}, "20001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport().clearRecord();
        auto screen = ScreenBlocks::make(SignInViewController::kClassName, c.arguments, {});
        ASSERT_TRUE(screen);
        navigation->pushViewController(screen, false);
        pump();
        const auto asked = sentParameters(transport(), "get.member.information");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]["userid"], c.asked);
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
