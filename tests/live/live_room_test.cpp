// The live room on the 320 x 568 screen with the scripted transport: the header by kind and state,
// the reload view, the speak lists and their requests, pushes, bullets, the row sheet by rights,
// pin and delete; the push socket end to end against the stand-in's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/screens/screen_registry.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "live/models/rq_live_speak_model.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/toast.hpp"
#include "standin/push_server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/live/live_screen_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Answers with a single record of kind `liveclass` in state `livestate`. The first video address
// is an mp4 and the second an m3u8, which the stream choice relies on, and "dayinfo" with the
// start time makes up the text of a live that has not begun.
Json detail(double liveclass, double livestate, Json more = Json::object())
{
    Json record{{"Liveclass", liveclass},
                {"livestate", livestate},
                {"liveid", "740"},
                {"livename", "老城区停车难怎么解"},
                {"liveimgage", "http://pic.test/cover.jpg"},
                {"onlinepeople", 12},
                {"dayinfo", "明天"},
                {"livestarttime", "2026-12-16 09:30:00"},
                {"isguest", 1},
                {"Livevideourl", "http://127.0.0.1:1/a.mp4"},
                {"Livevideourl2", "http://127.0.0.1:1/live.m3u8"}};
    // Keys in `more` replace the defaults of the same name, so {"isguest", 0} turns off the guest
    // tab; new keys such as "iscanspeak" are added.
    record.update(more);
    return envelope(Json::array({record}));
}

// Name and text are built from the id, so a row, a bullet or a placeholder can be traced back to
// its record: id 52 says "发言52". The default user 10086 is the member the rights tests sign in, so
// a speak made without a user id counts as his own.
Json speakRecord(int id, const std::string& time, int usertype = 1, int userid = 10086)
{
    return {{"speakid", id},         {"userid", userid},     {"username", "主持人" + std::to_string(id)},
            {"usertype", usertype}, {"speaktime", time},    {"livespeak", "发言" + std::to_string(id)}};
}

// The message of the newest alert on screen; "" when none shows.
std::string alertMessage()
{
    // The newest alert is the last in the list. One that is not a UIAlertView also gives "".
    auto alerts = visibleAlerts();
    auto alert = alerts.empty() ? nullptr : std::dynamic_pointer_cast<UIAlertView>(alerts.back());
    return alert ? alert->message : "";
}

// Keeps the list's order, so a comparison checks the sorting and the absence of duplicates at
// once.
std::vector<int> idsOf(const live::Speaks& speaks)
{
    std::vector<int> ids;
    for (const auto& speak : speaks) ids.push_back(speak->speakid);
    return ids;
}

// Gives each test its own push server and points the room at it through the environment. Tests
// then open a room with a scripted detail reply and drive it by calling its handlers or by writing
// to the server.
class LiveRoomTest : public LiveScreenTest {
protected:
    void SetUp() override
    {
        LiveScreenTest::SetUp();
        resetToasts();
        // Port 0 lets the system pick a free port. The address can therefore be put into the
        // environment only after the start, and that has to happen before a room is opened.
        ASSERT_TRUE(server.start(0));
        setenv("NEARWELL_LIVE_PUSH", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        // The standing answer to a speak request is an empty list. A reply queued with once() is
        // used up first, so a test scripts just the pages it cares about and later requests fall
        // back to this one.
        transport().on("", "get.live.speak", Reply::json(envelope(Json::array())));
    }
    void TearDown() override
    {
        LiveScreenTest::TearDown();
        server.stop();
    }
    // Sets a standing detail reply, so asking again from the same room gets it too. A reply queued
    // with once() before this call is still served first, which is how a first load is made to
    // fail and the next to succeed.
    std::shared_ptr<RQLiveListDetailController> open(const Json& detailReply, const std::string& liveID = "740")
    {
        transport().on("", "get.live.detial", Reply::json(detailReply));
        return push(liveID);
    }
    // Opens the room by its registered name with text parameters, as another screen would. It
    // leaves the detail reply alone, so tests can use it with an empty live id or with replies
    // held back.
    std::shared_ptr<RQLiveListDetailController> push(const std::string& liveID)
    {
        auto screen = std::dynamic_pointer_cast<RQLiveListDetailController>(
            ScreenRegistry::make("RQLiveListDetailController", {{"liveID", liveID}, {"isSquare", "1"}}));
        return pushLoaded(*navigation, screen);
    }
    // Takes the direct subviews that are buttons, in their order; other views in the strip are
    // passed over. The strip must exist when this is called.
    static std::vector<std::string> tabTitles(RQLiveListDetailController& screen)
    {
        std::vector<std::string> titles;
        for (const auto& view : screen.topView()->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view)) titles.push_back(button->titleForState(UIControlStateNormal).value_or(""));
        return titles;
    }

    standin::PushServer server;
};

