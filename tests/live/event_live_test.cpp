// The event live pages on the scripted transport: the live record and its row frames, the speak
// bodies and the play toggle, the detail page with its two tabs, write button, favourite and share
// link, and the host's speak composer's submissions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/screens/screen_registry.hpp"
#include "live/event/live_master_speak_view_controller.hpp"
#include "live/event/rq_reply_view.hpp"
#include "live/event/rq_reply_view_controller.hpp"
#include "platform/vendor/short_video.hpp"
#include "live/event/tq_interview_view_controller.hpp"
#include "live/event/zhi_bo_detail_vc.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"
#include "tests/live/live_screen_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Wraps rows in the reply shape the pages expect: the rows under "data" beside a "verification" of
// 1. The favourite test shows the difference a 0 makes: the reply is then ignored, whatever its
// rows say.
Json envelopeOf(Json rows) { return {{"data", std::move(rows)}, {"verification", 1}}; }

// Builds one speak row as the server lists it. The default empty audio means a speak without a
// voice part, which is what keeps the play button's height at 0 in the frames test.
Json speak(int id, const std::string& time, const std::string& body, const std::string& audio = "")
{
    return {{"speakid", id}, {"username", "记者"}, {"speaktime", time}, {"livespeak", body}, {"audio", audio}};
}

using EventLiveRecordTest = PlatformTest;

// Each row sets one or two fields and the case states every derived text, so a field that wrongly
// fills a neighbour's text fails as clearly as one that derives the wrong value.
TEST_F(EventLiveRecordTest, TheRecordFillsItsFieldsInOrderAndDerivesWhatItShows)
{
    // Guards the record's derived texts: a missing source leaves them empty, and LiveTime, coming
    // after LiveStartTime, replaces it.
    struct Case {
        Json row;
        std::string stateImage, people, peopleTag, classname, hours, day, start;
    };
    // State 0 and state 2 have their own images, and 1, 3 and -1 share the ended one, while a row
    // without the key gets no image at all. Present but empty values still derive: 0 people gives
    // "【0人参与】" and an empty class gives "##". A LiveTime of "2016-03-05 19:30:00" yields "19:30"
    // and "03-05", but a bare date yields neither and still becomes the start time.
    const Case cases[] = {
        {{{"LiveState", 0}}, "bg_weikaishi", "", "", "", "", "", ""},
        {{{"LiveState", 2}}, "bg_zhibozhong", "", "", "", "", "", ""},
        {{{"LiveState", 1}}, "bg_yijieshu", "", "", "", "", "", ""},
        {{{"LiveState", 3}}, "bg_yijieshu", "", "", "", "", "", ""},
        {{{"LiveState", -1}}, "bg_yijieshu", "", "", "", "", "", ""},
        {Json::object(), "", "", "", "", "", "", ""},
        {{{"LiveOnlinePeople", 0}}, "", "【0人参与】", " 0人参与 ", "", "", "", ""},
        {{{"LiveClassname", ""}}, "", "", "", "##", "", "", ""},
        {{{"LiveClassname", "民生"}}, "", "", "", "#民生#", "", "", ""},
        {{{"LiveTime", "2016-03-05 19:30:00"}}, "", "", "", "", "19:30", "03-05", "2016-03-05 19:30:00"},
        {{{"LiveTime", "2016-03-05"}}, "", "", "", "", "", "", "2016-03-05"},
        {{{"LiveStartTime", "2016-01-01 08:00:00"}, {"LiveTime", "2016-03-05 19:30:00"}},
         "",
         "",
         "",
         "",
         "19:30",
         "03-05",
         "2016-03-05 19:30:00"},
        {{{"LiveStartTime", "2016-01-01 08:00:00"}}, "", "", "", "", "", "", "2016-01-01 08:00:00"},
    };
    for (const auto& c : cases) {
        auto record = ZhiBoModel::withDictionary(c.row);
        EXPECT_EQ(record->LiveStateImageName, c.stateImage) << c.row.dump();
        EXPECT_EQ(record->LiveOnlinePeopleString, c.people) << c.row.dump();
        EXPECT_EQ(record->LiveOnlinePeopleStringOfTopImage, c.peopleTag) << c.row.dump();
        EXPECT_EQ(record->LiveClassname, c.classname) << c.row.dump();
        EXPECT_EQ(record->LiveHoursTime, c.hours) << c.row.dump();
        EXPECT_EQ(record->LiveDayTime, c.day) << c.row.dump();
        EXPECT_EQ(record->LiveStartTime, c.start) << c.row.dump();
        // LiveTime stays empty even for the rows that supply it, because its value ends up in
        // LiveStartTime and the hour and day texts. Code that needs the time has to read those.
        EXPECT_EQ(record->LiveTime, "") << c.row.dump();
    }
}

// Pins text measurement to a fixed metric, so that frames depending on label widths come out the
// same on each run.
class EventLiveFramesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        useFixedTextMetric();
    }
    void TearDown() override
    {
        // The profile is set through a static call and outlives the test, so a test that ends on
        // the wider screen would change the widths seen by the next one.
        UIScreen::setProfile(ScreenProfile::phone4());
        PlatformTest::TearDown();
    }
};

