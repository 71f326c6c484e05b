// The match live page and the text-and-photo live page on the scripted transport: the speak row's
// layout and height, the pinned-then-timeline chain, the page sizes, the clips, the match page's
// votes, fold and 60-second refresh, the text-and-photo header, the bars' comment sheet, comments,
// favourite and share link, and the page's calls against the stand-in's fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app-kit/share/share_view.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "live/event/live_view_controller.hpp"
#include "live/event/living_sports_view_controller.hpp"
#include "live/event/living_view_controller.hpp"
#include "live/views/older_speak_rows.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/render.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "standin/fixtures.hpp"
#include "tests/api/api_test.hpp"
#include "tests/live/live_screen_test.hpp"
#include "tests/support/build_paths.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Builds the envelope of a list reply. A verification of 1 is the accepted form; the pinned
// chain's test passes 0 to have the same rows refused.
Json listOf(Json rows, int verification = 1) { return {{"data", std::move(rows)}, {"verification", verification}}; }

// The time is fixed and the name has a default, so a test spells out only what it checks.
Json speakOf(const std::string& body, const std::string& name = "记者")
{
    return {{"username", name}, {"speaktime", "2026-12-14 09:00:00"}, {"livespeak", body}};
}

// Numbers the addresses from 0, so pictures(2) holds 0.jpg and 1.jpg and no two pictures of a
// speak share an address.
std::string pictures(int count)
{
    std::string tags;
    for (int i = 0; i < count; ++i) tags += "<img src=\"http://p.test/" + std::to_string(i) + ".jpg\">";
    return tags;
}

// Works on the row alone, without a page or transport. The metric and the nib registration belong
// in SetUp because row() loads the nib by name and the heights are measured with that metric.
class LivingRowTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        useFixedTextMetric();
        TestLiveCell::registerNib();
    }
    std::shared_ptr<TestLiveCell> row()
    {
        auto views = loadNibNamed(TestLiveCell::kNibName, nullptr);
        // A nib that yields nothing, or a first view of another type, gives null, which the test's
        // ASSERT_TRUE catches.
        return views.empty() ? nullptr : std::dynamic_pointer_cast<TestLiveCell>(views.front());
    }
};

// Measures a text-only row first and then checks what each clip or picture adds to it, so the
// expected values hold whatever height the text itself has.
TEST_F(LivingRowTest, TheHeightHoldsTheRowsOwnFramesOnANarrowScreen)
{
    // Guards the height every page gives a row against the row's own layout on a 320-point
    // screen: the text before the clip, the clip's 40 points, a picture's 176.25 points, five at
    // most, and nothing of an earlier speak on a reused row.
    const std::string text = "第71分钟，塔恩威克城10号禁区外远射破门，2:1反超比分！";
    const CGFloat textOnly = TestLiveCell::rowHeight(speakOf("<p>" + text + "</p>"));
    // The text-only row is the measured text plus 47 points, the base on which the cases below
    // build.
    EXPECT_EQ(textOnly, TestLiveCell::detailTextHeight(text) + 47);
    struct Case {
        std::string body;
        CGFloat aboveText;  // what the row adds to the text-only row
        std::size_t shown;
        bool clip;
    };
    // The last case adds 40 + 2 * 176.25 = 392.5 points. Seven pictures add no more than five,
    // 881.25. The clip's address comes once inside a paragraph and once bare, and both must give
    // the same voiceStr.
    const Case cases[] = {
        {"<p>" + text + "</p>", 0, 0, false},
        {"<p>" + text + "</p>[audio]<p>http://a.test/goal.wav</p>", 40, 0, true},
        {"<p>" + text + "</p>" + pictures(2), 2 * 176.25, 2, false},
        {"<p>" + text + "</p>" + pictures(7), 5 * 176.25, 5, false},
        {"<p>" + text + "</p>" + pictures(2) + "[audio]http://a.test/goal.wav", 40 + 2 * 176.25, 2, true},
    };
    // One cell goes through the cases in this order on purpose: a row without a clip follows one
    // with a clip, and two pictures follow five, so anything left over from the earlier speak
    // would show.
    auto cell = row();
    ASSERT_TRUE(cell);
    for (const auto& c : cases) {
        const Json speak = speakOf(c.body, "欧阳小明");
        const CGFloat height = TestLiveCell::rowHeight(speak);
        // The difference of two computed heights may carry a rounding error, so this comparison
        // allows for the last few bits.
        EXPECT_DOUBLE_EQ(height - textOnly, c.aboveText) << c.body;
        cell->setCellDetailWithAttribute(speak);
        // A four-character name is cut to three and given dots; the three-character name further
        // down stays whole.
        EXPECT_EQ(cell->testNameLabel->text(), "欧阳小...");
        // The label must hold the bare sentence: paragraph tags, picture tags, the clip's mark and
        // its address are gone from it.
        EXPECT_EQ(cell->testLabel->text(), text) << c.body;
        EXPECT_EQ(cell->imgArray.size(), c.shown) << c.body;
        EXPECT_EQ(cell->testButton->hidden(), !c.clip) << c.body;
        if (c.clip) {
            EXPECT_EQ(cell->voiceStr, "http://a.test/goal.wav");
        }
        CGFloat bottom = 0;
        std::size_t visible = 0;
        for (const auto& view : cell->contentView()->subviews()) {
            // Hidden views may still have the frame of an earlier speak, so they count neither
            // towards the bottom nor as pictures.
            if (view->hidden()) continue;
            bottom = std::max(bottom, CGRectGetMaxY(view->frame()));
            // Tags 10 to 14 are the row's five picture views.
            if (view->tag >= 10 && view->tag <= 14) ++visible;
        }
        EXPECT_EQ(visible, c.shown) << c.body;
        // The height may leave room below the lowest view but must not be smaller, or the row's
        // content would reach into the next row.
        EXPECT_LE(bottom, height) << c.body;
    }
    // A clip only: no text, the play button 33 points from the top.
    cell->setCellDetailWithAttribute(speakOf("[audio]<p>http://a.test/only.wav</p>", "王小明"));
    EXPECT_EQ(cell->testNameLabel->text(), "王小明");
    EXPECT_EQ(cell->testLabel->frame().size.height, 0);
    EXPECT_EQ(cell->testButton->frame().origin.y, 33);
    EXPECT_EQ(cell->voiceStr, "http://a.test/only.wav");
    // With no text the row is 47 + 40 = 87 points high: the fixed part and the clip's part, with
    // nothing for the text.
    EXPECT_EQ(TestLiveCell::rowHeight(speakOf("[audio]<p>http://a.test/only.wav</p>")), 87);
    // The reused row shows none of the earlier pictures and no play button.
    cell->setCellDetailWithAttribute(speakOf("<p>" + text + "</p>"));
    EXPECT_TRUE(cell->imgArray.empty());
    EXPECT_TRUE(cell->testButton->hidden());
    // An empty imgArray alone is not enough; the five views stay in the row, so each must be
    // hidden too.
    for (const auto& picture : cell->imgs) EXPECT_TRUE(picture->hidden());
}