TEST_F(LiveRoomTest, TheHeaderFollowsKindAndState)
{
    // Guards the header decision: picture header, player or cover, and where the strip and the
    // pages go for each.
    struct Row {
        double liveclass, livestate;
        bool picture, player;
        std::string cover;     // the cover's caption; "" without a cover
        double stripY;         // -1: no strip
        double pagerHeight;    // -1: no paged area shown
        double switchWidth;    // 0: no switch
    };
    // In the rows with pages, strip, tabs and pages end at the same height: 170 + 40 + 309, 180 +
    // 40 + 299 and 100 + 40 + 379 all give 519, which leaves 49 points of the 568 below. Changing
    // one header height means changing the page height with it. Kind 0 looks the same in its three
    // states, while kind 1 changes with the state.
    const Row rows[] = {
        {0, 0, true, false, "", 170, 309, 0},
        {0, 2, true, false, "", 170, 309, 0},
        {0, 4, true, false, "", 170, 309, 0},
        {1, 2, false, true, "", 180, 299, 56},
        {1, 0, false, false, "直播未开始", 100, 379, 0},
        {1, 4, false, false, "直播已结束", 100, 379, 0},
        {1, 3, false, false, "", -1, -1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.liveclass) + " x " + std::to_string(row.livestate));
        auto screen = open(detail(row.liveclass, row.livestate));
        ASSERT_TRUE(screen->zhiBoTopDetailModel);
        const auto header = screen->imageTopDetail();
        // Being made is not enough: the header counts as shown only when it sits directly in the
        // room's view.
        EXPECT_EQ(header && header->superview() == screen->view(), row.picture);
        EXPECT_EQ(screen->playView() != nullptr, row.player);
        const auto cover = screen->hideView();
        // A cover that is missing, detached or hidden reads as "", the same as a row that expects
        // none.
        EXPECT_EQ(cover && cover->superview() && !cover->hidden() ? cover->clickShowButton->titleForState(UIControlStateNormal).value_or("") : "",
                  row.cover);
        // The covers of a live that has not started or has ended merely inform. Their button must
        // not take touches, unlike the cover of a running live, which brings the video back.
        if (cover && !row.cover.empty()) {
            EXPECT_FALSE(cover->clickShowButton->userInteractionEnabled);
        }
        // For a video live in state 3 the strip must not exist at all. The paged area may exist
        // but must not be attached to a view.
        if (row.stripY < 0) {
            EXPECT_FALSE(screen->topView());
            EXPECT_FALSE(screen->scrolView() && screen->scrolView()->superview());
        } else {
            EXPECT_EQ(screen->topView()->frame().origin.y, row.stripY);
            EXPECT_EQ(tabTitles(*screen), (std::vector<std::string>{"直播", "互动", "嘉宾"}));
            EXPECT_EQ(screen->scrolView()->frame().size.height, row.pagerHeight);
            EXPECT_EQ(screen->scrolView()->frame().origin.y, row.stripY + 40);
        }
        // A switch that is missing or detached counts as width 0, so one number covers both its
        // presence and its size.
        const auto toggle = screen->switchButton();
        EXPECT_EQ(toggle && toggle->superview() ? toggle->frame().size.width : 0, row.switchWidth);
        // The bar comes on the next turn and lies above the pages.
        ASSERT_TRUE(screen->backBar());
        // Subviews are drawn in order, the later ones in front. The bar must therefore come after
        // the pages, or they would cover it and take its touches.
        const auto& subviews = screen->view()->subviews();
        auto at = [&](const std::shared_ptr<UIView>& view) { return std::find(subviews.begin(), subviews.end(), view); };
        if (screen->scrolView() && screen->scrolView()->superview()) {
            EXPECT_LT(at(screen->scrolView()), at(screen->backBar()));
        }
        // The room is popped before the next row opens its own, so two rooms are not on the stack
        // together.
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LiveRoomTest, ThePictureHeaderShowsStateTextsAndParticipants)
{
    struct Row {
        double livestate;
        std::string state, people;  // the badges; "" when hidden
        std::string label1, label2;  // the not-started texts; "" when hidden
    };
    // The record says 12 people online and the badge says 13, so the shown count is one higher
    // than the sent one. The start text joins "dayinfo" with the hours and minutes of the start
    // time: "明天" and "2026-12-16 09:30:00" become "明天 09:30".
    const Row rows[] = {
        {2, "直播中", "13人参与", "", ""},
        {4, "已结束", "13人参与", "", ""},
        {0, "", "", "未开始", "明天 09:30"},
    };
    for (const auto& row : rows) {
        auto screen = open(detail(0, row.livestate));
        auto header = screen->imageTopDetail();
        // A missing label and a hidden one both read as "". Each row can then state that the
        // badges and the not-started texts do not show together.
        auto shown = [](const std::shared_ptr<UILabel>& label) { return label && !label->hidden() ? label->text() : ""; };
        EXPECT_EQ(shown(screen->imageStateLabelNew()), row.state);
        EXPECT_EQ(shown(screen->imagePeopleLabelNew()), row.people);
        EXPECT_EQ(shown(header->imageStateLabel), row.label1);
        EXPECT_EQ(shown(header->imagePeopleLabel), row.label2);
        EXPECT_EQ(header->imageTitleLabel->text(), "老城区停车难怎么解");
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LiveRoomTest, TheStreamIsTheLastAddressOfAPlaylistAndTheStripFollowsTheHeader)
{
    // Guards the stream choice and the strip's place after hiding and showing the video.
    struct Row {
        const char *one, *two, *three, *chosen;
    };
    // In the third row the last address is an mp4, so the choice falls back to the playlist before
    // it. Without any playlist the result is "", even though an mp4 address is there.
    const Row rows[] = {
        {"http://v/a.mp4", "http://v/b.m3u8", "", "http://v/b.m3u8"},
        {"http://v/a.m3u8", "http://v/b.m3u8", "http://v/c.m3u8", "http://v/c.m3u8"},
        {"http://v/a.m3u8", "", "http://v/c.mp4", "http://v/a.m3u8"},
        {"http://v/a.mp4", "", "", ""},
    };
    for (const auto& row : rows) {
        RQLiveTopDetail record;
        record.livevideourl = row.one;
        record.livevideourl2 = row.two;
        record.livevideourl3 = row.three;
        EXPECT_EQ(live::streamAddress(record), row.chosen) << row.one;
    }
    // With "isguest" at 0 the guest tab goes, and the pages shrink with it: two pages of 320 make
    // a width of 640.
    auto screen = open(detail(1, 2, {{"isguest", 0}}));
    ASSERT_TRUE(screen->playView());
    // The default record has an mp4 first and a playlist second, so the player has to be given the
    // second address.
    EXPECT_EQ(screen->playView()->URLString(), "http://127.0.0.1:1/live.m3u8");
    EXPECT_EQ(tabTitles(*screen), (std::vector<std::string>{"直播", "互动"}));
    EXPECT_EQ(screen->scrolView()->contentSize().width, 640);
    // Hiding keeps the player and only sets it hidden. The strip moves up from 180 to 100, the
    // place it has under a cover.
    screen->playView()->hideBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_FALSE(screen->isShowVideo);
    EXPECT_EQ(screen->topView()->frame().origin.y, 100);
    EXPECT_TRUE(screen->playView()->hidden());
    // The cover's button undoes the hiding: the player shows again and the strip returns to 180.
    screen->hideView()->clickShowButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_TRUE(screen->isShowVideo);
    EXPECT_EQ(screen->topView()->frame().origin.y, 180);
    EXPECT_FALSE(screen->playView()->hidden());

    // Full screen, the bar's plain backing gives way to the darkening strip, and back again.
    auto player = screen->playView();
    // The clock is moved on a second after each press so that the change to or from full screen
    // has finished before the frames are read.
    player->fullScreenBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    ASSERT_TRUE(screen->isFullView);
    auto strip = screen->fullBarGradient();
    ASSERT_TRUE(strip);
    // The darkening strip belongs inside the player's own top bar. Its width of 568 is the long
    // side of the 320 x 568 screen, so it has to follow the turn to landscape.
    EXPECT_EQ(strip->superview(), player->topView);
    EXPECT_FALSE(strip->hidden());
    EXPECT_TRUE(player->topBgImageView->hidden());
    EXPECT_EQ(strip->frame().size.width, 568);
    player->fullScreenBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_FALSE(screen->isFullView);
    // Leaving full screen hides the strip and shows the plain backing again, so exactly one of the
    // two is visible at each check.
    EXPECT_TRUE(strip->hidden());
    EXPECT_FALSE(player->topBgImageView->hidden());
}

TEST_F(LiveRoomTest, OffWifiCancelMakesNoPlayerAndTheCoverStartsOne)
{
    // The network has to be switched before the room opens, because the question is raised while
    // the room loads its detail.
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    auto screen = open(detail(1, 2));
    auto question = screen->wifiQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "当前为非Wi-fi状态 是否观看视频?");
    // Button 1 is the refusal. After it the room stands as if the video were hidden, with the
    // strip at 100, but no player has been made.
    question->pressButton(1);
    pump();
    EXPECT_FALSE(screen->playView());
    EXPECT_FALSE(screen->isShowVideo);
    EXPECT_EQ(screen->topView()->frame().origin.y, 100);
    // Tapping the cover counts as consent and makes the player now. In the hide-and-show case the
    // same button merely reveals a player that already exists.
    screen->hideView()->clickShowButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    ASSERT_TRUE(screen->playView());
    EXPECT_EQ(screen->topView()->frame().origin.y, 180);
}

