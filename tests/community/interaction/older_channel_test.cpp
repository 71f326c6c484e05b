// The older three-tab interaction channel against scripted replies: each tab's calls and page
// numbers, the lives sorted by state, next pages without repeats, the rows' texts, what a tap
// opens and the write button's tab.
#include <gtest/gtest.h>

#include "community/interaction/interaction_view_controller.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using interaction::older::appendNewRows;

// Wraps rows in an accepted reply. Callers with a single row pass Json::array or a nested list, so
// that "data" stays an array.
Json list(const Json& rows) { return {{"verification", 1}, {"data", rows}}; }

// The type decides both the row height and the screen a tap opens: 0, 10 and 11 each lead to a
// different one in the tests below.
Json activity(int id, int type = 0)
{
    return {{"newsid", id}, {"tlilte", "活动" + std::to_string(id)}, {"notes", "冬至包饺子"}, {"articletype", type}};
}

// The state is taken as Json so that a test can send it as a number or as a text.
Json live(int id, const Json& state)
{
    return {{"LiveID", id}, {"LiveName", "直播" + std::to_string(id)}, {"LiveState", state}};
}

// Scripts one standing reply for each tab's first page and records the screens that taps open, so
// each test needs to script only what differs.
class OlderChannelTest : public InteractionScreenTest {
protected:
    void SetUp() override
    {
        InteractionScreenTest::SetUp();
        // These names now lead to noting screens: each opening adds its name and arguments to
        // `opened`, in the order of the taps.
        registerNotingScreens({"NVRNewsDetailViewController", "TQAtlasDetailViewController",
                               "TQNewsSpecialTopicViewController1", "LivingViewController", "ReportDetailController",
                               "ReportNewsViewController"},
                              opened);
        // Registrations are static and outlast a test. The last test registers this screen with a
        // lambda that captures its fixture, so every test here starts by dropping it.
        ScreenRegistry::unregisterScreen("AdminViewController");
        transport().on("", "get.news.list", Reply::json(list({activity(1), activity(2, 10), activity(3, 11)})));
        // Six lives for three sections: ids 1 and 5 have state 2, id 2 has "0" and id 3 has 4.
        // States 3 and 1 belong to no section, so only four rows may appear.
        transport().on("", "get.live.online",
                       Reply::json(list({live(1, 2), live(2, "0"), live(3, 4), live(4, 3), live(5, 2), live(6, 1)})));
        // A report has a "sourceid" and no "newsid", and its title is under "title", where the
        // activities use "tlilte".
        transport().on("", "get.source.list",
                       Reply::json(list({{{"sourceid", 601},
                                          {"title", "东街菜市场门口路灯连续三天不亮"},
                                          {"notes", "晚上买菜要摸黑"},
                                          {"image", ""}}})));
    }

    std::shared_ptr<InteractionViewController> open()
    {
        auto screen = std::dynamic_pointer_cast<InteractionViewController>(
            ScreenRegistry::make(InteractionViewController::kClassName));
        return push(screen);
    }

    // Requests come back in the order they were sent, so back() is the latest and the index
    // follows the pages.
    std::vector<Json> sent(const std::string& call) { return sentParameters(transport(), call); }

    std::vector<Json> opened;
};