// Gives the page tests standing replies set with on(), which answer whenever no once() reply is
// queued. A test overrides either kind, opens a page and reads the recorded requests. The toasts
// are emptied before each test, so lastToast() reports only its own.
class LivingPageTest : public LiveScreenTest {
protected:
    void SetUp() override
    {
        LiveScreenTest::SetUp();
        resetToasts();
        registerCountingLogin(logins);
        // An accepted but empty list lets an opened page run its whole chain without showing any
        // speaks.
        transport().on("", "get.live.speak", Reply::json(listOf(Json::array())));
        // Scores and counts mix numbers with texts, as in RedFen 2 and BlueFen "1", so reading the
        // header covers both forms.
        transport().on("", "get.live.detial",
                       Reply::json(listOf(Json::array({{{"livename", "市民议事厅"},
                                                        {"livestarttime", "2026-12-14 09:05:00"},
                                                        {"onlinepeople", 1120},
                                                        {"iscollection", "1"},
                                                        {"url", "http://m.test/live/12"},
                                                        {"RedName", "塔恩威克城"},
                                                        {"BlueName", "河港联队"},
                                                        {"RedFen", 2},
                                                        {"BlueFen", "1"},
                                                        {"RedPraiseCount", 10},
                                                        {"BluePraiseCount", "20"}}}))));
    }
    // Writes the member into the user defaults. The pages look there at the time of an action, so
    // a test may open a page as a guest and sign in afterwards.
    void signIn()
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setBool(true, "isLogin");
        defaults.setObject("10086", "userid");
        defaults.setObject(Json{{"userid", "10086"}, {"isMastersGuest", 1}}, "infoDic");
    }
    // Makes the screen through the registry by name, as a row handed over under "dataDic", and
    // returns it with its first load done: the loop is pumped and the clock stands one second on.
    // Tests that count seconds have to include that one.
    template <class Screen> std::shared_ptr<Screen> open(const char* name, const Json& row)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenRegistry::make(name, {{"dataDic", row}}));
        // ASSERT_TRUE needs a function that returns nothing, so a wrong type is only reported here
        // with EXPECT_TRUE.
        EXPECT_TRUE(screen);
        navigation->pushViewController(screen, false);
        screen->view();
        pump();
        advance(1);
        return screen;
    }
    // Returns the parameters of the recorded calls, oldest first, since the last clearRecord().
    // The type filter compares texts, which suits the speak calls; the favourite's calls send type
    // as a number and are read without it.
    std::vector<Json> sent(const std::string& callName, const char* type = nullptr)
    {
        std::vector<Json> all;
        for (const auto& request : transport().requestsNamed(callName)) {
            Json parameters = legacy_replies::paramsOf(request);
            if (!type || parameters.value("type", "") == type) all.push_back(parameters);
        }
        return all;
    }
    // No toast reads as an empty text, so a case that expects silence can be written like the
    // others.
    std::string lastToast() { return toastLog().empty() ? "" : toastLog().back().text; }

    int logins = 0;
};

TEST_F(LivingPageTest, ThePinnedSpeaksLeadTheTimelineOnlyWhenTheyAreAccepted)
{
    // Guards the chain: which reply asks the timeline and the detail, the pinned mark, the lists
    // kept on a refusal and the HUD hidden in every case.
    auto page = open<LivingViewController>("LivingViewController", {{"connectid", 720}});
    // The three lists differ in length, so the row count alone tells which replies went into the
    // page: 1 + 2 = 3 and 2 + 2 = 4.
    const Json one = listOf(Json::array({speakOf("置顶")}));
    const Json two = listOf(Json::array({speakOf("置顶一"), speakOf("置顶二")}));
    const Json timeline = listOf(Json::array({speakOf("甲"), speakOf("乙")}));
    struct Case {
        const char* name;
        Reply pinned, timeline;
        std::size_t speakCalls, detailCalls, rows;
        bool pinnedRow;
    };
    // The order matters, since one page runs through the cases. The two refused pinned replies
    // must keep the four rows and the unset mark of the second case. In the last case the accepted
    // pinned reply sets the mark, while the refused timeline leaves the four rows as they were.
    const Case cases[] = {
        {"one pinned", Reply::json(one), Reply::json(timeline), 2, 1, 3, true},
        {"two pinned", Reply::json(two), Reply::json(timeline), 2, 1, 4, false},
        {"pinned not verified", Reply::json(listOf(Json::array({speakOf("x")}), 0)), Reply::json(timeline), 1, 0, 4,
         false},
        {"pinned failed", Reply::failure(HttpError::Code::NotConnectedToInternet), Reply::json(timeline), 1, 0, 4,
         false},
        {"timeline refused", Reply::json(one), Reply::json({{"data", "none"}}), 2, 1, 4, true},
    };
    for (const auto& c : cases) {
        // Without this the calls of the earlier cases would be counted again.
        transport().clearRecord();
        transport().once("", "get.live.speak", c.pinned);
        // The timeline's reply is queued only where a second call is expected. Queued in vain, it
        // would stay behind and answer the next case's pinned call.
        if (c.speakCalls == 2) transport().once("", "get.live.speak", c.timeline);
        page->refersfData();
        pump();
        advance(1);
        EXPECT_EQ(sent("get.live.speak").size(), c.speakCalls) << c.name;
        EXPECT_EQ(sent("get.live.detial").size(), c.detailCalls) << c.name;
        // Counts the pinned and timeline rows together, or the rows kept from an earlier case
        // after a refusal.
        EXPECT_EQ(page->showLiveArray.size(), c.rows) << c.name;
        // Only a single pinned speak sets the mark; with two it is unset.
        EXPECT_EQ(page->zhiding, c.pinnedRow) << c.name;
        EXPECT_FALSE(ProgressHud::HUDForView(page->view())) << c.name;
    }
    // The record holds just the last case, so its first call is the pinned one and its last the
    // timeline. The row's numeric connectid 720 goes out as the text "720".
    EXPECT_EQ(sent("get.live.speak").front(), Json({{"liveid", "720"}, {"type", "2"}, {"orderby", "0"}}));
    EXPECT_EQ(sent("get.live.speak").back(), Json({{"liveid", "720"},
                                                   {"type", "0"},
                                                   {"pageSize", 10},
                                                   {"orderby", "0"},
                                                   {"picwidth", "235"},
                                                   {"picheight", "0"}}));
}