TEST_F(LiveRoomTest, NotificationsReplaceTheDiscussionPageAndShowThePostButtonOnlyToHosts)
{
    // Guards "diss" piling up pages, and the post button reaching members who may not post.
    auto screen = open(detail(0, 2));
    // Holding the first page keeps it alive, so its address cannot be reused by the new page and
    // the comparison further down means something.
    auto first = screen->discussView();
    const auto pages = screen->scrolView()->subviews().size();
    // Posted twice so that a page left behind would raise the subview count. The count must be
    // what it was before, and the replacement must lie at x 320, the second page.
    NSNotificationCenter::defaultCenter().postNotificationName("diss");
    NSNotificationCenter::defaultCenter().postNotificationName("diss");
    EXPECT_NE(screen->discussView(), first);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(screen->scrolView()->subviews().size(), pages);
    EXPECT_EQ(screen->discussView()->frame().origin.x, 320);

    NSNotificationCenter::defaultCenter().postNotificationName("publishSucess");
    EXPECT_EQ(screen->isNew, "1");
    const auto button = screen->editButtonIfMade();
    // The record carries no "iscanspeak", so the button may be missing or may exist without being
    // on screen; both pass.
    EXPECT_FALSE(button && button->superview());
}

TEST_F(LiveRoomTest, AFailedDetailShowsTheReloadViewWhoseButtonAsksAgain)
{
    // Guards the room that would otherwise spin for good.
    struct Row {
        const char* name;
        Reply reply;
    };
    // Three ways to fail: the request does not get through, the server answers with verification
    // 0, and the body is not JSON. The room treats them alike and shows the same text.
    const Row rows[] = {
        {"offline", Reply::failure(HttpError::NotConnectedToInternet)},
        {"refused", Reply::json({{"data", Json::array()}, {"verification", 0}, {"msg", "该直播不存在"}})},
        {"bad reply", Reply::text("<html>", "text/html")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Queued before open() sets the good standing reply, so the first request fails and the
        // one made by the reload button succeeds.
        transport().once("", "get.live.detial", row.reply);
        auto screen = open(detail(0, 2));
        ASSERT_TRUE(screen->reloader());
        EXPECT_EQ(screen->reloader()->superview(), screen->view());
        EXPECT_EQ(screen->reloader()->lb()->text(), "网络不太顺畅喔~");
        EXPECT_FALSE(screen->zhiBoTopDetailModel);
        // Calls the button's handler directly. Afterwards the reload view must be gone and the
        // room built as after a normal first load, with its detail and its strip.
        screen->reloader()->reloadButtonClicked();
        pump();
        EXPECT_FALSE(screen->reloader());
        ASSERT_TRUE(screen->zhiBoTopDetailModel);
        EXPECT_TRUE(screen->topView());
        navigation->popViewControllerAnimated(false);
        pump();
    }

    // No live id: nothing asked, nothing subscribed.
    transport().clearRecord();
    // The record was cleared just before, so an empty request list shows that this room asked for
    // nothing, not even its speaks. The reload view still appears, so the page is not blank.
    auto empty = push("");
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_FALSE(empty->connection);
    EXPECT_TRUE(empty->reloader());
}

TEST_F(LiveRoomTest, EveryStateOfTheRoomCanBeLeftByItsBackControl)
{
    // Guards the rooms that could not be left: the reload view and the blank page of a video live
    // in an unknown state had no back control, and the app shows no navigation bar.
    navigation->setNavigationBarHidden(true, false);
    struct Row {
        const char* name;
        std::optional<Reply> reply;  // none: no live id
    };
    const Row rows[] = {
        {"offline", Reply::failure(HttpError::NotConnectedToInternet)},
        {"refused", Reply::json({{"data", Json::array()}, {"verification", 0}, {"msg", "该直播不存在"}})},
        {"no live id", std::nullopt},
        {"video in state 3", Reply::json(detail(1, 3))},
        {"video running", Reply::json(detail(1, 2))},
        {"video ended", Reply::json(detail(1, 4))},
        {"picture", Reply::json(detail(0, 2))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a reply in the row the room gets an empty live id and makes no detail request,
        // so queuing one would leave it for the next row.
        if (row.reply) transport().once("", "get.live.detial", *row.reply);
        auto screen = push(row.reply ? "740" : "");
        advance(1);
        // The reload view is expected in three rows: no live id, a transport error, and the
        // refusal, which is recognised by a piece of its message. The detail replies do not
        // contain that piece.
        EXPECT_EQ(screen->reloader() != nullptr,
                  !row.reply || row.reply->error || row.reply->body.find("该直播") != std::string::npos);
        // The tap goes through hit testing, so a back control that exists but lies under another
        // view fails here. The same point has to work in all the states.
        EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(nw::tapAt({22, 42})));
        advance(1);
        EXPECT_NE(navigation->topViewController(), screen);
        // A failed expectation does not end the loop, so a room that could not be left is popped
        // here and the next row starts from the same stack.
        if (navigation->topViewController() == screen) {
            navigation->popViewControllerAnimated(false);
            pump();
        }
    }
    // While the detail is still coming, the room can be left too.
    transport().setHolding(true);
    auto waiting = push("740");
    EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(nw::tapAt({22, 42})));
    advance(1);
    EXPECT_NE(navigation->topViewController(), waiting);
    // The answer is let go only after the room has left the stack. The test still holds the room,
    // so the late reply can reach a screen that is no longer shown.
    transport().setHolding(false);
    transport().releaseAll();
    pump();
}