TEST_F(OlderChannelTest, EachTabAsksItsCallWithPageNumbersAsNumbers)
{
    // Guards the wire: the activity and live lists load at once, the reports on the first visit,
    // later pages add "place" (activities) or switch call (reports), pages go as numbers.
    auto screen = open();
    // This first request has no "place", which the later pages carry. Page and size are compared
    // as numbers; the texts "1" and "20" would not match.
    EXPECT_EQ(sent("get.news.list"), (std::vector<Json>{{{"coulmntype", "34"},
                                                         {"gallery", "2"},
                                                         {"articletype", "0"},
                                                         {"istop", "0"},
                                                         {"iscommend", "0"},
                                                         {"pageSize", 20},
                                                         {"pageIndex", 1}}}));
    EXPECT_EQ(sent("get.live.online"), (std::vector<Json>{{{"livetype", "-1"}, {"pageSize", 20}, {"pageIndex", 1}}}));
    // Nothing may be asked for the reports while their tab has not been shown.
    EXPECT_TRUE(sent("get.source.list").empty());

    screen->currentSelcect(InteractionViewController::kReportTab, "报料");
    pump();
    EXPECT_EQ(sent("get.source.list"), (std::vector<Json>{{{"sourcetype", "3"}, {"pageSize", 20}, {"pageIndex", 1}}}));
    // A second visit loads nothing more.
    screen->currentSelcect(InteractionViewController::kActivityTab, "活动");
    screen->currentSelcect(InteractionViewController::kReportTab, "报料");
    pump();
    EXPECT_EQ(sent("get.source.list").size(), 1u);

    // Later report pages go to another call than the first one, so that call needs a reply of its
    // own; an empty list is enough to check the request.
    transport().on("", "get.interact.list", Reply::json(list(Json::array())));
    screen->pullTableViewDidTriggerLoadMore(*screen->tables[InteractionViewController::kActivityTab]);
    screen->pullTableViewDidTriggerLoadMore(*screen->tables[InteractionViewController::kReportTab]);
    screen->pullTableViewDidTriggerLoadMore(*screen->tables[InteractionViewController::kLiveTab]);
    pump();
    const auto activities = sent("get.news.list");
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities[1]["place"], "103");
    EXPECT_EQ(activities[1]["pageIndex"], 2);
    // The page number runs on across the change of call: page 1 was asked from "get.source.list",
    // page 2 is asked here with the same "sourcetype".
    EXPECT_EQ(sent("get.interact.list"),
              (std::vector<Json>{{{"sourcetype", "3"}, {"pageSize", 20}, {"pageIndex", 2}}}));
    EXPECT_EQ(sent("get.live.online").back(), (Json{{"livetype", "-1"}, {"pageSize", 20}, {"pageIndex", 2}}));
}

TEST_F(OlderChannelTest, LivesGoByStateAndOnlyFilledSectionsHaveHeaders)
{
    // Guards the grouping: states 2, 0 and 4 (numbers or texts) fill now, upcoming and past;
    // others are dropped; a pull empties first, a load more appends.
    auto screen = open();
    auto& table = *screen->tables[InteractionViewController::kLiveTab];
    // Sections are 0 for now, 1 for upcoming and 2 for past. Live 2 counts in section 1 although
    // its state came as the text "0".
    const struct {
        long section;
        long rows;
        CGFloat header;
    } cases[] = {{0, 2, 30}, {1, 1, 30}, {2, 1, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(screen->numberOfRowsInSection(table, c.section), c.rows);
        EXPECT_EQ(screen->heightForHeaderInSection(table, c.section), c.header);
    }
    auto header = screen->viewForHeaderInSection(table, 1);
    // The label is read by position below, so the test stops here if the header is missing or
    // empty.
    ASSERT_TRUE(header && !header->subviews().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(header->subviews()[0])->text(), "预告");

    // Json::array makes the single live a list of one; braces alone around one Json value may be
    // taken as a copy of the value itself.
    transport().once("", "get.live.online", Reply::json(list(Json::array({live(7, 4)}))));
    screen->pullTableViewDidTriggerLoadMore(table);
    pump();
    // The past section grows from 1 to 2 rows, while the section for now keeps its 2, since
    // loading more doesn't empty anything.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 2), 2);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 2);

    // Only an upcoming live comes back. The section for now must fall from 2 rows to 0 and lose
    // its header height, and section 1 must hold 1 row, not the 2 that appending would give.
    transport().once("", "get.live.online", Reply::json(list(Json::array({live(8, 0)}))));
    screen->pullTableViewDidTriggerRefresh(table);
    pump();
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 0);
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 0);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
    EXPECT_EQ(sent("get.live.online").back()["pageIndex"], 1);

    // A failed live call keeps the lists and ends the indicators.
    transport().once("", "get.live.online", Reply::failure(HttpError::TimedOut));
    screen->pullTableViewDidTriggerLoadMore(table);
    pump();
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
    // Both indicators are checked, though only loading more was pulled, because a failure has to
    // leave neither running.
    EXPECT_FALSE(table.pullTableIsLoadingMore());
    EXPECT_FALSE(table.pullTableIsRefreshing());
}