TEST_F(LivingPageTest, AFailedFirstTimelineOffersAReloadAndAnEmptyOneSaysSo)
{
    // Guards the kit's reload view after a first load that failed and the empty view after an
    // empty one.
    transport().once("", "get.live.speak", Reply::failure(HttpError::Code::NotConnectedToInternet));
    // The queued failure is used up by the page's first speak call while it opens, so the later
    // refresh gets the fixture's empty list.
    auto page = open<LivingViewController>("LivingViewController", {{"LiveID", 720}});
    ASSERT_TRUE(page->reloader());
    EXPECT_TRUE(page->reloader()->superview());
    page->refersfData();
    pump();
    advance(1);
    // The reloader must be gone altogether, not just hidden, once a load has succeeded.
    EXPECT_FALSE(page->reloader());
    ASSERT_TRUE(page->emptyView());
    EXPECT_FALSE(page->emptyView()->hidden());
}

TEST_F(LivingPageTest, OnlyALoadMoreGrowsThePageAndOnlyAPullShrinksIt)
{
    // Guards the page sizes: three load-mores ask 20, 30, 40; the minute's refresh asks 40 again
    // (it used to grow by 10 every minute); a pull asks 10.
    auto page = open<LivingSportsViewController>("LivingSportsViewController", {{"LiveID", 721}});
    // From here every speak call gets one row back. Clearing the record afterwards leaves out the
    // calls made while the page opened, so the sizes start at 20.
    transport().on("", "get.live.speak", Reply::json(listOf(Json::array({speakOf("甲")}))));
    transport().clearRecord();
    for (int i = 0; i < 3; ++i) {
        page->pullTableViewDidTriggerLoadMore(*page->myTableView0);
        advance(0.5);
    }
    // The second list counts for itself: its first load-more asks 20 although the timeline has
    // already reached 40.
    page->pullTableViewDidTriggerLoadMore(*page->myTableView1);
    advance(0.5);
    // The clock is 3 seconds past the opening here, so this step ends at 63 seconds and takes in
    // exactly one tick, the one at 60.
    advance(LivingSportsViewController::kRefreshInterval);
    page->pullTableViewDidTriggerRefresh(*page->myTableView0);
    advance(0.5);
    std::vector<long> timeline, discussion;
    for (const auto& p : sent("get.live.speak", "0")) timeline.push_back(p["pageSize"].get<long>());
    for (const auto& p : sent("get.live.speak", "1")) discussion.push_back(p["pageSize"].get<long>());
    // The fourth entry is the minute's refresh, which keeps the size, and the last is the pull,
    // which goes back to 10.
    EXPECT_EQ(timeline, (std::vector<long>{20, 30, 40, 40, 10}));
    // A single entry also shows that the minute's refresh and the pull on the first list leave the
    // discussion alone.
    EXPECT_EQ(discussion, (std::vector<long>{20}));
    // This page asks its timeline with order "1" and without a picture size, unlike the
    // text-and-photo page, which sends "0" and both measures.
    EXPECT_EQ(sent("get.live.speak", "0").front()["orderby"], "1");
    EXPECT_FALSE(sent("get.live.speak", "0").front().contains("picwidth"));
}