// Expectations are written as relations between neighbouring frames rather than as absolute
// numbers, so the same lines hold for both widths.
TEST_F(EventLiveFramesTest, TheRowFramesFollowTheScreenWidthAndTheHeaderAddsTheBadge)
{
    // Guards the row layout on two widths: the cover's ratio, the line under the title, the tag at
    // the cover's right edge, and the participants badge only in the header variant.
    auto record = ZhiBoModel::withDictionary({{"LiveName", "市民议事厅"},
                                              {"MGNickName", "晚报直播间"},
                                              {"LiveOnlinePeople", 12},
                                              {"LiveClassname", "民生"}});
    for (auto profile : {ScreenProfile::phone4(), ScreenProfile::phone47()}) {
        UIScreen::setProfile(profile);
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
        ZhiBoFrameModel row;
        row.setZhiBoModel(record);
        // At a width of 320 the cover is 300 wide and 300 * 130 / 290, about 134.48, high. The
        // result is not a whole number, hence the tolerance instead of an exact comparison.
        EXPECT_NEAR(row.topImageViewF.size.height, (W - 20) * 130 / 290, 1e-9) << W;
        EXPECT_EQ(row.deatilTextLabelF.origin.y, CGRectGetMaxY(row.topImageViewF) + 5) << W;
        EXPECT_EQ(row.iconImageViewF.origin.y, CGRectGetMaxY(row.deatilTextLabelF) + 5) << W;
        EXPECT_EQ(CGRectGetMaxX(row.liveClassnameButtonF), CGRectGetMaxX(row.topImageViewF) - 5) << W;
        // The card ends 10 under the participants label and the cell ends 10 under the card, so
        // the label is the row's lowest element and decides the height of both.
        EXPECT_EQ(row.bgViewF, CGRectMake(10, 5, W - 20, CGRectGetMaxY(row.personCountLabelF) + 10)) << W;
        EXPECT_EQ(row.cellHeight, CGRectGetMaxY(row.bgViewF) + 10) << W;
        // With a width of 320 the state view starts at 230 and ends at 285, which leaves 15 of the
        // card's 300 free at its right.
        EXPECT_EQ(row.zhiBoStateViewF, CGRectMake(W - 20 - 70, 0, 55, 66)) << W;
        // A plain row must leave the badge frame at zero, since the badge belongs to the detail
        // header.
        EXPECT_EQ(row.personCountLabelBgImageViewF, CGRectZero) << W;
        ZhiBoFrameModel header;
        // The flag goes in before the model because the frames are read as soon as setZhiBoModel
        // returns, and that call has to know already which variant it lays out.
        header.isZhiBoDetail = true;
        header.setZhiBoModel(record);
        EXPECT_GT(header.personCountLabelBgImageViewF.size.width, 0) << W;
        EXPECT_EQ(CGRectGetMaxX(header.personCountLabelBgImageViewF), CGRectGetMaxX(header.topImageViewF)) << W;
        EXPECT_EQ(CGRectGetMaxY(header.personCountLabelBgImageViewF), CGRectGetMaxY(header.topImageViewF)) << W;
    }
}

// Switches from the fixture's fixed metric to the real one, because whether the tag overlaps the
// participants depends on the true widths of the glyphs.
TEST_F(EventLiveFramesTest, TheClassTagLeavesTheParticipantsWholeOnANarrowScreen)
{
    // Guards the square's row on 320 points: the tag covered the end of "【12650人参与】".
    setTextMetric(TextMetric::real);
    auto record = ZhiBoModel::withDictionary({{"LiveName", "城市足球联赛决赛"},
                                              {"MGNickName", "晚报直播间"},
                                              {"LiveOnlinePeople", 12650},
                                              {"LiveClassname", "体育赛事"}});
    for (auto profile : {ScreenProfile::phone4(), ScreenProfile::phone47()}) {
        UIScreen::setProfile(profile);
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
        ZhiBoFrameModel row;
        row.setZhiBoModel(record);
        // Measures the text independently of the row, so equality below proves that the label has
        // its full width and was not cut to make room for the tag.
        const CGFloat people = measureText("【12650人参与】", UIFont::systemFontOfSize(15), 200).width;
        EXPECT_EQ(row.personCountLabelF.size.width, people) << W;
        // From left to right the row holds the author, the participants and the tag. When space is
        // short the author gives way, but it must keep some width, which the last check ensures.
        EXPECT_LE(CGRectGetMaxX(row.personCountLabelF), CGRectGetMinX(row.liveClassnameButtonF)) << W;
        EXPECT_LE(CGRectGetMaxX(row.authorLabelF), row.personCountLabelF.origin.x) << W;
        EXPECT_GT(row.authorLabelF.size.width, 0) << W;
    }
}

// Covers both halves of the work: the model splits the body into text and pictures, and the frame
// turns those into heights.
TEST_F(EventLiveFramesTest, ASpeakBodyShowsTheTextBeforeTheVoiceAndFiveDistinctPictures)
{
    // Guards the body rules: the "[audio]" part is not shown, pictures are capped at five rows and
    // a repeated tag counts once.
    std::string seven;
    // Seven different addresses, so that none is dropped as a repeat and the cap on rows is what
    // limits the height.
    for (int i = 0; i < 7; ++i) seven += "<img src=\"http://pic.test/" + std::to_string(i) + ".jpg\">";
    const std::string same = "<img src=\"http://pic.test/a.jpg\"><img src=\"http://pic.test/a.jpg\">";
    struct Case {
        Json row;
        std::string text;
        std::size_t pictures;
        // columnRows is the number of picture rows the height must cover, and play is the expected
        // height of the play button.
        CGFloat columnRows, play;
    };
    // The seven-picture case separates the two counts: the model keeps all 7 pictures while the
    // frame makes room for 5 rows. In the last case two identical tags leave one picture, one row
    // and an empty text.
    const Case cases[] = {
        {speak(1, "t", "<p>开始了</p>[audio]<p>http://a.test/1.wav</p>", "http://a.test/1.wav"), "开始了", 0, 0, 18},
        {speak(2, "t", "<p>七张图</p>" + seven), "七张图", 7, 5, 0},
        {speak(3, "t", same), "", 1, 1, 0},
    };
    for (const auto& c : cases) {
        ZhiBoTimeFrameModel frame;
        frame.setZhiBoTimeModel(modelOfDictionary<ZhiBoTimeModel>(c.row));
        const auto& model = *frame.zhiBoTimeModel();
        EXPECT_EQ(model.livespeakTextInfo, c.text) << c.row.dump();
        EXPECT_EQ(model.livespeakPicInfo.size(), c.pictures) << c.row.dump();
        // One picture row is half of the 250 left from a 320 screen after 70 of margins. Five rows
        // therefore give 625, one row gives 125 and no picture gives 0.
        EXPECT_NEAR(frame.zhiBoPhotosViewF.size.height, c.columnRows * (320 - 70) / 2.0, 1e-9) << c.row.dump();
        EXPECT_EQ(frame.audioButtonF.size.height, c.play) << c.row.dump();
    }
}

