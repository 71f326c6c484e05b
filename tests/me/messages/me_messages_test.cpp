// The message centre: the push content table, what a push row opens, the row heights and when the
// notices are asked for.
#include "me/messages/push_content.hpp"
#include "me/messages/rq_msg_view_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/me/me_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

TEST(MePushContentTest, FieldsGiveTitlePictureAndTarget)
{
    // Guards the field rules: three fields carry nothing, the picture is always the last field,
    // and a target needs whole numbers (a stray id must not open article 0).
    struct Case {
        // The content is split at "|" into an id, a type, a title and, in last place, the picture.
        // The target pairs a screen's class name with the arguments it is opened with; nullopt
        // means that the push opens nothing.
        std::string content;
        std::string title, picture;
        std::optional<std::pair<std::string, Json>> target;
    };
    // "101|0|标题" has only three fields, so even its title gives way to the fallback text. The row
    // for 31 has five fields and still takes the last one as its picture. Type 0 passes the id on
    // as the number 101, type 5 as the text "710". "12|0x" must open nothing: a reader that
    // stopped at the "0" would take it for type 0 and open article 12.
    const std::vector<Case> cases{
        {"101|0|标题", "暂无标题内容", "", std::nullopt},
        {"101|0|地铁通车|http://p/1.jpg",
         "地铁通车",
         "http://p/1.jpg",
         {{"DOVuzaDetailViewController", {{"newsId", 101}}}}},
        {"31|11|港口专题|副题|http://p/2.jpg",
         "港口专题",
         "http://p/2.jpg",
         {{"DOVuzaSpecialTopicViewController", {{"connectId", 31}}}}},
        {"710|5|议事厅直播|http://p/3.jpg",
         "议事厅直播",
         "http://p/3.jpg",
         {{"ZhiBoDetailVC", {{"pushLiveID", "710"}}}}},
        {"7|7|读者节|http://p/4.jpg", "读者节", "http://p/4.jpg", std::nullopt},
        {"abc|0|坏的编号|http://p/5.jpg", "坏的编号", "http://p/5.jpg", std::nullopt},
        {"12|0x|坏的类型|http://p/6.jpg", "坏的类型", "http://p/6.jpg", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto push = nw::me::readPushContent(c.content);
        EXPECT_EQ(push.title, c.title) << c.content;
        EXPECT_EQ(push.picture, c.picture) << c.content;
        EXPECT_EQ(push.target, c.target) << c.content;
    }
}

class MeMessagesTest : public MeTest {
protected:
    void SetUp() override
    {
        MeTest::SetUp();
        signIn({{"userid", 10086}});
        // Row 0 has four fields and can open article 101; row 1 has three, so it is listed but
        // leads nowhere. The tap checks and the counts of two visible cells rest on this pair.
        transport().on(
            "", "get.mobile.pushmsg",
            Reply::json(meEnvelope(
                {{{"id", 1}, {"content", "101|0|地铁通车|http://p/1.jpg"}, {"sendtime", "2026-12-14 07:00:00"}},
                 {{"id", 2}, {"content", "102|0|短"}, {"sendtime", "2026-12-14 06:00:00"}}})));
    }
};

TEST_F(MeMessagesTest, NoticesAreAskedForEachTimeTheirEmptyPageShowsAndAPushRowOpensItsTarget)
{
    // Guards the notices' loading rule: an empty list is asked again, a list with rows is not.
    transport().on("", "get.member.systemnotify", Reply::json(meEnvelope(Json::array())));
    auto screen = open(UIViewController::make<RQMsgViewController>());
    // Opening the screen shows the pushes, so the notices must not have been asked for yet.
    EXPECT_TRUE(transport().requestsNamed("get.member.systemnotify").empty());
    screen->btnClickedForSystem();
    pump();
    screen->btnClickedForPush();
    screen->btnClickedForSystem();
    pump();
    EXPECT_EQ(transport().requestsNamed("get.member.systemnotify").size(), 2u);
    // The third visit to the notices gets one row, and the fourth finds that row and stays quiet.
    // The requests therefore go 1, 2, 3 and remain at 3.
    transport().once(
        "", "get.member.systemnotify",
        Reply::json(meEnvelope({{{"mid", 1}, {"message", "维护通知"}, {"addtime", "2026-12-14 06:00:00"}}})));
    screen->btnClickedForPush();
    screen->btnClickedForSystem();
    pump();
    screen->btnClickedForPush();
    screen->btnClickedForSystem();
    pump();
    EXPECT_EQ(transport().requestsNamed("get.member.systemnotify").size(), 3u);
    // The account was signed in with the number 10086, but the request carries it as text, as it
    // does the page size; the page index stays a number.
    EXPECT_EQ(sentParameters(transport(), "get.member.systemnotify").back(),
              (Json{{"userid", "10086"}, {"pageIndex", 1}, {"pageSize", "10"}}));
    EXPECT_EQ(sentParameters(transport(), "get.mobile.pushmsg").front(),
              (Json{{"num", "40"}, {"mobiletype", "2"}, {"pageIndex", 1}, {"pageSize", "20"}}));
    // Three taps give one opened screen: push row 1 has no target, push row 0 opens its article,
    // and the row of the notices table opens nothing.
    screen->didSelectRowAtIndexPath(*screen->table(0), NSIndexPath::indexPathForRow(1, 0));
    screen->didSelectRowAtIndexPath(*screen->table(0), NSIndexPath::indexPathForRow(0, 0));
    screen->didSelectRowAtIndexPath(*screen->table(1), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(takeOpened(), std::vector<std::string>{"DOVuzaDetailViewController"});
}

TEST_F(MeMessagesTest, AFailedPullDownKeepsThePushesDrawn)
{
    // Guards the pull offline: the rows stay on screen for the next draw and the header stops.
    auto screen = open(UIViewController::make<RQMsgViewController>());
    auto pushes = screen->table(0);
    ASSERT_EQ(pushes->visibleCells().size(), 2u);
    // The failure is scripted for a single request, so it must be set after open() has loaded the
    // two rows and before the drag.
    transport().once("", "get.mobile.pushmsg", Reply::failure(nw::HttpError::Code::NotConnectedToInternet));
    // The touch is given in window coordinates, so a point inside the table is converted first;
    // the drag then moves it 200 points down.
    const CGPoint top = pushes->convertPointToView({160, 40}, nullptr);
    nw::drag(top, {top.x, top.y + 200}, 0.5, 10);
    pump();
    advance(1.0);
    pump();
    nw::drawScreen();
    // One request came from opening and one from the pull. Without this count the test would also
    // pass if the drag had never started a refresh.
    EXPECT_EQ(transport().requestsNamed("get.mobile.pushmsg").size(), 2u);
    EXPECT_EQ(pushes->visibleCells().size(), 2u);
    EXPECT_EQ(pushes->refreshHeader()->state(), nw::RefreshStateIdle);
}

TEST_F(MeMessagesTest, APushRowIsAHundredPointsHighAndScalesOnTallScreens)
{
    // Guards the height rule: 667-point screens keep 100, 736-point screens get 736 / 667 * 100.
    for (const auto& [profile, height] :
         {std::pair{nw::ScreenProfile::phone47(), 100.0}, std::pair{nw::ScreenProfile::phone55(), 736.0 / 667 * 100}}) {
        // The profile is set before the screen is made, so that the screen is built for that size.
        // 736 / 667 * 100 gives about 110.34 points.
        UIScreen::setProfile(profile);
        auto screen = open(UIViewController::make<RQMsgViewController>());
        EXPECT_NEAR(*screen->heightForRowAtIndexPath(*screen->table(0), NSIndexPath::indexPathForRow(0, 0)), height,
                    0.01);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