TEST_F(LiveRoomTest, TheTimelinePagesToItsEndAndFailuresEndTheRefresher)
{
    // Guards the cursor, the end marker and a failed page that must not spin.
    Json page1 = Json::array(), page2 = Json::array();
    // Ten speaks fill a page of size 10, from id 120 at 15:50 down to id 111 at 15:41. The time of
    // the last one is the cursor for the next page.
    for (int i = 0; i < 10; ++i) page1.push_back(speakRecord(120 - i, "2026-12-15 15:" + std::to_string(50 - i) + ":00"));
    page2.push_back(speakRecord(100, "2026-12-15 14:00:00"));
    // Queued replies are used in the order of the requests, so the ten speaks answer the first
    // page (type 0) and the single one answers the pinned speak (type 2).
    transport().once("", "get.live.speak", Reply::json(envelope(page1)));
    transport().once("", "get.live.speak", Reply::json(envelope(Json::array({speakRecord(99, "2026-12-15 13:00:00")}))));
    auto screen = open(detail(0, 2));
    // The timeline's calls; the discussion tab asks for its own page (type 1) once the room is built.
    auto opened = sent("get.live.speak");
    std::erase_if(opened, [](const Json& call) { return call.value("type", 0) == 1; });
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], Json::parse(R"({"liveid": "740", "type": 0, "pageSize": 10})"));
    EXPECT_EQ(opened[1], Json::parse(R"({"liveid": "740", "type": 2, "pageSize": 1})"));
    auto table = screen->speakTableView();
    // Section 0 holds the pinned speak and section 1 the timeline. Row numbers used elsewhere
    // depend on this split.
    EXPECT_EQ(screen->numberOfSectionsInTableView(*table), 2);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 1);
    EXPECT_EQ(screen->numberOfRowsInSection(*table, 1), 10);

    transport().once("", "get.live.speak", Reply::json(envelope(page2)));
    screen->loadMoreData();
    pump();
    // The cursor is the time of the oldest loaded row, 15:41. The new page brings one speak, which
    // makes 11 rows, and although it is shorter than a page it does not set the end marker.
    EXPECT_EQ(sent("get.live.speak").back()["lastspeaktime"], "2026-12-15 15:41:00");
    EXPECT_EQ(screen->lists.modelsArray.size(), 11u);
    EXPECT_FALSE(table->tableFooterView());

    // No reply is queued, so the standing empty list answers. It is the empty page that ends the
    // timeline and puts the marker into the footer. The request used 14:00, so the cursor moved on
    // with the page before.
    screen->loadMoreData();
    pump();
    EXPECT_EQ(sent("get.live.speak").back()["lastspeaktime"], "2026-12-15 14:00:00");
    ASSERT_TRUE(table->tableFooterView());

    // A refresh keeps the marker; a failed first page keeps the rows and stops the header.
    transport().once("", "get.live.speak", Reply::failure(HttpError::TimedOut));
    table->refreshHeader()->beginRefreshing();
    pump();
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    EXPECT_EQ(screen->lists.modelsArray.size(), 11u);
    EXPECT_TRUE(table->tableFooterView());

    // No cursor: nothing is asked and the footer stops.
    screen->lists.speakListModel = std::make_shared<RQLiveSpeakModel>();
    // Counts requests of any name, so a call to another method would be noticed too.
    const auto before = transport().requests().size();
    table->refreshFooter()->beginRefreshing();
    pump();
    EXPECT_EQ(transport().requests().size(), before);
    EXPECT_FALSE(table->refreshFooter()->isRefreshing());
}