// Scripts a standing reply for each request the detail page makes on opening. A test can replace
// one with on(), or use once() to answer a single request differently.
class EventLivePageTest : public LiveScreenTest {
protected:
    void SetUp() override
    {
        LiveScreenTest::SetUp();
        resetToasts();
        registerCountingLogin(logins);
        // The live starts out as a favourite (iscollection 1) with 32 comments. The favourite test
        // relies on this: its first toggle has to be a removal.
        transport().on("", "get.live.detial",
                       Reply::json(envelopeOf(Json::array({{{"commentcount", 32},
                                                            {"iscollection", 1},
                                                            {"livename", "市民议事厅"},
                                                            {"liveimgage", ""},
                                                            {"url", "http://m.test/live/12"}}}))));
        // Timeline and discussion both ask this one API, so a standing reply set here or in a test
        // feeds both lists.
        transport().on("", "get.live.speak", Reply::json(envelopeOf(Json::array())));
        transport().on("", "get.live.online",
                       Reply::json(envelopeOf(Json::array({{{"LiveID", 12}, {"LiveName", "市民议事厅"}}}))));
    }
    // Signs in by writing the stored defaults directly, with no login screen and no notification.
    // A page already open therefore shows the new member only where it reads the defaults again.
    // The host flag is stored as the string "1" or "0", not as a boolean.
    void signIn(bool mastersGuest)
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setBool(true, "isLogin");
        defaults.setObject("10086", "userid");
        defaults.setObject(Json{{"userid", "10086"}, {"isMastersGuest", mastersGuest ? "1" : "0"}}, "infoDic");
    }
    // Goes through the registry by name with JSON arguments, so the screen's registration and the
    // parsing of its arguments are tested too. The cast confirms that the name yields the expected
    // type.
    template <class Screen> std::shared_ptr<Screen> open(const char* name, const Json& arguments)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenRegistry::make(name, arguments));
        EXPECT_TRUE(screen);
        return pushLoaded(*navigation, screen);
    }

    // Counts the login screens asked for, so a test can tell that a guest was sent to log in.
    int logins = 0;
};