TEST_F(LivingPageTest, OnePlayerServesBothListsAndItsStopResetsTheButton)
{
    // Guards the clips: A plays, B while A plays stops A and starts nothing, B again starts it, a
    // discussion clip plays too, and "stop" posted from the player's thread resets the button on
    // the main queue.
    transport().on("", "get.live.speak",
                   Reply::json(listOf(Json::array({speakOf("<p>甲</p>[audio]<p>http://a.test/a.wav</p>"),
                                                   speakOf("<p>乙</p>[audio]http://a.test/b.wav")}))));
    auto page = open<LivingViewController>("LivingViewController", {{"LiveID", 720}});
    // Background work is held back until the test runs it, so the first clip still counts as
    // playing when the second one is clicked.
    auto& background = manualBackground();
    // Looks the cell up afresh on each call. A row without a cell, or with one of another type,
    // gives null.
    const auto cellAt = [&](PullTableView& table, long row) {
        return std::dynamic_pointer_cast<TestLiveCell>(
            table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    };
    // The standing reply answers the pinned and the timeline call alike, so rows 0 and 1 are
    // pinned and rows 2 and 3 hold the timeline's two speaks.
    auto a = cellAt(*page->myTableView0, 2);
    auto b = cellAt(*page->myTableView0, 3);
    ASSERT_TRUE(a && b);
    a->audioClick();
    EXPECT_TRUE(a->testButton->selected());
    ASSERT_TRUE(page->audioPlayer);
    EXPECT_EQ(page->audioPlayer->url(), "http://a.test/a.wav");
    // The page has one player, so this click only ends the first clip. Neither button stays
    // selected and the address is still the first one's.
    b->audioClick();
    EXPECT_FALSE(a->testButton->selected());
    EXPECT_FALSE(b->testButton->selected());
    EXPECT_EQ(page->audioPlayer->url(), "http://a.test/a.wav");
    // Running the held work on a thread of its own imitates the player's thread, and join() makes
    // sure it has finished before the main queue is pumped.
    std::thread([&background] { background.runAll(); }).join();
    pump();
    // The cell is fetched again after the pump, as the table may have given the row another one by
    // then.
    b = cellAt(*page->myTableView0, 3);
    b->audioClick();
    EXPECT_EQ(page->audioPlayer->url(), "http://a.test/b.wav");
    EXPECT_TRUE(b->testButton->selected());
    // The raw pointer only names the sender of the notification. The page keeps the player alive,
    // and the posting thread is joined before anything can replace it.
    const void* player = page->audioPlayer.get();
    std::thread([player] {
        NSNotificationCenter::defaultCenter().postNotificationName(kAudioStreamerStopNotification, player);
    }).join();
    // Still selected after the post: the page must not touch its button on the posting thread, and
    // the reset arrives only with the pump below.
    EXPECT_TRUE(b->testButton->selected());
    pump();
    EXPECT_FALSE(cellAt(*page->myTableView0, 3)->testButton->selected());
    // An address that is not on the web plays nothing.
    std::thread([&background] { background.runAll(); }).join();
    pump();
    // The path has no web address in front, so the player keeps the earlier clip's address and
    // stays silent.
    page->playRecording("/etc/passwd", b->testButton, *cellAt(*page->myTableView0, 3));
    EXPECT_EQ(page->audioPlayer->url(), "http://a.test/b.wav");
    EXPECT_FALSE(page->audioPlayer->isPlaying());
    // The discussion's clip plays with the same player.
    std::thread([&background] { background.runAll(); }).join();
    pump();
    // Row 0 of the second table is the reply's first speak, as no pinned rows come before it
    // there.
    auto discussion = cellAt(*page->myTableView1, 0);
    ASSERT_TRUE(discussion);
    discussion->audioClick();
    EXPECT_EQ(page->audioPlayer->url(), "http://a.test/a.wav");
    EXPECT_TRUE(discussion->testButton->selected());
}

TEST_F(LivingPageTest, SupportVotesAnswerByTheirState)
{
    // Guards the votes: a guest goes to the login screen and sends nothing; state "1" thanks and
    // counts one more, "0" says it was done, another state shows an empty box that fades away, and
    // a failure says "数据请求失败". Scores and counts come as numbers or texts.
    auto page = open<LivingSportsViewController>("LivingSportsViewController", {{"LiveID", 721}});
    // The fixture gives the red side numbers and the blue side, in the same fields, texts; the
    // labels must not show the difference.
    EXPECT_EQ(page->leftScore->text(), "2");
    EXPECT_EQ(page->rightScore->text(), "1");
    EXPECT_EQ(page->leftCount->text(), "10");
    EXPECT_EQ(page->rightCount->text(), "20");
    // Nobody is signed in yet, so the vote leads to the login screen and leaves no request, which
    // is why five votes and not six are counted at the end.
    page->zanClick(LivingSportsViewController::kRedTag);
    pump();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(sent("set.live.praise").empty());
    signIn();
    struct Case {
        long tag;
        Reply reply;
        std::string box, left, right, toast;
    };
    // The counts carry over from case to case: red goes from 10 to 11, blue from 20 to 21, and the
    // other three replies leave both alone. State comes as text and as number. A box of "-" means
    // no box at all, while "" means a box with an empty text.
    const Case cases[] = {
        {LivingSportsViewController::kRedTag, Reply::json(listOf(Json::array({{{"state", "1"}}}))), "支持成功！", "11",
         "20", ""},
        {LivingSportsViewController::kBlueTag, Reply::json(listOf(Json::array({{{"state", 1}}}))), "支持成功！", "11",
         "21", ""},
        {LivingSportsViewController::kBlueTag, Reply::json(listOf(Json::array({{{"state", 0}}}))), "您已经支持过了！",
         "11", "21", ""},
        {LivingSportsViewController::kRedTag, Reply::json(listOf(Json::array({{{"state", 5}}}))), "", "11", "21", ""},
        {LivingSportsViewController::kRedTag, Reply::failure(HttpError::Code::NotConnectedToInternet), "-", "11", "21",
         "数据请求失败"},
    };
    for (const auto& c : cases) {
        resetToasts();
        // Dropping the page's hold on the last box means that any box found below belongs to this
        // vote, and that the failure can be checked for having made none.
        page->backZanView.reset();
        transport().once("", "set.live.praise", c.reply);
        page->zanClick(c.tag);
        pump();
        // A short step, long enough for the counts and the box to be there but well before the box
        // fades.
        advance(0.1);
        EXPECT_EQ(page->leftCount->text(), c.left) << c.box;
        EXPECT_EQ(page->rightCount->text(), c.right) << c.box;
        EXPECT_EQ(lastToast(), c.toast) << c.box;
        if (c.box == "-") {
            EXPECT_FALSE(page->backZanView);
            continue;
        }
        ASSERT_TRUE(page->backZanView);
        std::string shown;
        for (const auto& view : page->backZanView->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) shown = label->text();
        EXPECT_EQ(shown, c.box);
        EXPECT_TRUE(page->backZanView->superview());
        // Three seconds cover the box's stay and its fading; afterwards it must be off the screen
        // and not just transparent.
        advance(3.0);
        EXPECT_FALSE(page->backZanView->superview()) << c.box;
    }
    const auto votes = sent("set.live.praise");
    // Stops the test before votes[0] and votes[1] are read from a shorter list. The failed vote
    // was sent too, so it is among the five.
    ASSERT_EQ(votes.size(), 5u);
    EXPECT_EQ(votes[0], Json({{"liveid", "721"}, {"userid", "10086"}, {"praisetype", "1"}}));
    EXPECT_EQ(votes[1]["praisetype"], "2");
}

TEST_F(LivingPageTest, FoldingAndUnfoldingReturnsEveryFrame)
{
    // Guards the header's two forms: every element back where it was, except the arrow, which
    // then sits 16 points (not 18) above the header's bottom, and the strip and lists follow.
    auto page = open<LivingSportsViewController>("LivingSportsViewController", {{"LiveID", 721}});
    // The frames are kept in subview order and compared by position later, so folding must neither
    // add, remove nor reorder the header's views.
    std::vector<CGRect> before;
    for (const auto& view : page->liveHeaderView->subviews()) before.push_back(view->frame());
    const CGFloat paging = page->bgScrollerView->frame().size.height;
    // The open header is 110 points high, so the arrow starts at 110 - 18 = 92.
    EXPECT_EQ(page->arrowButton->frame().origin.y, 92);
    page->arrowBtnClick();
    advance(1);
    EXPECT_EQ(page->liveHeaderView->frame().size.height, 94);
    EXPECT_EQ(page->btnView->frame().origin.y, 94);
    // The strip takes 40 points in both forms: the lists start at 94 + 40 = 134 when folded and at
    // 110 + 40 = 150 when open.
    EXPECT_EQ(page->bgScrollerView->frame().origin.y, 134);
    // Folding only moves the lists up by 16 points; their height stays what it was.
    EXPECT_EQ(page->bgScrollerView->frame().size.height, paging);
    // The count is faded out rather than taken away, so its view is still there to come back when
    // the header unfolds.
    EXPECT_EQ(page->leftCount->alpha(), 0);
    EXPECT_NEAR(page->leftName->frame().origin.x, 11.2, 1e-9);
    EXPECT_EQ(page->leftName->frame().size, CGSizeMake(48, 12));
    page->arrowBtnClick();
    advance(1);
    const auto after = page->liveHeaderView->subviews();
    // The loop below indexes before with the positions of after, so unequal lengths must stop the
    // test here.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == page->arrowButton) continue;
        EXPECT_EQ(after[i]->frame(), before[i]) << i;
    }
    // The header is 110 points high again, and 110 - 16 = 94 puts the arrow two points lower than
    // at the start.
    EXPECT_EQ(page->arrowButton->frame().origin.y, 94);
    EXPECT_EQ(page->btnView->frame().origin.y, 110);
    EXPECT_EQ(page->bgScrollerView->frame().origin.y, 150);
    EXPECT_EQ(page->leftCount->alpha(), 1);
}