TEST_F(LiveRoomTest, HostPushesLoadNewSpeaksOnTopOnlyWhileTheLiveRuns)
{
    // Guards the host push: new rows on top once each, the pill, and no load for a live that
    // is not running or not known yet.
    transport().once("", "get.live.speak",
                     Reply::json(envelope(Json::array({speakRecord(10, "2026-12-15 15:00:00"), speakRecord(9, "2026-12-15 14:00:00")}))));
    auto screen = open(detail(0, 2));
    // Speak 10 is already in the list and comes again between 11 and 12. Taken in order, 11 goes
    // on top, 10 is skipped and 12 goes on top of 11, which gives 12, 11, 10, 9.
    const Json news = envelope(Json::array({speakRecord(11, "2026-12-15 15:10:00"), speakRecord(10, "2026-12-15 15:00:00"),
                                            speakRecord(12, "2026-12-15 15:20:00")}));
    transport().once("", "get.live.speak", Reply::json(news));
    // Calls the handler directly, so the order of requests does not depend on the socket.
    screen->pushConnectionDidReceiveHostPush(*screen->connection);
    pump();
    EXPECT_EQ(screen->isNew, "1");
    // Asks for what came after the newest loaded row, here 15:00, with "orderby" 1 and page size
    // 0. The paging request goes the other way, from the oldest row.
    EXPECT_EQ(sent("get.live.speak").back(),
              Json::parse(R"({"liveid": "740", "type": 0, "pageSize": 0, "lastspeaktime": "2026-12-15 15:00:00", "orderby": 1})"));
    EXPECT_EQ(idsOf(screen->lists.modelsArray), (std::vector<int>{12, 11, 10, 9}));

    // The pill shows once the timeline is scrolled and takes the reader back to the top.
    auto table = screen->speakTableView();
    table->setContentOffset(CGPointMake(0, 60));
    ASSERT_TRUE(screen->clickToTopIfMade());
    EXPECT_FALSE(screen->clickToTopIfMade()->hidden());
    EXPECT_EQ(screen->clickToTopIfMade()->titleForState(UIControlStateNormal).value_or(""), "有新消息哦!");
    // The pill lies 5 points below the tabs: the strip starts at 170 and is 40 high, which makes
    // 215.
    EXPECT_EQ(screen->clickToTopIfMade()->frame().origin.y, 170 + 40 + 5);
    // The tap clears the mark for new messages, hides the pill and scrolls to the top. If the mark
    // stayed at "1", the pill could come back with the next scroll.
    screen->clickToTopIfMade()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_EQ(screen->isNew, "0");
    EXPECT_TRUE(screen->clickToTopIfMade()->hidden());
    EXPECT_EQ(table->contentOffset().y, 0);

    // An empty timeline asks from "".
    screen->lists.modelsArray.clear();
    screen->getLiveNewSpeak();
    pump();
    EXPECT_EQ(sent("get.live.speak").back()["lastspeaktime"], "");

    struct Row {
        const char* name;
        std::optional<double> livestate;  // none: the detail has not come yet
    };
    for (const Row& row : {Row{"ended", 4.0}, Row{"before the detail", std::nullopt}}) {
        SCOPED_TRACE(row.name);
        navigation->popViewControllerAnimated(false);
        pump();
        if (row.livestate) {
            screen = open(detail(0, *row.livestate));
        } else {
            // Holding is switched on before the push, so the detail request is parked and the
            // state of the live is still unknown when the host push arrives.
            transport().setHolding(true);
            screen = push("740");
        }
        const auto before = sent("get.live.speak").size();
        // Set to "1" by hand so that the "0" afterwards shows that the handler reset it, rather
        // than leaving an untouched start value.
        screen->isNew = "1";
        screen->pushConnectionDidReceiveHostPush(*screen->connection);
        pump();
        EXPECT_EQ(screen->isNew, "0");
        EXPECT_EQ(sent("get.live.speak").size(), before);
        // Released after the checks. Earlier, the detail would arrive and the room would load its
        // speaks, which would spoil the count.
        transport().setHolding(false);
        transport().releaseAll();
        pump();
    }
}

