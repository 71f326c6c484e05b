// The live room's speaking, replying and share pop with the scripted transport on the 320 x 568
// screen: what each send carries, what it says and which lists it reloads; the pop's frames.
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/device/video_player_view.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/touch.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"
#include "tests/live/live_screen_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Builds the get.live.detial reply with a single room record. Passing 0 opens the room whose top
// picture carries the share button, passing 1 the room with the video player. The livename and url
// come back later as the share pop's title and address, so changing them here breaks that test.
Json roomDetail(double liveclass)
{
    return envelope(Json::array({{{"Liveclass", liveclass}, {"livestate", 2}, {"liveid", "740"}, {"livename", "老城区停车难怎么解"},
                                  {"url", "http://m.test/live/740"}, {"isguest", 1}, {"Livevideourl", "http://127.0.0.1:1/live.m3u8"}}}));
}

// One timeline row written by the host. Its id is what a reply must send as headid, and its
// livespeak can be overwritten by a test that needs pictures or a video.
Json timelineSpeak(int id)
{
    return {{"speakid", id}, {"userid", 10086}, {"username", "主持人"}, {"usertype", 1}, {"speaktime", "2026-12-15 14:00:00"},
            {"livespeak", "发言"}};
}

class LiveSpeakingTest : public LiveScreenTest {
protected:
    // The base set-up has to run first, since the scripted transport and the registered screens
    // come from there. The push address points at the local machine, and the base TearDown clears
    // it again. The standing get.live.speak reply answers both the timeline and the discussion
    // tab, so each list holds speak 31.
    void SetUp() override
    {
        LiveScreenTest::SetUp();
        resetToasts();
        setenv("NEARWELL_LIVE_PUSH", "127.0.0.1:1", 1);
        transport().on("", "get.live.speak", Reply::json(envelope(Json::array({timelineSpeak(31)}))));
    }
    // The detail reply is scripted before the push because the room asks for it while the loop is
    // pumped. The returned room has already received its first replies.
    std::shared_ptr<RQLiveListDetailController> open(double liveclass = 0)
    {
        transport().on("", "get.live.detial", Reply::json(roomDetail(liveclass)));
        auto screen = std::dynamic_pointer_cast<RQLiveListDetailController>(
            ScreenRegistry::make("RQLiveListDetailController", {{"liveID", "740"}}));
        navigation->pushViewController(screen, false);
        pump();
        return screen;
    }
    // Calls of the timeline (type 0) and of the discussion tab (type 1, no "orderby").
    std::pair<std::size_t, std::size_t> listLoads()
    {
        std::size_t timeline = 0, discussion = 0;
        // A call without a type reads as -1 and counts for neither list, and calls with "orderby"
        // are left out of both.
        for (const auto& call : sent("get.live.speak")) {
            if (call.value("type", -1) == 0 && !call.contains("orderby")) ++timeline;
            if (call.value("type", -1) == 1 && !call.contains("orderby")) ++discussion;
        }
        return {timeline, discussion};
    }
};