TEST_F(LivingPageTest, TheMinuteRefreshRunsUntilAScreenIsPushedOver)
{
    // Guards the timer on the virtual clock: at once, at 60 s and at 120 s; none after a screen
    // was pushed over the page, also after coming back.
    auto page = open<LivingSportsViewController>("LivingSportsViewController", {{"LiveID", 721}});
    // Two rounds have already run: the page's own load and the timer's first, immediate one. Each
    // round asks the pinned speaks and the detail once.
    EXPECT_EQ(sent("get.live.detial").size(), 2u);
    EXPECT_EQ(sent("get.live.speak", "2").size(), 2u);
    // Opening took one second, so this ends at 59, just before the tick, and the next two seconds
    // cross it.
    advance(58);
    EXPECT_EQ(sent("get.live.detial").size(), 2u);
    advance(2);
    EXPECT_EQ(sent("get.live.detial").size(), 3u);
    advance(60);
    EXPECT_EQ(sent("get.live.detial").size(), 4u);
    EXPECT_EQ(sent("get.live.speak", "2").size(), 4u);
    // Covering the page must end its timer for good. Each 130-second wait, under the other screen
    // and after the return, would hold at least two ticks if it still ran.
    navigation->pushViewController(UIViewController::make<UIViewController>(), false);
    pump();
    advance(130);
    navigation->popViewControllerAnimated(false);
    pump();
    advance(130);
    EXPECT_EQ(sent("get.live.detial").size(), 4u);
    // The page has let go of the timer as well, so nothing is left that could start it again.
    EXPECT_FALSE(page->refreshTimer);
}

TEST_F(LivingPageTest, TheHeaderFallsBackWhereTheDetailIsSilent)
{
    // Guards the text-and-photo header: "暂无标题" for an empty name, "updatetime" without a start
    // time, and "人参与" without a count.
    auto page = open<LivingViewController>("LivingViewController", {{"LiveID", 720}});
    EXPECT_EQ(page->titleLabel->text(), "市民议事厅");
    EXPECT_EQ(page->timeLabel->text(), "2026-12-14 09:05:00");
    EXPECT_EQ(page->peopleLabel->text(), "1120人参与");
    // The fixture's "iscollection" of "1" fills the favourite button at opening.
    EXPECT_TRUE(page->replyView->markButton->selected());
    struct Case {
        Json record;
        std::string title, time, people;
    };
    // The second record has only "updatetime", which then stands in for the start time. The third
    // has neither time nor name, which must give an empty time and the same title as an empty name
    // does.
    const Case cases[] = {
        {{{"livename", ""}, {"livestarttime", "2026-12-15 14:00:00"}, {"onlinepeople", "12"}},
         "暂无标题",
         "2026-12-15 14:00:00",
         "12人参与"},
        {{{"livename", "老城区停车难"}, {"updatetime", "2026-12-15 08:00:00"}},
         "老城区停车难",
         "2026-12-15 08:00:00",
         "人参与"},
        {{{"onlinepeople", 3}}, "暂无标题", "", "3人参与"},
    };
    for (const auto& c : cases) {
        transport().once("", "get.live.detial", Reply::json(listOf(Json::array({c.record}))));
        // Asks for the detail alone, so the queued record goes straight to the header and the
        // lists stay out of it.
        page->loadliveDetail();
        pump();
        EXPECT_EQ(page->titleLabel->text(), c.title) << c.record.dump();
        EXPECT_EQ(page->timeLabel->text(), c.time) << c.record.dump();
        EXPECT_EQ(page->peopleLabel->text(), c.people) << c.record.dump();
        // The time label keeps its place whichever fields are missing, also with an empty text.
        EXPECT_EQ(page->timeLabel->frame().origin.y, 63);
        // None of these records has "iscollection", so the button set at opening must be cleared
        // again.
        EXPECT_FALSE(page->replyView->markButton->selected());
    }
}