TEST_F(LiveRoomTest, ADiscussionPushFloatsOneBulletWithTheSwitchOn)
{
    // Guards the discussion chain: reference page, newer speaks from its second element, one
    // bullet, none while off or above 50 on screen, speeds from 50 to 150.
    auto screen = open(detail(1, 2));
    auto renderer = screen->renderer();
    ASSERT_TRUE(renderer);
    // Plays one discussion push. The two replies are queued in the order the room asks for them,
    // reference page first, and the record is cleared so that the returned calls belong to this
    // push alone.
    auto discussion = [&](const Json& reference, const Json& newer) {
        transport().once("", "get.live.speak", Reply::json(envelope(reference)));
        transport().once("", "get.live.speak", Reply::json(envelope(newer)));
        transport().clearRecord();
        screen->pushConnectionDidReceiveDiscussionPush(*screen->connection);
        pump();
        return sent("get.live.speak");
    };
    // The second element of the reference is from 19:48, and that time becomes the cursor of the
    // second request. Ids 51 and 52 are the newer speaks and come oldest first.
    const Json reference = Json::array({speakRecord(50, "2026-12-15 19:50:00", 0), speakRecord(49, "2026-12-15 19:48:00", 0)});
    const Json newer = Json::array({speakRecord(51, "2026-12-15 19:54:00", 0), speakRecord(52, "2026-12-15 19:55:00", 0)});

    // Off: the lists load, no bullet.
    auto calls = discussion(reference, newer);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], Json::parse(R"({"liveid": "740", "type": 1, "pageSize": 10})"));
    EXPECT_EQ(calls[1],
              Json::parse(R"({"liveid": "740", "type": 1, "pageSize": 0, "lastspeaktime": "2026-12-15 19:48:00", "orderby": 1})"));
    EXPECT_TRUE(screen->lists.isSocket);
    // The list holds the newer speaks with the latest on top. The two speaks of the reference page
    // are not in it; that page serves to find the cursor.
    EXPECT_EQ(idsOf(screen->lists.dissModelsArray), (std::vector<int>{52, 51}));
    EXPECT_EQ(renderer->spritesNumber(), 0u);

    // The same two replies are played again with the switch on. One bullet appears although two
    // speaks came, and it carries the newest, 52.
    screen->switchButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(screen->switchButton()->selected());
    discussion(reference, newer);
    ASSERT_EQ(renderer->spritesNumber(), 1u);
    EXPECT_EQ(renderer->spriteViews().front()->text(), "发言52");

    // One speak in the reference page: the newer speaks are asked from "".
    calls = discussion(Json::array({speakRecord(50, "2026-12-15 19:50:00", 0)}), Json::array());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1]["lastspeaktime"], "");
    EXPECT_EQ(renderer->spritesNumber(), 1u);

    // More than 50 on screen: none is sent.
    for (int i = 0; i < 50; ++i) renderer->receive({});
    EXPECT_EQ(renderer->spritesNumber(), 51u);
    discussion(reference, newer);
    EXPECT_EQ(renderer->spritesNumber(), 51u);

    // Speeds from a seeded source stay within 50 to 150.
    BarrageRandom::seed(42);
    for (int i = 0; i < 500; ++i) {
        const double speed = screen->walkTextSpriteDescriptorWithDirection(1).speed;
        EXPECT_GE(speed, 50);
        EXPECT_LE(speed, 150);
    }
    // Switching off also clears the bullets on the screen: 51 go to 0 at once, without waiting for
    // them to run out.
    screen->switchButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(renderer->spritesNumber(), 0u);
}