// A page can open from an id alone or from a full record. Both must lead to the same requests, so
// one loop body checks the two.
TEST_F(EventLivePageTest, ByIdAndByRecordEveryRequestSendsTheLivesId)
{
    // Guards "liveid" in both modes and the lists' parameters, first pages and pull-ups.
    const Json openers[] = {{{"pushLiveID", "12"}, {"isSquare", "1"}},
                            {{"zhiBoModel", {{"LiveID", 12}, {"LiveName", "市民议事厅"}}}}};
    for (const auto& arguments : openers) {
        // Drops what the previous opener sent, so the counts below belong to this page alone.
        transport().clearRecord();
        auto page = open<ZhiBoDetailVC>("ZhiBoDetailVC", arguments);
        ASSERT_FALSE(sent("get.live.detial").empty()) << arguments.dump();
        // Nobody is signed in here, and a guest's requests carry the userid "0".
        EXPECT_EQ(sent("get.live.detial").back(), Json({{"liveid", "12"}, {"userid", "0"}}));
        const auto speaks = sent("get.live.speak");
        // One first page for each list. The timeline sends the id alone, and the discussion adds
        // its type and page size. Neither sends a cursor, as there is no last row yet.
        ASSERT_EQ(speaks.size(), 2u) << arguments.dump();
        EXPECT_EQ(speaks[0], Json({{"liveid", "12"}}));
        EXPECT_EQ(speaks[1], Json({{"liveid", "12"}, {"type", "1"}, {"pageSize", "20"}}));
        // The extra lookup is needed when the page has just an id. A page opened from a record
        // already holds what it would return.
        EXPECT_EQ(sent("get.live.online").size(), arguments.contains("pushLiveID") ? 1u : 0u);
        EXPECT_EQ(page->replyView->markLabel->text(), "32");
        EXPECT_TRUE(page->replyView->markButton->selected());
        // Both lists are empty: their empty views show and a pull-up asks nothing.
        ASSERT_TRUE(page->zhiBoTimeVC->emptyView());
        EXPECT_FALSE(page->zhiBoTimeVC->emptyView()->hidden());
        EXPECT_FALSE(page->discussSpaceVC->emptyView()->hidden());
        page->discussSpaceVC->loadMoreData();
        pump();
        // The count stays at the two first pages: the cursor is the time of the last row, and an
        // empty list has none to send.
        EXPECT_EQ(sent("get.live.speak").size(), 2u);
        // Returns to the opening screen, so the second opener starts from the same navigation
        // stack as the first.
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

// Rows arrive newest first, so the cursor must be the last row's time, 09:05, and not the newest,
// 09:25.
TEST_F(EventLivePageTest, TheListsPageByTheLastSpeakTimeAndKeepRowsOnAFailure)
{
    // Guards the cursor of both lists, the append of a later page and a failed page.
    transport().on("", "get.live.speak",
                   Reply::json(envelopeOf(
                       Json::array({speak(2, "2026-12-14 09:25:00", "b"), speak(1, "2026-12-14 09:05:00", "a")}))));
    auto page = open<ZhiBoDetailVC>("ZhiBoDetailVC", {{"pushLiveID", "12"}, {"isSquare", "1"}});
    ASSERT_EQ(page->zhiBoTimeVC->zhiBoTimeFrameModelArray.size(), 2u);
    ASSERT_EQ(page->discussSpaceVC->zhiBoDiscussFrameModelArray.size(), 2u);
    EXPECT_TRUE(page->zhiBoTimeVC->emptyView()->hidden());
    page->zhiBoTimeVC->loadMoreData();
    page->discussSpaceVC->loadMoreData();
    pump();
    const auto speaks = sent("get.live.speak");
    // Two first pages and two pull-ups. The later requests keep the parameters of the first ones
    // and add "lastspeaktime".
    ASSERT_EQ(speaks.size(), 4u);
    EXPECT_EQ(speaks[2], Json({{"liveid", "12"}, {"lastspeaktime", "2026-12-14 09:05:00"}}));
    EXPECT_EQ(speaks[3],
              Json({{"liveid", "12"}, {"lastspeaktime", "2026-12-14 09:05:00"}, {"type", "1"}, {"pageSize", "20"}}));
    // The same two rows are served again and appended, giving 2 + 2 = 4. Rows are not matched by
    // their speakid.
    EXPECT_EQ(page->zhiBoTimeVC->zhiBoTimeFrameModelArray.size(), 4u);
    // Applies to the next request alone, which is the refresh started below; the standing reply
    // remains in place after it.
    transport().once("", "get.live.speak", Reply::failure(HttpError::Code::NotConnectedToInternet));
    page->zhiBoTimeVC->tableView()->refreshHeader()->beginRefreshing();
    pump();
    EXPECT_EQ(page->zhiBoTimeVC->zhiBoTimeFrameModelArray.size(), 4u);
    // The header has to stop on a failure as well, otherwise the list would seem to be loading for
    // good.
    EXPECT_FALSE(page->zhiBoTimeVC->tableView()->refreshHeader()->isRefreshing());
}

// Playing is recorded in two places, the model's isPlayAudio and the button's selected state. Each
// step checks that they move together, as cells are filled from the models.
TEST_F(EventLivePageTest, PlayTogglesStopAndStartAndTheEndResetsTheButton)
{
    // Guards the play toggle A, B, B and the end of a clip.
    transport().on("", "get.live.speak",
                   Reply::json(envelopeOf(Json::array(
                       {speak(2, "t2", "b", "http://a.test/b.wav"), speak(1, "t1", "a", "http://a.test/a.wav")}))));
    auto page = open<ZhiBoDetailVC>("ZhiBoDetailVC", {{"pushLiveID", "12"}, {"isSquare", "1"}});
    auto& timeline = *page->zhiBoTimeVC;
    auto table = timeline.tableView();
    // Row 1 holds the clip "a" and row 0 the clip "b", in the order of the scripted reply.
    auto cellA = std::dynamic_pointer_cast<ZhiBoTimeCell>(
        timeline.cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(1, 0)));
    auto cellB = std::dynamic_pointer_cast<ZhiBoTimeCell>(
        timeline.cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cellA && cellB);
    const auto a = cellA->zhiBoTimeFrameModel()->zhiBoTimeModel();
    const auto b = cellB->zhiBoTimeFrameModel()->zhiBoTimeModel();
    // Calls the handler directly, as a cell does when its button is pressed.
    timeline.zhiBoTimeCell_didClickAudioButton(*cellA, cellA->audioButton);
    EXPECT_TRUE(a->isPlayAudio);
    EXPECT_TRUE(cellA->audioButton->selected());
    timeline.zhiBoTimeCell_didClickAudioButton(*cellB, cellB->audioButton);
    // Starting B has to stop A, in the model and on the button, since at most one clip may play at
    // a time.
    EXPECT_FALSE(a->isPlayAudio);
    EXPECT_FALSE(cellA->audioButton->selected());
    EXPECT_TRUE(b->isPlayAudio);
    // Pressing the clip that is already playing stops it. The next press starts it again, so that
    // there is a playing clip for the end notification to reset.
    timeline.zhiBoTimeCell_didClickAudioButton(*cellB, cellB->audioButton);
    EXPECT_FALSE(b->isPlayAudio);
    EXPECT_FALSE(cellB->audioButton->selected());
    timeline.zhiBoTimeCell_didClickAudioButton(*cellB, cellB->audioButton);
    EXPECT_TRUE(b->isPlayAudio);
    // Posted without naming a player item, so the page has to reset whichever clip it holds as
    // playing.
    NSNotificationCenter::defaultCenter().postNotificationName(AVPlayerItemDidPlayToEndTimeNotification);
    EXPECT_FALSE(b->isPlayAudio);
    EXPECT_FALSE(cellB->audioButton->selected());
}

// Moves one open page through the three kinds of visitor. The button is decided in viewWillAppear,
// so each change of member is followed by a call to it.
TEST_F(EventLivePageTest, TheWriteButtonFollowsTheMemberEachTimeThePageAppears)
{
    // Guards who sees the write button (a guest, a plain member, a host) and the guest's prompt.
    auto page = open<ZhiBoDetailVC>("ZhiBoDetailVC", {{"pushLiveID", "12"}, {"isSquare", "1"}});
    // A guest sees the button, unlike a signed-in plain member, because pressing it is what leads
    // to the login prompt.
    EXPECT_FALSE(page->editButton->hidden());
    page->editButtonClick();
    pump();
    EXPECT_EQ(lastAlert(), "此功能需要登录");
    // Button 1 is the one that goes on to the login screen, as the count below confirms.
    visibleAlerts().back()->pressButton(1);
    pump();
    EXPECT_EQ(logins, 1);
    signIn(false);
    page->viewWillAppear(false);
    EXPECT_TRUE(page->editButton->hidden());
    signIn(true);
    page->viewWillAppear(false);
    EXPECT_FALSE(page->editButton->hidden());
    page->editButtonClick();
    pump();
    auto speakScreen = std::dynamic_pointer_cast<LiveMasterSpeakViewController>(navigation->topViewController());
    ASSERT_TRUE(speakScreen);
    // The composer takes the live's id from the page, and its submissions send it as "liveid".
    EXPECT_EQ(speakScreen->liveId, "12");
}

// The cases run on one page and build on each other, so their order matters: each toggle starts
// from the state the previous case left.
TEST_F(EventLivePageTest, TheFavouriteFollowsTheReplyAndTheShareLinkCarriesTheToken)
{
    // Guards the favourite by its reply (state 1, state 0, not verified, none) and the share
    // link's token (checked against `openssl enc -des-cbc` with the test key as key and vector).
    auto page = open<ZhiBoDetailVC>("ZhiBoDetailVC", {{"pushLiveID", "12"}, {"isSquare", "1"}});
    EXPECT_EQ(page->shareLink(), "http://m.test/live/12?userid=FAA0115E76D7A468");
    // Still a guest: the toggle asks for a login and must send nothing, or a removal would go out
    // without a member.
    page->toggleFavourite();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(sent("set.delete.collection").empty());
    signIn(false);
    // The token changes without the page being shown again, so the link is built from the current
    // member at each call and must not be kept from an earlier one.
    EXPECT_EQ(page->shareLink(), "http://m.test/live/12?userid=16A9CD4490C36413");
    struct Case {
        Json reply;
        bool selectedAfter;
        std::string toast;
    };
    // The first case removes the favourite the page opened with. The next three are attempts to
    // add it that must leave it off: state 0 shows the server's message, while an unverified or
    // empty reply shows no toast. The last case adds it successfully.
    const Case cases[] = {
        {{{"verification", 1}, {"data", Json::array({{{"state", 1}, {"msg", "取消收藏成功"}}})}},
         false,
         "取消收藏成功"},
        {{{"verification", 1}, {"data", Json::array({{{"state", 0}, {"msg", "已收藏过"}}})}}, false, "已收藏过"},
        {{{"verification", 0}, {"data", Json::array({{{"state", 1}, {"msg", "x"}}})}}, false, ""},
        {Json::object(), false, ""},
        {{{"verification", 1}, {"data", Json::array({{{"state", 1}, {"msg", "收藏成功"}}})}}, true, "收藏成功"},
    };
    for (const auto& c : cases) {
        resetToasts();
        // Read before the toggle, since the button's present state decides which of the two APIs
        // will be called and so which one needs a scripted reply.
        const bool adding = !page->replyView->markButton->selected();
        transport().once("", adding ? "set.member.collection" : "set.delete.collection", Reply::json(c.reply));
        page->toggleFavourite();
        pump();
        EXPECT_EQ(page->replyView->markButton->selected(), c.selectedAfter) << c.reply.dump();
        EXPECT_EQ(toastLog().empty() ? "" : toastLog().back().text, c.toast) << c.reply.dump();
    }
    // The two bodies differ in type as well as in keys: the removal sends connecttype as the
    // string "1", the addition as the number 1. Json comparison tells them apart, so neither can
    // be swapped for the other unnoticed.
    EXPECT_EQ(sent("set.delete.collection").front(),
              Json({{"userid", "10086"}, {"connectid", "12"}, {"connecttype", "1"}}));
    EXPECT_EQ(sent("set.member.collection").back(), Json({{"userid", "10086"},
                                                          {"type", 2},
                                                          {"connecttype", 1},
                                                          {"othertype", 2},
                                                          {"connectid", "12"},
                                                          {"connectname", "市民议事厅"},
                                                          {"breviaryimges", ""},
                                                          {"otherinfotype", "0"}}));
}

TEST_F(EventLivePageTest, SwipingToTheSecondPageShowsTheInputBox)
{
    // Guards the bar's two layouts after a swipe comes to rest.
    auto page = open<ZhiBoDetailVC>("ZhiBoDetailVC", {{"pushLiveID", "12"}, {"isSquare", "1"}});
    const CGFloat width = page->myScrollView->frame().size.width;
    // Moves the view without animation, so the end of the swipe is reported by hand on the next
    // line. The offset has to be set first because the page picks its tab from it.
    page->myScrollView->setContentOffset(CGPointMake(width, 0), false);
    page->scrollViewDidEndDecelerating(*page->myScrollView);
    EXPECT_TRUE(page->discussSpaceButton->selected());
    EXPECT_FALSE(page->coverReplyViewButton->hidden());
    // On the discussion tab the input box takes the room of the bar's buttons, so sharing is
    // hidden there.
    EXPECT_TRUE(page->replyView->shareButton->hidden());
    page->myScrollView->setContentOffset(CGPointMake(0, 0), false);
    page->scrollViewDidEndDecelerating(*page->myScrollView);
    EXPECT_TRUE(page->zhiBoButton->selected());
    EXPECT_TRUE(page->coverReplyViewButton->hidden());
    EXPECT_FALSE(page->replyView->markLabel->hidden());
}

// Adds what the composer tests need: a signed-in host, short scripted replies and a way to wait
// for a submission to end.
class HostSpeakTest : public EventLivePageTest {
protected:
    // Signs in before opening, so that the composer finds a host's userid to send.
    std::shared_ptr<LiveMasterSpeakViewController> openComposer()
    {
        signIn(true);
        return open<LiveMasterSpeakViewController>("LiveMasterSpeakViewController", {{"liveId", "12"}});
    }
    // An accepted photo upload as this composer reads it, with the stored path under "spath". The
    // live room's composer reads its photos from "path" instead.
    static Reply pictureAt(const std::string& path)
    {
        return Reply::json({{"verification", 1}, {"data", Json::array({{{"state", 1}, {"spath", path}}})}});
    }
    static Reply speakReply(int state, const std::string& msg)
    {
        return Reply::json({{"verification", 1}, {"data", Json::array({{{"state", state}, {"msg", msg}}})}});
    }
    // A submission is a chain of requests, so this waits until runsEnded has risen by one. The
    // count is taken before the start, which also covers a run that ends at once. It returns false
    // if the end never comes.
    bool submit(LiveMasterSpeakViewController& screen)
    {
        const int before = screen.runsEnded;
        screen.commitInformation();
        return pumpUntil([&] { return screen.runsEnded == before + 1; });
    }
    // Writes a small file for a recording. Its bytes are not real sound: the tests look at whether
    // it is uploaded and whether it still exists afterwards.
    std::string recording()
    {
        const auto path = scratch() / "20261214-0930.wav";
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before its path is handed out.
        std::ofstream(path, std::ios::binary) << "RIFFwave";
        return path.string();
    }
};

// One screen goes through five submissions. Each failure must leave the text, photos and recording
// in place, because the next submission sends them again without their being entered anew.
TEST_F(HostSpeakTest, SubmissionsSendWhatIsHeldAndKeepItOnEveryFailure)
{
    // Guards the host's submissions: text only, three photos in order with their names and paths,
    // a failed second photo, a refused recording, refused and failed speaks, and the resubmission
    // that sends the recording again.
    auto screen = openComposer();
    screen->contentTextView->setText("现场第一条");
    transport().once("", "set.live.masterspeak", speakReply(0, "直播已结束"));
    ASSERT_TRUE(submit(*screen));
    // With no photos held the body has no "images" key at all, while "audio" is sent even when
    // empty.
    EXPECT_EQ(sent("set.live.masterspeak").back(),
              Json({{"userid", "10086"}, {"liveid", "12"}, {"content", "现场第一条"}, {"audio", ""}}));
    EXPECT_TRUE(sent("set.picture.add").empty());
    EXPECT_EQ(lastAlert(), "直播已结束");
    EXPECT_EQ(navigation->topViewController(), screen);
    closeAlerts();

    for (int i = 0; i < 3; ++i) screen->addPickedImage(UIImage::imageWithCGImage(CGImage::create(1600, 1200)));
    // Width decides the scaling: 1600 by 1200 is halved to 800 by 600, but 800 by 2000 is left
    // alone although it is taller.
    EXPECT_EQ(screen->photosView->images()[0]->size(), CGSizeMake(800, 600));
    screen->addPickedImage(UIImage::imageWithCGImage(CGImage::create(800, 2000)));
    EXPECT_EQ(screen->photosView->images()[3]->size(), CGSizeMake(800, 2000));
    // The first photo succeeds and the second times out. The run must stop there: two uploads for
    // four photos, and no speak beyond the one from the first submission.
    transport().once("", "set.picture.add", pictureAt("/up/1.png"));
    transport().once("", "set.picture.add", Reply::failure(HttpError::Code::TimedOut));
    ASSERT_TRUE(submit(*screen));
    EXPECT_EQ(sent("set.picture.add").size(), 2u);
    EXPECT_EQ(sent("set.live.masterspeak").size(), 1u);
    EXPECT_EQ(lastAlert(), "上传失败");
    EXPECT_EQ(screen->photosView->images().size(), 4u);
    closeAlerts();

    const std::string voice = recording();
    screen->finishedRecoderFilePath(voice, true);
    EXPECT_FALSE(screen->voiceStrip->hidden());
    screen->chooseAudio();
    // Choosing audio while a recording is held must not add a second one.
    EXPECT_EQ(screen->mediaArray.size(), 1u);
    // Four replies although the first photo went up before: a new submission uploads all photos
    // again from the start and keeps no paths from the failed run.
    for (const char* p : {"/up/1.png", "/up/2.png", "/up/3.png", "/up/4.png"})
        transport().once("", "set.picture.add", pictureAt(p));
    transport().once("", "set.audio.add",
                     Reply::json({{"data", Json::array({{{"state", 0}, {"msg", "音频格式不对"}}})}}));
    // A reply that is not JSON counts as a failed speak, and the user gets the general upload
    // message.
    transport().once("", "set.live.masterspeak", Reply::text("<html>", "text/html"));
    ASSERT_TRUE(submit(*screen));
    auto names = sent("set.picture.add");
    ASSERT_EQ(names.size(), 6u);
    // Skips the two names of the failed run. The seven characters compared are the photo's index
    // from zero, so the four names end in ":00.png" to ":03.png", which shows that the order was
    // kept.
    for (int i = 0; i < 4; ++i) {
        const std::string name = names[2 + i]["picturename"];
        EXPECT_EQ(name.substr(name.size() - 7), ":0" + std::to_string(i) + ".png");
    }
    // The name sent is fixed and does not follow the file's own name, 20261214-0930.wav.
    EXPECT_EQ(sent("set.audio.add").back(), Json({{"audioname", "123456.wav"}}));
    EXPECT_EQ(sent("set.live.masterspeak").back()["images"], "/up/1.png,/up/2.png,/up/3.png,/up/4.png");
    // A refused recording does not stop the run: the speak still goes out, with an empty audio.
    // The file has to stay on disk for the next attempt.
    EXPECT_EQ(sent("set.live.masterspeak").back()["audio"], "");
    EXPECT_EQ(lastAlert(), "上传失败");
    EXPECT_TRUE(std::filesystem::exists(voice));
    closeAlerts();

    for (const char* p : {"/up/1.png", "/up/2.png", "/up/3.png", "/up/4.png"})
        transport().once("", "set.picture.add", pictureAt(p));
    transport().once("", "set.audio.add",
                     Reply::json({{"data", Json::array({{{"state", 1}, {"spath", "/audio/1.wav"}}})}}));
    transport().once("", "set.live.masterspeak", speakReply(0, "请稍后再发"));
    ASSERT_TRUE(submit(*screen));
    EXPECT_EQ(sent("set.live.masterspeak").back()["audio"], "/audio/1.wav");
    // The recording was uploaded this time, but the speak was refused, so the file must still be
    // there to be sent again.
    EXPECT_TRUE(std::filesystem::exists(voice));
    closeAlerts();

    for (const char* p : {"/up/1.png", "/up/2.png", "/up/3.png", "/up/4.png"})
        transport().once("", "set.picture.add", pictureAt(p));
    transport().once("", "set.audio.add",
                     Reply::json({{"data", Json::array({{{"state", 1}, {"spath", "/audio/2.wav"}}})}}));
    transport().once("", "set.live.masterspeak", speakReply(1, "发布成功"));
    ASSERT_TRUE(submit(*screen));
    // Refused once and accepted twice: the path from the previous run, /audio/1.wav, is not
    // reused. The file is deleted after the speak itself is accepted, and not when its upload is.
    EXPECT_EQ(sent("set.audio.add").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(voice));
    pump();
    EXPECT_NE(navigation->topViewController(), screen);
}

// Calls commitInformation directly instead of submit, which would wait for the end of a run that
// never starts. That runsEnded stays at 0 shows the check comes before the run.
TEST_F(HostSpeakTest, AnEmptySubmissionAsksForContentAndSendsNothing)
{
    // Guards the first check: nothing typed, picked or recorded.
    auto screen = openComposer();
    screen->commitInformation();
    pump();
    EXPECT_EQ(lastAlert(), "请输入内容");
    EXPECT_TRUE(sent("set.live.masterspeak").empty());
    EXPECT_EQ(screen->runsEnded, 0);
}

TEST_F(EventLivePageTest, TheInterviewPageShowsItsBarWhateverItIsGiven)
{
    // Guards the interview page: its title, white on the red bar, and back to the opener.
    for (const Json& given : {Json::object(), Json{{"LiveID", 12}}}) {
        // The dictionary may be empty or filled. The page keeps it as given and its bar must not
        // depend on it.
        auto page = open<TQInterviewViewController>("TQInterviewViewController", {{"stuioDictionary", given}});
        EXPECT_EQ(page->navigationBar->titleLable->text(), "直播内容");
        EXPECT_EQ(page->navigationBar->titleLable->textColor, UIColor::whiteColor()) << "legible on the red bar";
        EXPECT_EQ(page->dataDictionary, given);
        page->navigationBar->leftBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
        pump();
        EXPECT_NE(navigation->topViewController(), page);
    }
}

// Tests the live room's own composer with the host fixture's helpers, and records the
// notifications it posts in their order.
class RoomSpeakTest : public HostSpeakTest {
protected:
    std::shared_ptr<RQReplyViewController> openRoomComposer()
    {
        signIn(true);
        ShortVideoStandIn::reset();
        auto screen = open<RQReplyViewController>("RQReplyViewController", {{"liveId", "12"}});
        auto& centre = NSNotificationCenter::defaultCenter();
        centre.addObserver(
            this, [this](const NSNotification&) { posted.push_back("publishSucess"); }, "publishSucess");
        centre.addObserver(
            this, [this](const NSNotification&) { posted.push_back("replyBack"); }, "replyBack");
        return screen;
    }
    void TearDown() override
    {
        // The observers' lambdas capture this fixture, so they have to go before it is destroyed;
        // a later post would otherwise call into a dead object.
        NSNotificationCenter::defaultCenter().removeObserver(this);
        HostSpeakTest::TearDown();
    }
    // Same waiting as the host's submit, but started by send(). Having the same name, it hides the
    // inherited overload within this fixture.
    bool submit(RQReplyViewController& screen)
    {
        const int before = screen.runsEnded;
        screen.send();
        return pumpUntil([&] { return screen.runsEnded == before + 1; });
    }
    // The key is a parameter because the uploads differ: photos answer with "path", a video's
    // still with "spath" and the video itself with "url". A wrong key also serves to script a
    // confirmed upload that lacks its path.
    static Reply upload(const std::string& key, const std::string& value, int state = 1)
    {
        return Reply::json({{"verification", 1}, {"data", Json::array({{{"state", state}, {key, value}}})}});
    }
    std::vector<std::string> posted;
};

// Photos and a video exclude each other, so the test submits photos first, clears them, and then
// runs the video path on the same screen.
TEST_F(RoomSpeakTest, PhotosOrAVideoGoUpBeforeTheSpeakAndAFailureKeepsEverything)
{
    // Guards the live room's submissions: the photo path ("path", no video keys), the video path's
    // order and its failures (a confirmed upload without its path too), exclusion, and the
    // notifications around the pop.
    auto screen = openRoomComposer();
    screen->contentVIew->setText("现场");
    screen->contentVIew->appendRichText("/:smile");
    for (int i = 0; i < 2; ++i) screen->addPickedImage(UIImage::imageWithCGImage(CGImage::create(400, 300)));
    screen->chooseVideo();
    pump();
    EXPECT_EQ(lastAlert(), "视频和图片只能选择一个哦～");
    // The refusal has to come before a recorder is opened, not after something has been filmed.
    EXPECT_TRUE(ShortVideoStandIn::recorders().empty());
    closeAlerts();
    transport().once("", "set.picture.add", upload("path", "/up/a.png"));
    transport().once("", "set.picture.add", upload("path", "/up/b.png"));
    transport().once("", "set.live.masterspeak", speakReply(0, "发言太频繁"));
    ASSERT_TRUE(submit(*screen));
    const auto names = sent("set.picture.add");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1]["picturename"].get<std::string>().substr(names[1]["picturename"].get<std::string>().size() - 7),
              ":01.png");
    // The whole body is compared, so it also proves the absence of "audio", "video" and
    // "videoimg". The smiley is sent as its code, following the typed text.
    EXPECT_EQ(
        sent("set.live.masterspeak").back(),
        Json({{"userid", "10086"}, {"liveid", "12"}, {"content", "现场/:smile"}, {"images", "/up/a.png,/up/b.png"}}));
    EXPECT_EQ(lastAlert(), "发言太频繁");
    // A refused speak must post nothing, or listeners would take it for a published one.
    EXPECT_TRUE(posted.empty());
    closeAlerts();

    // Clears the photos so that a video is allowed. The loop presses the last subview of the first
    // tile until at most one tile is left, and the line after it removes that one.
    while (!screen->photoView->subviews().empty() && screen->photoView->subviews().size() > 1)
        screen->photoView->deleteButtonClick(
            std::dynamic_pointer_cast<UIButton>(screen->photoView->subviews()[0]->subviews().back()));
    if (screen->photoView->subviews().size() == 1) screen->photoView->subviews()[0]->removeFromSuperview();
    const auto still = scratch() / "still.png";
    std::ofstream(still, std::ios::binary)
        << UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(64, 36)));
    const auto clip = scratch() / "clip.mp4";
    std::ofstream(clip, std::ios::binary) << "mp4";
    // Hands over the clip and its still as a finished recording would, without running the
    // recorder.
    screen->videoRecorded(clip.string(), still.string());
    screen->chooseVideo();
    pump();
    EXPECT_EQ(lastAlert(), "只能拍摄一个视频哦～");
    closeAlerts();
    screen->choosePic();
    pump();
    EXPECT_EQ(lastAlert(), "视频和图片只能选择一个哦～");
    closeAlerts();

    struct Case {
        Reply still;
        // No value means that the video request must not be sent at all, because the still goes up
        // first and has already failed.
        std::optional<Reply> video;
        bool speakSent;
    };
    // Each failure leaves the video held, so the next case submits it again on the same screen.
    // The success closes the screen and has to come last. A still with state 0 fails despite its
    // path, and a confirmed one fails without "spath". In the same way a video confirmed with an
    // empty "url" must not lead to a speak.
    const Case cases[] = {
        {upload("spath", "/up/still.png", 0), std::nullopt, false},
        {upload("other", "x"), std::nullopt, false},
        {upload("spath", "/up/still.png"), Reply::failure(HttpError::Code::TimedOut), false},
        {upload("spath", "/up/still.png"), upload("url", "", 1), false},
        {upload("spath", "/up/still.png"), upload("url", "/v/1.mp4"), true},
    };
    for (const auto& c : cases) {
        // Makes the counts below belong to this case alone.
        transport().clearRecord();
        transport().once("", "set.picture.add", c.still);
        if (c.video) transport().once("", "set.video.add", *c.video);
        if (c.speakSent) transport().once("", "set.live.masterspeak", speakReply(1, "发布成功"));
        ASSERT_TRUE(submit(*screen));
        EXPECT_EQ(sent("set.video.add").size(), c.video ? 1u : 0u);
        EXPECT_EQ(sent("set.live.masterspeak").size(), c.speakSent ? 1u : 0u);
        if (!c.speakSent) {
            EXPECT_EQ(lastAlert(), "上传失败");
            EXPECT_TRUE(screen->holdsVideo());
            closeAlerts();
        }
    }
    // The two paths land under different keys: the video's under "video" and the still's under
    // "videoimg". No "images" key is sent.
    EXPECT_EQ(sent("set.live.masterspeak").back(), Json({{"userid", "10086"},
                                                         {"liveid", "12"},
                                                         {"content", "现场/:smile"},
                                                         {"video", "/v/1.mp4"},
                                                         {"videoimg", "/up/still.png"}}));
    // The four failures before it posted nothing, so exactly one entry remains.
    EXPECT_EQ(posted, (std::vector<std::string>{"publishSucess"}));
    EXPECT_EQ(lastAlert(), "上传成功");
    pump();
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(RoomSpeakTest, TheRecorderHasItsSettingsAndTheBackButtonPostsReplyBack)
{
    // Guards the recorder's settings and "replyBack" posted by the back button alone.
    auto screen = openRoomComposer();
    // Makes the recorder end in a cancel, so the settings can be read while the screen is left
    // without a video.
    ShortVideoStandIn::scriptCancel();
    screen->chooseVideo();
    pump();
    // Stops the test here if no recorder was opened, since the next line takes the first one.
    ASSERT_EQ(ShortVideoStandIn::recorders().size(), 1u);
    const auto config = ShortVideoStandIn::recorders()[0];
    EXPECT_EQ(config.minDuration, 2.0);
    EXPECT_EQ(config.maxDuration, 8.0);
    EXPECT_EQ(config.bitRate, 2000000);
    EXPECT_EQ(config.width, 640);
    EXPECT_EQ(config.height, 360);
    EXPECT_FALSE(screen->holdsVideo());
    screen->send();
    pump();
    // After the cancel nothing is held, so sending is refused as empty.
    EXPECT_EQ(lastAlert(), "请输入内容");
    closeAlerts();
    screen->back();
    pump();
    // Leaving by the back button must not look like a publication to the listeners.
    EXPECT_EQ(posted, (std::vector<std::string>{"replyBack"}));
    EXPECT_NE(navigation->topViewController(), screen);
}