TEST_F(LivingPageTest, TheSheetRisesWithTheKeyboardAndACommentThatFailsStays)
{
    // Guards the sheet's positions (up in 2.0 s, down in 0.2 s), the empty comment, a guest's
    // empty "userid", a success (badge one more; the discussion reloads only while the live is on)
    // and a failure that keeps the text.
    for (int liveState : {2, 0}) {
        auto page = open<LivingViewController>("LivingViewController", {{"LiveID", 720}, {"LiveState", liveState}});
        page->midBtnClick(981);
        EXPECT_FALSE(page->trueReplyView->hidden());
        auto field = page->trueReplyView->replyTextField;
        // The test asks the delegate itself before giving the field the focus, because the rest
        // makes sense only if editing may begin.
        ASSERT_TRUE(page->textFieldShouldBeginEditing(*field));
        field->becomeFirstResponder();
        pump();
        const CGFloat height = page->view()->bounds().size.height;
        EXPECT_FALSE(page->commentView->hidden());
        // The keyboard takes 216 points and the sheet another 180: in a view 500 points high the
        // sheet's top would be at 104.
        EXPECT_EQ(page->commentView->frame().origin.y, height - 216 - 180);
        // The presentation value is where the layer is drawn at this moment, while the model value
        // already holds the end of the animation. Comparing the two shows how far the movement has
        // come.
        const auto shownY = [](UIView& view) {
            return std::get<CGPoint>(view.layer()->presentationValueForKeyPath("position")).y;
        };
        const CGFloat restingY = std::get<CGPoint>(page->commentView->layer()->valueForKeyPath("position")).y;
        advance(1.9);
        // y grows downwards, so a greater value means the sheet is still below its place at 1.9
        // seconds. At 2.1 seconds it must have arrived.
        EXPECT_GT(shownY(*page->commentView), restingY);
        advance(0.2);
        EXPECT_EQ(shownY(*page->commentView), restingY);
        EXPECT_EQ(page->trueReplyView->frame().origin.y, height - 216 - 49);

        // The field stops taking text past 500 UTF-16 units and always takes a deletion.
        field->setText(std::string(499, 'a') + "好");
        // The text has 499 + 1 = 500 units, which is not yet past the limit. What counts is the
        // text already in the field, so an emoji of two units is still let in.
        EXPECT_TRUE(page->shouldChangeCharactersInRange(*field, NSRange{500, 0}, "😀"));
        field->setText(std::string(499, 'a') + "😀");
        // The emoji counts as two units, so the field now holds 501 and takes nothing more.
        EXPECT_FALSE(page->shouldChangeCharactersInRange(*field, NSRange{501, 0}, "a"));
        // An empty replacement is a deletion. Refusing it would leave no way back from a field
        // that is too full.
        EXPECT_TRUE(page->shouldChangeCharactersInRange(*field, NSRange{500, 1}, ""));
        field->setText("");

        resetToasts();
        transport().clearRecord();
        // An empty comment is answered on the spot with a toast and sends no request.
        page->sendReply();
        EXPECT_EQ(lastToast(), "请输入评论内容");
        EXPECT_TRUE(sent("set.live.speak").empty());

        page->commentView->textView()->setText("一楼的补偿办法什么时候公示？");
        // A reply with no rows counts as a failure, so the text must stay for another try although
        // the sheet itself closes.
        transport().once("", "set.live.speak", Reply::json({{"data", Json::array()}}));
        page->sendReply();
        pump();
        const CGFloat barY = std::get<CGPoint>(page->trueReplyView->layer()->valueForKeyPath("position")).y;
        advance(0.1);
        // A tenth of a second into the 0.2-second fall the bar is still drawn above its place;
        // after 0.25 seconds it must have settled there.
        EXPECT_LT(shownY(*page->trueReplyView), barY);
        advance(0.15);
        EXPECT_EQ(shownY(*page->trueReplyView), barY);
        EXPECT_EQ(lastToast(), "服务器无响应，请稍后重试");
        EXPECT_EQ(page->commentView->textView()->text(), "一楼的补偿办法什么时候公示？");
        EXPECT_TRUE(page->commentView->hidden());
        // With the keyboard gone the bar loses the 216 points and stands 49 above the bottom.
        EXPECT_EQ(page->trueReplyView->frame().origin.y, height - 49);

        // The badge gets a known value first, so that the rise to "4" can be told from a count
        // that is simply set.
        page->replyView->markLabel->setText("3");
        transport().clearRecord();
        transport().once("", "set.live.speak", Reply::json(listOf(Json::array({{{"state", 1}, {"msg", "发言成功"}}}))));
        // Sends the text the failure left behind, without typing it again, which shows that it
        // really was kept in the sheet.
        page->sendReply();
        pump();
        EXPECT_EQ(lastToast(), "发言成功");
        EXPECT_EQ(page->replyView->markLabel->text(), "4");
        EXPECT_EQ(page->commentView->textView()->text(), "");
        // Nobody has signed in, and the comment goes out all the same, with an empty userid
        // instead of a trip to the login screen.
        EXPECT_EQ(
            sent("set.live.speak").front(),
            Json({{"liveid", "720"}, {"userid", ""}, {"content", "一楼的补偿办法什么时候公示？"}, {"headid", ""}}));
        // The record was cleared just before this comment, so a discussion call found here was
        // caused by it.
        EXPECT_EQ(sent("get.live.speak", "1").size(), liveState == 2 ? 1u : 0u);
        // The page is popped so that the second round starts without the first one's page on the
        // stack.
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(LivingPageTest, TheFavouriteSendsTheRecordsIdsAndFollowsItsReply)
{
    // Guards the favourite's parameters for the records the openers give, and the button and the
    // alert by reply: a removal is silent when it works, an addition always speaks.
    struct Params {
        Json record;
        Json add, remove;
    };
    // The first record has both ids and tells them apart: adding sends LiveID, 720, while removing
    // sends connectid, 9. The second has no LiveID, so the addition has no connectid and takes its
    // name from LiveClassname. An id keeps the type it has in the record, number or text, and
    // connecttype is a number when adding but a text when removing.
    const Params params[] = {
        {{{"LiveID", 720}, {"connectid", 9}, {"LiveName", "市民议事厅"}, {"liveimage", "a.jpg"}},
         {{"userid", "7"},
          {"type", 2},
          {"connecttype", 1},
          {"othertype", 3},
          {"connectid", 720},
          {"connectname", "市民议事厅"},
          {"breviaryimges", "a.jpg"},
          {"otherinfotype", "0"}},
         {{"userid", "7"}, {"connecttype", "1"}, {"connectid", 9}}},
        {{{"connectid", "9"}, {"LiveClassname", "议事厅"}},
         {{"userid", "7"},
          {"type", 2},
          {"connecttype", 1},
          {"othertype", 3},
          {"connectname", "议事厅"},
          {"otherinfotype", "0"}},
         {{"userid", "7"}, {"connecttype", "1"}, {"connectid", "9"}}},
    };
    for (const auto& p : params) {
        EXPECT_EQ(live::addFavouriteParameters(p.record, "7", 1, true), p.add) << p.record.dump();
        EXPECT_EQ(live::removeFavouriteParameters(p.record, "7", 1, true), p.remove) << p.record.dump();
    }
    // The older page keeps its favourites under another kind, without the other type.
    EXPECT_EQ(
        live::addFavouriteParameters({{"LiveID", 720}, {"LiveName", "市民议事厅"}}, "7", 2, false),
        Json({{"userid", "7"}, {"type", 2}, {"connecttype", 2}, {"connectid", 720}, {"connectname", "市民议事厅"}}));
    // With these arguments the removal takes LiveID, 720, although the record has a connectid as
    // well.
    EXPECT_EQ(live::removeFavouriteParameters({{"LiveID", 720}, {"connectid", 9}}, "7", 2, false),
              Json({{"userid", "7"}, {"connecttype", "2"}, {"connectid", 720}}));

    auto page = open<LivingViewController>("LivingViewController", {{"LiveID", 720}});
    EXPECT_EQ(page->replyView->markButton->selected(), true);
    // A guest is sent to the login screen, and the button keeps the state it got from the detail.
    page->markThisGambit();
    EXPECT_EQ(logins, 1);
    signIn();
    struct Case {
        Json reply;
        bool selected;
        std::string alert;
    };
    // The order matters, since each click starts from the state the last reply left: a refused
    // removal, a removal that works, a refused addition and one that works. The third reply has no
    // message, so the general text has to fill in.
    const Case cases[] = {
        {listOf(Json::array({{{"state", 0}, {"msg", "取消失败"}}})), true, "取消失败"},
        {listOf(Json::array({{{"state", 1}, {"msg", "取消收藏成功"}}})), false, ""},
        {listOf(Json::array({{{"state", 0}}})), false, "服务器无响应，请稍后重试"},
        {listOf(Json::array({{{"state", 1}, {"msg", "收藏成功"}}})), true, "收藏成功"},
    };
    for (const auto& c : cases) {
        // Alerts of the earlier case are closed first; otherwise the silent removal would still
        // find the refused one's text.
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        pump();
        // The button's state before the click decides which of the two calls the page makes, so
        // the reply is queued for that call.
        const bool adding = !page->replyView->markButton->selected();
        transport().once("", adding ? "set.member.collection" : "set.delete.collection", Reply::json(c.reply));
        page->markThisGambit();
        pump();
        EXPECT_EQ(page->replyView->markButton->selected(), c.selected) << c.reply.dump();
        EXPECT_EQ(lastAlert(), c.alert) << c.reply.dump();
    }
}

TEST_F(LivingPageTest, TheShareLinkCarriesTheMembersToken)
{
    // Guards the token against `openssl enc -des-cbc` with the test key as key and vector:
    // "0" for a guest, the member's id once signed in.
    EXPECT_EQ(live::liveShareLink("http://m.test/live/12"), "http://m.test/live/12?userid=FAA0115E76D7A468");
    signIn();
    EXPECT_EQ(live::liveShareLink("http://m.test/live/12"), "http://m.test/live/12?userid=16A9CD4490C36413");
    // Without an address there is nothing to share, and no token may be appended to an empty text.
    EXPECT_EQ(live::liveShareLink(""), "");
    auto page = open<LivingSportsViewController>(
        "LivingSportsViewController",
        {{"LiveID", 721}, {"LiveName", "城市足球联赛决赛"}, {"LiveClassname", "体育赛事"}});
    // The address comes from the detail's "url", which open() has already loaded, and the names
    // come from the row the page was opened with.
    page->showShareView();
    ASSERT_TRUE(page->shareview);
    EXPECT_EQ(page->shareview->URL, "http://m.test/live/12?userid=16A9CD4490C36413");
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // line and leaves the rest of the text free.
    EXPECT_EQ(page->shareview->shareString.rfind("体育赛事城市足球联赛决赛\n", 0), 0u);
}

TEST_F(LivingPageTest, TheOlderPageListsBothTabsAndAnswersACommentWithAnAlert)
{
    // Guards the older page, which nothing opens yet: its lists without the detail, the count on
    // the bar (kept when a reply has none), the input bar the first bar's comment button opens,
    // the comment's alert, the favourite's own kind, and what the screen shows (written to
    // live_view_controller.png beside the test).
    transport().on(
        "", "get.live.speak",
        Reply::json({{"data", Json::array({speakOf("<p>各位网友上午好，市民议事厅开始了！</p>", "晚报记者 陈晓"),
                                           speakOf("<p>今年全市计划为120个老小区加装电梯。</p>", "住建局 王处长")})},
                     {"verification", 1},
                     {"total", 3}}));
    auto page =
        open<LiveViewController>("LiveViewController", {{"LiveID", 720}, {"LiveName", "市民议事厅：加装电梯怎么投"}});
    // This page never asks for the detail. Its title comes with the row, and the favourite button
    // stays empty because nothing tells it otherwise.
    EXPECT_TRUE(sent("get.live.detial").empty());
    // The timeline is asked without a picture size, unlike on the newer text-and-photo page.
    EXPECT_EQ(sent("get.live.speak", "0").front(),
              Json({{"liveid", "720"}, {"type", "0"}, {"pageSize", 10}, {"orderby", "0"}}));
    // The bar shows the reply's "total", 3, and not the two rows that came with it.
    EXPECT_EQ(page->navBar->commentButton->titleForState(UIControlStateNormal), "3");
    EXPECT_EQ(page->showLiveArray.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LiveSpeakCell>(
        page->myTableView1->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
    EXPECT_FALSE(page->replyView->markButton->selected());
    EXPECT_FALSE(page->editButton);
    {
        // The picture goes into the directory the test is run from. It is there to be looked at;
        // no check reads it.
        std::ofstream out(std::filesystem::current_path() / "live_view_controller.png", std::ios::binary);
        out << UIImagePNGRepresentation(snapshotView(window, 2));
    }
    // This reply has no "total", so the refresh must leave the count as it is and not reset it.
    transport().once("", "get.live.speak", Reply::json(listOf(Json::array())));
    page->indexSelect = 1;
    page->refersfData();
    pump();
    EXPECT_EQ(page->navBar->commentButton->titleForState(UIControlStateNormal), "3");

    // Goes through the button's own event, so the wiring from the bar to the input field is
    // checked along with the result.
    page->replyView->commentButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    EXPECT_FALSE(page->trueReplyView->hidden());
    EXPECT_TRUE(page->trueReplyView->replyTextField->isFirstResponder());
    transport().clearRecord();
    // An empty comment ends silently here, with neither request nor alert, where the newer page
    // shows a toast.
    page->sendReply();
    EXPECT_TRUE(sent("set.live.speak").empty());
    EXPECT_EQ(lastAlert(), "");
    page->trueReplyView->replyTextField->setText("一楼的补偿办法什么时候公示？");
    transport().once("", "set.live.speak", Reply::json(listOf(Json::array({{{"state", 1}, {"msg", "发言成功"}}}))));
    page->sendReply();
    // The count has risen by the time sendReply returns, whereas the alert is looked for only
    // after the loop has run.
    EXPECT_EQ(page->navBar->commentButton->titleForState(UIControlStateNormal), "4");
    pump();
    EXPECT_EQ(lastAlert(), "发言成功");
    EXPECT_EQ(page->trueReplyView->replyTextField->text(), "");
    // The record was cleared before the empty attempt, so the single discussion call is the reload
    // after the successful comment.
    EXPECT_EQ(sent("get.live.speak", "1").size(), 1u);
    for (const auto& alert : visibleAlerts()) alert->pressButton(0);
    page->trueReplyView->replyTextField->setText("再问一句");
    // A reply that is verified but has no "data" is a failure too: the general text appears and
    // the comment stays in the field.
    transport().once("", "set.live.speak", Reply::json({{"verification", 1}}));
    page->sendReply();
    pump();
    EXPECT_EQ(lastAlert(), "服务器无响应，请稍后重试");
    EXPECT_EQ(page->trueReplyView->replyTextField->text(), "再问一句");
    // Closes the failure's alert before the page goes on to the favourite.
    for (const auto& alert : visibleAlerts()) alert->pressButton(0);

    signIn();
    transport().once("", "set.member.collection",
                     Reply::json(listOf(Json::array({{{"state", 1}, {"msg", "收藏成功"}}}))));
    page->markThisGambit();
    pump();
    EXPECT_TRUE(page->replyView->markButton->selected());
    // The kind is 2 and there is no "othertype", as in the parameters checked for this page in the
    // favourite's own test. Both the id and the name come from the row it was opened with.
    EXPECT_EQ(sent("set.member.collection").back(), Json({{"userid", "10086"},
                                                          {"type", 2},
                                                          {"connecttype", 2},
                                                          {"connectid", 720},
                                                          {"connectname", "市民议事厅：加装电梯怎么投"}}));
}

TEST_F(LivingPageTest, TheStandInAnswersEveryListOfBothPages)
{
    // Guards the pages' parameters against the stand-in's fixtures: each list of both lives is
    // answered with speaks of its own, the discussions with their count.
    const std::filesystem::path news = std::filesystem::path(NEARWELL_SOURCE) / "standin" / "data" / "news";
    // The two styles repeat what the pages were seen to send: order "1" without a picture size for
    // the match, order "0" with one for the text-and-photo page.
    const live::LiveSpeakPageStyle match{.timelineOrder = "1"};
    const live::LiveSpeakPageStyle text{.timelineOrder = "0", .timelinePictureSize = true};
    for (const auto& [id, style] : {std::pair{std::string("721"), match}, std::pair{std::string("720"), text}}) {
        // Each life's three lists go through the same lookup: pinned, timeline and discussion, the
        // last two with the first page's size of 10.
        for (const Json& parameters : {live::pinnedSpeaksParameters(id), live::timelineParameters(id, 10, style),
                                       live::discussionParameters(id, 10)}) {
            auto answer = standin::pickFixture(news, "get.live.speak", parameters);
            // No matching fixture gives an empty answer, and the test must stop before reading
            // from it.
            ASSERT_TRUE(answer) << parameters.dump();
            const Json reply = Json::parse(answer->body);
            EXPECT_FALSE(reply["data"].empty()) << parameters.dump();
            // The file's name has to carry the type that was asked, which shows that the list got
            // a fixture of its own and not another list's rows.
            EXPECT_NE(answer->file.filename().string().find("type=" + parameters["type"].get<std::string>()),
                      std::string::npos)
                << parameters.dump();
        }
        // The detail is looked up as a guest asks for it, with "0" as the member's id.
        EXPECT_TRUE(standin::pickFixture(news, "get.live.detial", {{"liveid", id}, {"userid", "0"}}));
    }
    const auto pinned = standin::pickFixture(news, "get.live.speak", live::pinnedSpeaksParameters("720"));
    // One pinned speak is the number with which the page sets its pinned mark; a second one in the
    // fixture would leave it unset.
    EXPECT_EQ(Json::parse(pinned->body)["data"].size(), 1u);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