TEST_F(LiveRoomTest, AFloodOfPushesReloadsEachListOnceMoreAtMost)
{
    // Guards against a request per push message: one write of 32,000 "{}" made 22,107 calls.
    const Json page =
        envelope(Json::array({speakRecord(50, "2026-12-15 19:50:00", 0), speakRecord(49, "2026-12-15 19:48:00", 0)}));
    // Two speaks in the standing page, so the reference page has a second element and each
    // discussion reload makes both of its calls.
    transport().on("", "get.live.speak", Reply::json(page));
    auto screen = open(detail(1, 2));
    // A broadcast reaches connected clients only, so the test waits until the room has connected
    // and the server has received something from it.
    ASSERT_TRUE(pumpUntil([&] { return server.clientCount() == 1 && !server.received().empty(); }));
    pump();
    struct Flood {
        const char* name;
        std::string message;
        int count;
        std::vector<int> types;  // the "type" of each call made, in order
    };
    // A discussion reload makes two calls of type 1, a host reload one call of type 0. One reload
    // runs when the flood arrives and a single further one follows for everything that came
    // meanwhile: 2 x 2 calls and 2 x 1 calls, whether 32,000 or 5,000 messages came. A message
    // without "dotype" counts as a discussion push.
    const Flood floods[] = {
        {"discussion", "{}", 32000, {1, 1, 1, 1}},
        {"host", R"({"dotype":1})", 5000, {0, 0}},
    };
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.name);
        transport().clearRecord();
        // Keeps the first request open while the rest of the flood is read, so the remaining
        // messages meet a reload that is still running.
        transport().setHolding(true);
        std::string bytes;
        for (int i = 0; i < flood.count; ++i) bytes += flood.message;
        // The counter runs on through the life of the connection, so the second flood has to be
        // measured from where the first one ended.
        const std::size_t before = screen->connection->bytesRead();
        ASSERT_EQ(server.broadcast(bytes), 1u);
        ASSERT_TRUE(pumpUntil([&] { return screen->connection->bytesRead() >= before + bytes.size(); }));
        pump();
        // One held request after the whole flood shows that the messages were merged and did not
        // queue a call each.
        EXPECT_EQ(transport().heldCount(), 1u);
        transport().setHolding(false);
        transport().releaseAll();
        pump();
        advance(1);
        std::vector<int> types;
        // A call without a type becomes -1, which matches no expected list, so it cannot pass for
        // type 0.
        for (const auto& call : sent("get.live.speak")) types.push_back(call.value("type", -1));
        EXPECT_EQ(types, flood.types);
    }
}

TEST_F(LiveRoomTest, TheRowSheetFollowsTheMembersRights)
{
    using live::RowSheet;
    struct Row {
        bool hasPinned, pinnedRow, entitled, author;
        RowSheet sheet;
    };
    // Without the right to post the sheet offers a reply, whatever the other flags say. With the
    // right, and a speak already pinned, a member can act on his own speaks only: delete on the
    // pinned row, delete and pin on another. With nothing pinned yet, deleting and pinning are
    // open to him on a speak that is not his as well.
    const Row rows[] = {
        {true, false, true, true, RowSheet::DeleteAndPin}, {true, false, true, false, RowSheet::None},
        {true, true, true, true, RowSheet::Delete},        {true, true, true, false, RowSheet::None},
        {true, false, false, true, RowSheet::Reply},       {true, true, false, false, RowSheet::Reply},
        {false, false, true, false, RowSheet::DeleteAndPin}, {false, false, false, true, RowSheet::Reply},
    };
    for (const auto& row : rows)
        EXPECT_EQ(live::rowSheetFor(row.hasPinned, row.pinnedRow, row.entitled, row.author), row.sheet)
            << row.hasPinned << row.pinnedRow << row.entitled << row.author;

    // Through the screen: a signed-in host on his own row, another host's row, an audience row.
    NSUserDefaults::standardUserDefaults().setBool(true, "isLogin");
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "10086"}, {"userName", "晚报读者"}}, "infoDic");
    transport().once("", "get.live.speak",
                     Reply::json(envelope(Json::array({speakRecord(3, "2026-12-15 15:00:00", 1, 10086),
                                                       speakRecord(2, "2026-12-15 14:00:00", 1, 2201),
                                                       speakRecord(1, "2026-12-15 13:00:00", 0, 5001)}))));
    // Answers the request for the pinned speak. With a speak pinned, the other host's row gives no
    // sheet; without it the decision above would allow delete and pin there.
    transport().once("", "get.live.speak", Reply::json(envelope(Json::array({speakRecord(9, "2026-12-15 12:00:00")}))));
    auto screen = open(detail(0, 2, {{"iscanspeak", 1}}));
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.live.detial").back())["userid"], "10086");
    ASSERT_TRUE(screen->editButtonIfMade());
    auto table = screen->speakTableView();
    // Selects a row of the timeline (section 1) and lists the sheet's titles, the destructive
    // button first if there is one, then the items of style 0. No sheet gives an empty list. The
    // sheet is hidden and the clock moved on, so that the next call does not find the old one.
    auto titles = [&](long row) -> std::vector<std::string> {
        screen->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 1));
        auto sheet = screen->rowSheet();
        if (!sheet) return {};
        std::vector<std::string> all;
        if (auto destructive = sheet->btnDestructive()) all.push_back(destructive->titleForState(UIControlStateNormal).value_or(""));
        for (const auto& view : sheet->others()->subviews())
            if (auto item = std::dynamic_pointer_cast<QJActionSheetItem>(view); item && item->style == 0)
                all.push_back(item->titleForState(UIControlStateNormal).value_or(""));
        sheet->hideAnimation();
        advance(1);
        return all;
    };
    EXPECT_EQ(titles(0), (std::vector<std::string>{"置顶", "删除"}));
    EXPECT_EQ(titles(1), (std::vector<std::string>{}));
    // The third row is an audience speak. It offers a reply even to a member who may post.
    EXPECT_EQ(titles(2), (std::vector<std::string>{"回复"}));

    // "回复" raises the sheet for that author.
    screen->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(2, 1));
    // The sheet carries the chosen speak in `object`, and the handler gets it back from there. The
    // comment view must end up with that same record, here id 1, so its placeholder names "主持人1".
    screen->didClickedItem(*screen->rowSheet(), 1, screen->rowSheet()->object);
    pump();
    EXPECT_EQ(screen->commentView()->placeHolder(), "回复: 主持人1");
    EXPECT_EQ(screen->commentView()->object, screen->lists.modelsArray[2]);
}