TEST_F(OlderChannelTest, NextPagesSkipRepeatedNewsButStillMoveOn)
{
    // Guards paging: a page of repeats adds nothing yet the next ask is the page after it.
    auto screen = open();
    auto& table = *screen->tables[InteractionViewController::kActivityTab];
    // Page 2 repeats two activities of the first page and brings nothing new, so the count must
    // stay at 3.
    transport().once("", "get.news.list", Reply::json(list({activity(1), activity(3, 11)})));
    screen->pullTableViewDidTriggerLoadMore(table);
    pump();
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 3);
    // Activity 2 is already held and 9 is new, so 3 rows become 4: repeats are dropped one by one,
    // not by refusing the whole page.
    transport().once("", "get.news.list", Reply::json(list({activity(2, 10), activity(9)})));
    screen->pullTableViewDidTriggerLoadMore(table);
    pump();
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 4);
    const auto pages = sent("get.news.list");
    ASSERT_EQ(pages.size(), 3u);
    // The three requests are pages 1, 2 and 3. If a page of repeats didn't count as taken, the
    // last would ask for page 2 again and the list could never get past it.
    EXPECT_EQ(pages[2]["pageIndex"], 3);
    EXPECT_FALSE(table.pullTableIsLoadingMore());

    // Rows without a "newsid" (the reports) are never taken for repeats.
    Json reports = Json::array({{{"sourceid", 601}}});
    // The rows are added to the first argument and the result is the number added. Both new rows
    // lack a "newsid", and two missing ids must not match each other.
    EXPECT_EQ(appendNewRows(reports, Json::array({{{"sourceid", 611}}, {{"sourceid", 612}}})), 2u);
    // An id held as the text "5" and one arriving as the number 5 are the same news, so nothing is
    // added.
    Json news = Json::array({{{"newsid", "5"}}});
    EXPECT_EQ(appendNewRows(news, Json::array({{{"newsid", 5}}})), 0u);
}

TEST_F(OlderChannelTest, AFailedFirstPageSaysSoAndKeepsTheRows)
{
    // Guards the failure path: the network message, the rows kept, the pull ended.
    auto screen = open();
    auto& table = *screen->tables[InteractionViewController::kActivityTab];
    transport().once("", "get.news.list", Reply::failure(HttpError::TimedOut));
    screen->pullTableViewDidTriggerRefresh(table);
    pump();
    // The three rows of the opening survive, so a refresh may not empty this table before its
    // reply has been taken.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 3);
    EXPECT_FALSE(table.pullTableIsRefreshing());
    bool said = false;
    // The message is a label placed directly on the screen's view, so only the direct subviews are
    // searched.
    for (const auto& view : screen->view()->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) said = said || label->text() == "网络不给力呀";
    EXPECT_TRUE(said);
}