// Checks the height twice for each reply, from the static calculation and from a filled view,
// because a row sized by the first has to fit the second.
TEST_F(EventLiveFramesTest, TheReplyViewHeightAndBadgeFollowItsMedia)
{
    // Guards the reply's heights by its media and the "图集" badge, also when a view is refilled.
    const CGFloat W = 320, width = W - 35;
    // Comes to 30, the part of the height that every case shares.
    const CGFloat n = 30 * 568.0 / 568;
    // Builds a reply without text, so its media alone makes the heights differ. The picture
    // addresses go under the key "scr".
    auto reply = [](const std::string& video, std::size_t pictures) {
        auto model = std::make_shared<RQLiveReplyModel>();
        model->username = "周宁";
        model->usertype = 2;
        model->liveVideoStr = video;
        for (std::size_t i = 0; i < pictures; ++i)
            model->livespeakPic.push_back({{"scr", "http://p.test/" + std::to_string(i) + ".jpg"}});
        return model;
    };
    struct Case {
        std::shared_ptr<RQLiveReplyModel> model;
        CGFloat height;
        bool badge;
    };
    // Worked out for a width of 285: 40 without media, 220 with a video, 240 with one picture,
    // 187.5 with two and about 121.67 from three on. A video takes precedence over the three
    // pictures beside it. The fourth picture adds the badge but no height, and the final case has
    // three again to show that the badge goes away.
    const Case cases[] = {
        {reply("", 0), n + 0 + 10, false},
        {reply("http://v.test/1.mp4", 3), n + 170 + 10 + 0 + 10, false},
        {reply("", 1), n + 10 + 180 + 10 + 0 + 10, false},
        {reply("", 2), n + 10 + (W - 65) / 2 + 10 + 0 + 10, false},
        {reply("", 3), n + (W - 75) / 3 + 10 + 0, false},
        {reply("", 4), n + (W - 75) / 3 + 10 + 0, true},
        {reply("", 3), n + (W - 75) / 3 + 10 + 0, false},
    };
    // One view serves all the cases, as a reused cell would, so anything left over from the
    // previous reply shows up. It starts with no height and must get it from refreshView.
    auto view = UIView::make<RQReplyView>(CGRectMake(20, 0, width, 0));
    for (const auto& c : cases) {
        EXPECT_NEAR(RQReplyView::heightFor(*c.model, width), c.height, 1e-9) << c.model->livespeakPic.size();
        view->refreshView(*c.model);
        EXPECT_NEAR(view->frame().size.height, c.height, 1e-9);
        EXPECT_EQ(view->moreBadge->hidden(), !c.badge) << c.model->livespeakPic.size();
        EXPECT_EQ(view->videoImage->hidden(), c.model->liveVideoStr.empty());
        // The bracketed label comes from usertype 2 and is put before the name.
        EXPECT_EQ(view->nameLabel->text(), "[ 嘉宾 ] 周宁");
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