TEST_F(LiveRoomTest, PinAndDeleteReloadOnSuccessAndSayWhyOtherwise)
{
    NSUserDefaults::standardUserDefaults().setBool(true, "isLogin");
    NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "10086"}}, "infoDic");
    auto screen = open(detail(0, 2, {{"iscanspeak", 1}}));
    // An accepted request carries a "state" inside the envelope's data. 1 means done; a later
    // reply here uses 0 for a refusal.
    auto ok = Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "ok"}}})));

    transport().once("", "set.live.speaktop", ok);
    // Drops the requests made while the room opened, so the two speak calls counted below come
    // from the refresh after pinning.
    transport().clearRecord();
    screen->setTopTalk(7408);
    pump();
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.live.speaktop").front()), Json::parse(R"({"speakid": 7408, "liveid": "740"})"));
    bool toasted = false;
    // The log is searched as a whole, because other toasts may have been shown; SetUp emptied it,
    // so earlier tests leave nothing in it.
    for (const auto& record : toastLog()) toasted = toasted || record.text == "置顶成功";
    EXPECT_TRUE(toasted);
    // The refresh reloads the first page and the pinned speak.
    EXPECT_EQ(sent("get.live.speak").size(), 2u);

    // Refused at the outer level by verification 0. The alert shows the server's own message, not
    // a fixed text.
    transport().once("", "set.live.speaktop", Reply::json({{"verification", 0}, {"msg", "您没有置顶权限"}}));
    screen->setTopTalk(7408);
    pump();
    EXPECT_EQ(alertMessage(), "您没有置顶权限");
    advance(1.5);

    // Here the envelope itself is accepted and the refusal sits inside the data as "state" 0.
    // Checking the outer level alone would take this for a success.
    transport().once("", "set.live.delspeak", Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "只能删除本场直播的发言"}}}))));
    transport().clearRecord();
    // The author's id and user type travel with the speak's id, and the user type is sent as a
    // number.
    screen->deleteTalk(7407, "740", "10086", 2);
    pump();
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.live.delspeak").front()),
              Json::parse(R"({"speakid": 7407, "liveid": "740", "userid": "10086", "usertype": 2})"));
    EXPECT_EQ(alertMessage(), "只能删除本场直播的发言");
    // After a refusal nothing has changed on the server, so the lists are not loaded again.
    EXPECT_TRUE(sent("get.live.speak").empty());
}

TEST_F(LiveRoomTest, TheRoomsSubscriptionReachesItsListsAndEndsWithTheRoom)
{
    // Guards the socket end to end: the subscription, a host and a discussion push read together,
    // the catch-up once subscribed again, and no connection once the room is gone.
    auto screen = open(detail(0, 2));
    ASSERT_TRUE(pumpUntil([&] { return server.clientCount() == 1 && !server.received().empty(); }));
    // Compared as raw text, so the blanks around the colon are part of what is expected.
    EXPECT_NE(server.received().front().find("\"liveid\" : \"740\""), std::string::npos);

    transport().clearRecord();
    // Two messages in one write with nothing between them: the reader has to split them itself.
    // They are handled in order, so the host's request (type 0) comes before the discussion's
    // (type 1).
    ASSERT_EQ(server.broadcast(R"({"dotype":1}{"dotype":3})"), 1u);
    ASSERT_TRUE(pumpUntil([&] { return sent("get.live.speak").size() >= 2; }));
    auto calls = sent("get.live.speak");
    EXPECT_EQ(calls[0]["orderby"], 1);
    EXPECT_EQ(calls[0]["type"], 0);
    EXPECT_EQ(calls[1]["type"], 1);

    transport().clearRecord();
    const auto subscriptions = server.received().size();
    // Drops the connection from the server's side. The room has to connect and subscribe again by
    // itself, and then load with "orderby" 1 although no push came, because speaks may have been
    // missed in between.
    server.dropClients();
    ASSERT_TRUE(pumpUntil([&] { return server.received().size() > subscriptions && !sent("get.live.speak").empty(); }));
    EXPECT_EQ(sent("get.live.speak").front()["orderby"], 1);

    // The test gives up its own pointer before the pop, so after it the room lives on only if
    // something else still owns it, such as the connection, a timer or a pending reply.
    std::weak_ptr<RQLiveListDetailController> weak = screen;
    screen.reset();
    navigation->popViewControllerAnimated(false);
    pump();
    EXPECT_FALSE(weak.lock());
    // The server must see the client leave, which shows that the connection closed together with
    // the room.
    ASSERT_TRUE(pumpUntil([&] { return server.clientCount() == 0; }));
    // A minute on the clock gives a leftover reconnect timer the chance to fire. The short wait
    // afterwards must end without a new client, so here the false result is the good one.
    advance(60);
    EXPECT_FALSE(pumpUntil([&] { return server.clientCount() > 0; }, 0.3));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