TEST_F(OlderChannelTest, RowsShowTheirOwnTitleAndACutSummary)
{
    // Guards the rows: 28 characters then "..." (shorter texts get it too), a gallery's taller
    // row, and a report keeping its own title after the news fill.
    const struct {
        // The cases lie around the limit: 1 character, exactly 28, and 29, which loses its last.
        // The cut counts characters, not bytes; each of these takes three bytes in UTF-8.
        std::string notes;
        std::string summary;
    } cases[] = {{"短", "短..."},
                 {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八",
                  "一二三四五六七八九十一二三四五六七八九十一二三四五六七八..."},
                 {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九",
                  "一二三四五六七八九十一二三四五六七八九十一二三四五六七八..."}};
    for (const auto& c : cases) EXPECT_EQ(interaction::older::summaryOf(c.notes), c.summary);

    auto screen = open();
    auto& activities = *screen->tables[InteractionViewController::kActivityTab];
    // Row 0 is a plain activity of type 0, and row 1 below has type 10, the gallery, at 115
    // instead of 80.
    EXPECT_EQ(screen->heightForRowAtIndexPath(activities, NSIndexPath::indexPathForRow(0, 0)), 80);
    EXPECT_EQ(screen->heightForRowAtIndexPath(activities, NSIndexPath::indexPathForRow(1, 0)), 115);
    // The reports load on the first visit to their tab, so it must be selected and the reply taken
    // before a row can be asked for.
    screen->currentSelcect(InteractionViewController::kReportTab, "报料");
    pump();
    auto& reports = *screen->tables[InteractionViewController::kReportTab];
    auto row = std::dynamic_pointer_cast<TQNewsCell>(
        screen->cellForRowAtIndexPath(reports, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel->text(), "东街菜市场门口路灯连续三天不亮");
    EXPECT_EQ(row->contentLabel->text(), "晚上买菜要摸黑...");
}

TEST_F(OlderChannelTest, TapsOpenTheirScreensAndTheWriteButtonFollowsTheReportTab)
{
    // Guards the routes: by article type, the live room, the report detail, the composer on the
    // report tab only (also after a swipe), and the member centre only once it is registered.
    auto screen = open();
    auto& activities = *screen->tables[InteractionViewController::kActivityTab];
    for (long row = 0; row < 3; ++row)
        screen->didSelectRowAtIndexPath(activities, NSIndexPath::indexPathForRow(row, 0));
    // Section 1, row 0 is live 2, the only upcoming one. The "LiveID" checked below shows that the
    // section is used to find the live, not the row alone.
    screen->didSelectRowAtIndexPath(*screen->tables[InteractionViewController::kLiveTab],
                                    NSIndexPath::indexPathForRow(0, 1));
    // Four taps, four screens; the size is asserted because the entries are read by index next.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0]["screen"], "NVRNewsDetailViewController");
    EXPECT_EQ(opened[0]["arguments"]["isHUODONG"], true);
    EXPECT_EQ(opened[0]["arguments"]["newsDictionary"]["newsid"], 1);
    EXPECT_EQ(opened[1]["screen"], "TQAtlasDetailViewController");
    EXPECT_EQ(opened[2]["screen"], "TQNewsSpecialTopicViewController1");
    EXPECT_EQ(opened[3]["screen"], "LivingViewController");
    EXPECT_EQ(opened[3]["arguments"]["dataDic"]["LiveID"], 2);

    auto& write = *screen->columnView->addButton;
    EXPECT_TRUE(write.hidden());
    // Each tab is 320 pt wide, so an offset of 640 shows the third one, the reports. Setting the
    // offset doesn't finish a swipe, so the delegate method is called by hand.
    screen->pager->setContentOffset(CGPointMake(2 * 320, 0));
    screen->scrollViewDidEndDecelerating(*screen->pager);
    pump();
    advance(1);
    EXPECT_EQ(InteractionViewController::currentIndex, InteractionViewController::kReportTab);
    EXPECT_FALSE(write.hidden());
    // Arriving by swipe counts as a first visit too and loads the reports once.
    EXPECT_EQ(sent("get.source.list").size(), 1u);
    write.sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened.back()["screen"], "ReportNewsViewController");
    screen->didSelectRowAtIndexPath(*screen->tables[InteractionViewController::kReportTab],
                                    NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(opened.back()["screen"], "ReportDetailController");
    EXPECT_EQ(opened.back()["arguments"]["newsDictionary"]["sourceid"], 601);
    screen->currentSelcect(InteractionViewController::kLiveTab, "直播");
    EXPECT_TRUE(write.hidden());

    // With no member centre registered, the right button must open nothing, so the count stays as
    // it was.
    const auto before = opened.size();
    screen->navBar->rightBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened.size(), before);
    // Registering after the screen was built is enough for the same button to work, so the name
    // has to be looked up at the tap and not when the screen is made.
    ScreenRegistry::registerScreen("AdminViewController", [this](const Json&) {
        opened.push_back({{"screen", "AdminViewController"}});
        return UIViewController::make<UIViewController>();
    });
    screen->navBar->rightBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened.back()["screen"], "AdminViewController");

    // Pushed over another screen, its back button pops it.
    navigation->popToViewController(screen, false);
    ASSERT_FALSE(screen->navBar->leftBtn->hidden());
    screen->navBar->leftBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    advance(1);
    // Only the screen underneath remains, so the back button has popped this one.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