// Each row opens a fresh room, chooses a plain speak or a reply, sends the same text and compares
// the list loads counted before and after the send.
TEST_F(LiveSpeakingTest, SpeaksAndRepliesCarryTheirFieldsAndReloadTheirLists)
{
    // Guards a guest's id (the number 0), the reply's head id, and which lists each send reloads.
    struct Row {
        const char* name;
        bool reply;
        bool signedIn;
        Reply answer;
        // Compared as a whole with the parameters sent, so a surplus field fails too: a plain
        // speak must not carry a headid.
        Json expected;
        // An empty text means that no toast was logged, or that no alert is visible.
        std::string toast, alert;
        bool timelineReloads, discussionReloads;
    };
    // A guest's id is the number 0 while a member's is the string "10086", and Json tells the two
    // apart. A successful speak reloads the discussion alone, a successful reply the timeline as
    // well, and a refused or failed send neither. The refusal shows the server's msg as an alert.
    const Row rows[] = {
        {"a guest's speak", false, false, Reply::json(envelope(Json::array({{{"state", 1}}}))),
         {{"content", "停车位太少"}, {"liveid", "740"}, {"userid", 0}}, "评论成功", "", false, true},
        {"a member's reply", true, true, Reply::json(envelope(Json::array({{{"state", 1}}}))),
         {{"content", "停车位太少"}, {"liveid", "740"}, {"headid", 31}, {"userid", "10086"}}, "回复成功", "", true, true},
        {"a refused speak", false, true, Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "发言太频繁"}}}))),
         {{"content", "停车位太少"}, {"liveid", "740"}, {"userid", "10086"}}, "", "发言太频繁", false, false},
        {"a failed speak", false, true, Reply::failure(HttpError::TimedOut),
         {{"content", "停车位太少"}, {"liveid", "740"}, {"userid", "10086"}}, "", "", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // The defaults outlive a row, so the sign-in of one row would otherwise turn a later guest
        // into a member.
        defaults.removeObjectForKey("isLogin");
        defaults.removeObjectForKey("infoDic");
        if (row.signedIn) {
            defaults.setBool(true, "isLogin");
            defaults.setObject(Json{{"userid", "10086"}, {"Nolvet", "老李"}}, "infoDic");
        }
        // Emptied per row, so that an empty log below proves this send showed no toast.
        resetToasts();
        auto screen = open();
        ASSERT_TRUE(screen->commentView());
        if (row.reply) {
            // In this room the timeline's speaks are tapped in section 1. The tap opens the row
            // sheet, and item 1 with the first speak then starts the reply that must carry headid
            // 31.
            screen->didSelectRowAtIndexPath(*screen->speakTableView(), NSIndexPath::indexPathForRow(0, 1));
            ASSERT_TRUE(screen->rowSheet());
            screen->didClickedItem(*screen->rowSheet(), 1, screen->lists.modelsArray[0]);
            screen->rowSheet()->removeFromSuperview();
        } else {
            screen->backBarDidClicked(*screen->backBar(), 0);
        }
        // Confirms which of the two modes the room is in before the text goes out.
        EXPECT_EQ(screen->isSpeakToOther(), row.reply);
        // Counted after the room has opened, so its own first loads are not taken for reloads.
        const auto [timeline, discussion] = listLoads();
        transport().once("", "set.live.speak", row.answer);
        // Hands over the object the comment sheet holds, so for a reply the headid depends on what
        // the room stored there.
        screen->commentViewButtonDidClicked(1, "停车位太少", screen->commentView()->object);
        pump();
        ASSERT_FALSE(sent("set.live.speak").empty());
        EXPECT_EQ(sent("set.live.speak").back(), row.expected);
        // The progress display must be gone after a refusal or a timeout as well as after success.
        EXPECT_FALSE(ProgressHud::HUDForView(screen->view()));
        const auto& log = toastLog();
        EXPECT_EQ(log.empty() ? "" : log.back().text, row.toast);
        auto alerts = visibleAlerts();
        EXPECT_EQ(alerts.empty() ? "" : alerts.back()->alertMessage(), row.alert);
        const auto [timelineAfter, discussionAfter] = listLoads();
        // Checks whether the count grew, not by how much. Where no reload is expected, a single
        // extra call fails the row.
        EXPECT_EQ(timelineAfter > timeline, row.timelineReloads);
        EXPECT_EQ(discussionAfter > discussion, row.discussionReloads);
        loop().advance(2);
        navigation->popViewControllerAnimated(false);
        pump();
    }

    // An empty reply asks nothing; an empty plain speak does nothing.
    auto screen = open();
    const std::size_t before = sent("set.live.speak").size();
    // Puts the room in plain mode first, and the row sheet below switches it to a reply, so both
    // empty sends go through their own path.
    screen->backBarDidClicked(*screen->backBar(), 0);
    screen->commentViewButtonDidClicked(1, "", nullptr);
    screen->didSelectRowAtIndexPath(*screen->speakTableView(), NSIndexPath::indexPathForRow(0, 1));
    screen->didClickedItem(*screen->rowSheet(), 1, screen->lists.modelsArray[0]);
    screen->commentViewButtonDidClicked(1, "", screen->lists.modelsArray[0]);
    pump();
    EXPECT_EQ(sent("set.live.speak").size(), before);
    // The last row of the table was checked to leave the log empty, so this toast stems from the
    // empty sends.
    EXPECT_EQ(toastLog().back().text, "回复不能为空，请填写回复");
}

TEST_F(LiveSpeakingTest, TimelinePicturesOpenTheBrowserThatClosesAndAVideoOpensThePlayer)
{
    // Guards the timeline's picture taps (they opened nothing) and the browser's way out when the
    // room keeps no hold on it.
    Json pictures = timelineSpeak(41);
    // Both image addresses have to be taken out of the text, in order, to become the browser's
    // list.
    pictures["livespeak"] = "两张现场<img src=\"http://img.test/a.jpg\"><img src=\"http://img.test/b.jpg\">";
    Json video = timelineSpeak(42);
    video["livespeak"] = "[video]http://video.test/clip.mp4[video]";
    // Takes the place of the reply set in SetUp, so it must come before the room opens.
    transport().on("", "get.live.speak", Reply::json(envelope(Json::array({pictures, video}))));
    auto screen = open(1);
    auto table = screen->speakTableView();
    auto pictureRow = std::dynamic_pointer_cast<RQLiveDetailOnePicCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(pictureRow);
    // Makes sure the tapped cell shows the picture speak, or the checks on the browser would say
    // nothing about it.
    ASSERT_EQ(pictureRow->model()->speakid, 41);

    // The second picture is tapped, so the browser must start at index 1, counted from zero, and
    // still receive both addresses.
    nw::tapView(pictureRow->imageView2);
    pump();
    ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].urls, (std::vector<std::string>{"http://img.test/a.jpg", "http://img.test/b.jpg"}));
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].startIndex, 1u);
    // A controller is the next responder of its view, so this finds a browser whose view lies
    // directly in the window.
    auto overTheRoom = [&] {
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<PhotoBrowser>(view->nextResponder())) return true;
        return false;
    };
    EXPECT_TRUE(overTheRoom());
    nw::tapAt({27, 43});  // the close control
    loop().advance(1);
    EXPECT_FALSE(overTheRoom()) << "the close control takes the browser away";

    // The video speak in the first row, on screen.
    transport().on("", "get.live.speak", Reply::json(envelope(Json::array({video, pictures}))));
    // The rows come back in swapped order, so the fresh load must replace the old ones for the
    // video to be in row 0.
    screen->loadNewData();
    pump();
    auto videoRow = std::dynamic_pointer_cast<RQLiveDetailOnePicCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(videoRow);
    ASSERT_EQ(videoRow->model()->speakid, 42);
    // Started by hand, since a rate of 0 at the end proves a pause only if the player was running
    // before the tap.
    screen->playView()->player()->play();
    nw::tapView(videoRow->videoImage);
    // (The player closes itself soon after, since the address cannot be played here.)
    EXPECT_TRUE(std::dynamic_pointer_cast<MPMoviePlayerViewController>(navigation->presentedViewController()));
    loop().advance(1);
    // The list of opened browsers still counts the one closed above, so 1 means that no second one
    // was opened.
    EXPECT_EQ(PhotoBrowser::openedBrowsers().size(), 1u) << "no browser for a video";
    EXPECT_EQ(screen->playView()->player()->rate(), 0) << "the live video paused";
}

TEST_F(LiveSpeakingTest, TheSharePopSitsCentredOrBesideTheFullScreenVideoAndClosesWithItsCovers)
{
    auto screen = open();
    screen->imageTopDetail()->topShareButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto pop = screen->sharePop();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->superview(), screen->view());
    // On the 320 x 568 screen the pop keeps 12 points on either side, 320 - 24 = 296, and starts
    // at (568 - 170) / 2 = 199.
    EXPECT_EQ(pop->frame(), CGRectMake(12, (568 - 170) / 2.0, 296, 170));
    EXPECT_EQ(pop->shareTitle, "老城区停车难怎么解");
    EXPECT_EQ(pop->url, "http://m.test/live/740");
    EXPECT_EQ(pop->mediaType, 2);
    // The cover's fade must run to its end before its alpha is read.
    loop().advance(0.3);
    EXPECT_FALSE(screen->commentCover()->hidden());
    EXPECT_DOUBLE_EQ(screen->commentCover()->alpha(), 0.3);
    // Tapping the cover has to close the pop too. Both are checked after the fade out, when the
    // pop has left its superview and the cover is hidden.
    screen->commentCoverTap();
    loop().advance(0.3);
    pump();
    EXPECT_FALSE(pop->superview());
    EXPECT_TRUE(screen->commentCover()->hidden());
    navigation->popViewControllerAnimated(false);
    pump();

    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    auto video = open(1);
    auto player = video->playView();
    ASSERT_TRUE(player);
    video->videoPlayerViewSwitchOrientation(*player, true);
    loop().advance(0.5);
    // Counted after the turn to full screen and before the share tap, so the equal count at the
    // end shows that the pop and its cover both left the player.
    const std::size_t playerViews = player->subviews().size();
    player->shareBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto full = video->sharePop();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->superview(), player);
    // The turned screen is 568 wide, which puts the pop at x = 368 and y = 65 with its size
    // unchanged. Its superview is the player, not the room's view.
    EXPECT_EQ(full->frame(), CGRectMake(568 - 200, 40 + 25, 296, 170));
    full->btnClose();
    loop().advance(0.3);
    pump();
    EXPECT_FALSE(full->superview());
    // Its own cover went with it.
    EXPECT_EQ(player->subviews().size(), playerViews);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
