// The live lists on the 320 x 568 screen with the scripted transport: the list record, the live
// list's rows, pages and failures, the square's list; the list, a room and back against the stand-in.
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "live/lists/rq_live_list_cell.hpp"
#include "live/lists/rq_live_list_controller.hpp"
#include "live/lists/rq_live_view_controller.hpp"
#include "live/models/rq_live_speak_model.hpp"
#include "live/models/rq_model_data.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "tests/api/api_test.hpp"
#include "tests/live/live_screen_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Entries in `more` are laid over the defaults: an existing key is replaced, a new one is added. A
// null replaces the default with null instead of removing the key, which is how a row without a
// usable count is made.
Json liveRow(int id, const std::string& state, Json more = Json::object())
{
    Json row{{"LiveID", id}, {"LiveName", "直播" + std::to_string(id)}, {"stateinfo", state}, {"Liveclass", 1},
             {"LiveOnlinePeople", 1234}, {"dayinfo", "明天"}, {"LiveStartTime", "2026-12-16 19:30:00"},
             {"liveimage", "http://pic.test/" + std::to_string(id) + ".jpg"}};
    row.update(more);
    return row;
}

// Ids run on from `first`, so rowsFrom(11, 3) gives 11, 12 and 13, and pages built this way need
// not overlap.
Json rowsFrom(int first, int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back(liveRow(first + i, "正在直播"));
    return rows;
}

using LiveListRecordTest = PlatformTest;

// Feeds the record well-formed and odd rows, and checks both the values read and the dictionary
// written back.
TEST_F(LiveListRecordTest, NumbersComeFromNumbersAndTextsAndTextsKeepWhatCame)
{
    // Guards what the row shows: counts sent as texts, nulls, mis-cased keys and non-dictionaries.
    struct Case {
        Json row;
        double people, liveclass;
        std::string stateinfo;
        std::size_t dictionarySize;
    };
    // A text yields its leading number, so " 3.5人" gives 3.5 and "视频" gives 0; true counts as 1.
    // Keys must match in case. An array or a bare text in place of a row still gives a record,
    // with zeros and an empty state.
    const Case cases[] = {
        {{{"LiveOnlinePeople", "25"}, {"Liveclass", 1}}, 25, 1, "", 6},
        {{{"LiveOnlinePeople", 12.6}, {"stateinfo", nullptr}}, 12.6, 0, "", 6},
        {{{"LiveOnlinePeople", " 3.5人"}, {"Liveclass", true}, {"stateinfo", "正在直播"}}, 3.5, 1, "正在直播", 7},
        {{{"liveonlinepeople", 9}, {"LiveClass", 1}, {"StateInfo", "直播预告"}}, 0, 0, "", 6},
        {{{"LiveOnlinePeople", Json::array({1})}, {"Liveclass", "视频"}}, 0, 0, "", 6},
        {Json::array({{{"LiveOnlinePeople", 1}}}), 0, 0, "", 6},
        {Json("LiveOnlinePeople"), 0, 0, "", 6},
    };
    for (const auto& c : cases) {
        auto record = RQModelData::modelObjectWithDictionary(c.row);
        EXPECT_EQ(record->liveOnlinePeople, c.people) << c.row.dump();
        EXPECT_EQ(record->liveclass, c.liveclass) << c.row.dump();
        EXPECT_EQ(record->stateinfo, c.stateinfo) << c.row.dump();
        const Json dictionary = record->dictionaryRepresentation();
        // Six entries are written even for an unusable row; the state text is the seventh and
        // appears only when it is not empty.
        EXPECT_EQ(dictionary.size(), c.dictionarySize) << dictionary.dump();
        EXPECT_EQ(dictionary.contains("stateinfo"), !c.stateinfo.empty());
    }
    // The reverse conversion: a number sent where a text belongs becomes its digits.
    EXPECT_EQ(RQModelData::modelObjectWithDictionary({{"LiveName", 710}})->liveName, "710");
}

// Comparing whole dictionaries checks every written field at once after the archive round trip.
// The copy keeps its id, and renaming it must leave the original's name alone.
TEST_F(LiveListRecordTest, SurvivesTheArchiveAndACopyChangesAlone)
{
    live::registerLiveRecords();
    auto record = RQModelData::modelObjectWithDictionary(liveRow(740, "直播预告", {{"LiveClassname", "民生"}}));
    const Json expected = record->dictionaryRepresentation();
    auto archived = NSKeyedUnarchiver::unarchiveObjectOfClass<RQModelData>(NSKeyedArchiver::archivedDataWithRootObject(record));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->dictionaryRepresentation(), expected);
    auto copy = record->copy();
    copy->liveName = "改过的标题";
    EXPECT_EQ(record->liveName, "直播740");
    EXPECT_EQ(copy->liveID, 740);
}

// Scripts empty replies for the room's own calls, so a test that opens a room from the list needs
// to supply only list rows.
class LiveListsTest : public LiveScreenTest {
protected:
    void SetUp() override
    {
        LiveScreenTest::SetUp();
        transport().on("", "get.live.detial", Reply::json(envelope(Json::array())));
        transport().on("", "get.live.speak", Reply::json(envelope(Json::array())));
    }
    void TearDown() override
    {
        // The screen profile is shared, so it goes back to the 320 x 568 phone; otherwise the row
        // height test would leave its taller screen to the tests after it.
        UIScreen::setProfile(ScreenProfile::phone4());
        LiveScreenTest::TearDown();
    }
    // Makes the screen by its registered name, as the requested type, and pushes it onto the
    // navigation stack of the test.
    template <class Screen>
    std::shared_ptr<Screen> open(const char* name)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ScreenRegistry::make(name));
        EXPECT_TRUE(screen);
        return pushLoaded(*navigation, screen);
    }
    // Gets the cell through the controller's own table method, so cell reuse is exercised too. A
    // cell of another type comes back as null.
    static std::shared_ptr<RQLiveListCell> cellAt(RQLiveListController& screen, long row)
    {
        return std::dynamic_pointer_cast<RQLiveListCell>(
            screen.cellForRowAtIndexPath(*screen.liveTableView, NSIndexPath::indexPathForRow(row, 0)));
    }
};

// The state text alone picks the colour and what stands beside it: a running live shows the count,
// an announced one the start time, and other texts show the count in grey. The match is exact, so
// "正在直播 " with a trailing space is grey.
TEST_F(LiveListsTest, RowsShowTheirStateMarkByTheStateText)
{
    // Guards the state mark: colour and which of count and start time shows, also on a reused row.
    transport().on("", "get.live.online", Reply::json(envelope(Json::array({
        liveRow(1, "正在直播"), liveRow(2, "直播预告", {{"Liveclass", 0}}), liveRow(3, "已结束", {{"LiveOnlinePeople", 12.6}}),
        liveRow(4, "", {{"LiveOnlinePeople", nullptr}}), liveRow(5, "正在直播 ")}))));
    auto screen = open<RQLiveListController>("RQLiveListController");
    struct Row {
        long row;
        std::string mark, color, count, time, classMark;
    };
    // The announced live shows "明天 19:30", the day text joined to the hours and minutes of the
    // start time. A count of 12.6 is rounded to "13" and a null count reads "0". Liveclass 0 gives
    // the picture icon, 1 the video icon.
    const Row rows[] = {
        {1, "直播预告", "#FF8500", "", "明天 19:30", "icon_pic"},
        {0, "正在直播", "#EE0C00", "1234", "", "icon_video"},  // after an announced live in the same cell
        {2, "已结束", "#CCCCCC", "13", "", "icon_video"},
        {3, "", "#CCCCCC", "0", "", "icon_video"},
        {4, "正在直播 ", "#CCCCCC", "1234", "", "icon_video"},
    };
    // Kept outside the loop so that the cell stays alive across rows; its image and time label are
    // reached through weak pointers.
    std::shared_ptr<RQLiveListCell> cell;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        cell = cellAt(*screen, row.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->typeButton->titleForState(UIControlStateNormal).value_or(""), row.mark);
        EXPECT_EQ(cell->typeButton->titleColorForState(UIControlStateNormal)->hexString(), row.color);
        EXPECT_EQ(cell->typeButton->layer()->borderColor->hexString(), row.color);
        // A hidden label is read as empty, so an empty entry in the table means the label must not
        // be seen, whatever text it still holds.
        EXPECT_EQ(cell->peopleLabel->hidden() ? "" : cell->peopleLabel->text(), row.count);
        // The picture beside the count is shown and hidden together with it.
        EXPECT_EQ(cell->joinImage.lock()->hidden(), row.count.empty());
        EXPECT_EQ(cell->timeLabel.lock()->hidden() ? "" : cell->timeLabel.lock()->text(), row.time);
        EXPECT_EQ(cell->typeImageName(), row.classMark);
    }
}

// The shorter phone keeps the full 160 points; only the taller one scales the height, by 667 /
// 568.
TEST_F(LiveListsTest, RowsAre160PointsHighScaledOnTallerScreens)
{
    const struct {
        ScreenProfile profile;
        double height;
    } rows[] = {{ScreenProfile::phone35(), 160}, {ScreenProfile::phone4(), 160}, {ScreenProfile::phone47(), 667.0 / 568 * 160}};
    transport().on("", "get.live.online", Reply::json(envelope(rowsFrom(1, 1))));
    for (const auto& row : rows) {
        // Set before the screen is opened, so that the list is built for this profile.
        UIScreen::setProfile(row.profile);
        auto screen = open<RQLiveListController>("RQLiveListController");
        EXPECT_NEAR(*screen->heightForRowAtIndexPath(*screen->liveTableView, NSIndexPath::indexPathForRow(0, 0)), row.height, 1e-9);
        navigation->popViewControllerAnimated(false);
        pump();
    }
    // Checks the expectation itself: 667 / 568 * 160 is 187.887, within 0.05 of 187.9.
    EXPECT_NEAR(667.0 / 568 * 160, 187.9, 0.05);
}

// Runs one screen through a sequence in which each step starts from the rows and the cursor the
// step before it left, so the order of the table matters.
TEST_F(LiveListsTest, PagesMoveTheCursorOnEmptyPagesAndKeepRowsOnFailures)
{
    // Guards paging: page 1 replaces, later pages append, an empty page still moves `off`, a failed
    // one keeps rows and `off`; the first load's progress and every spinner end.
    struct Step {
        const char* action;  // "open", "more", "pull"
        Reply reply;
        std::int64_t asked;    // the pageIndex sent
        std::size_t rows;
        std::int64_t off;
        bool toast;
    };
    // `off` is the page the next "more" asks for. Three pages take it from 2 to 4, the last of
    // them empty. The timeout and the reply whose data is not a list leave it at 4, so page 4 is
    // asked again. A pull asks for page 1: failing, it changes nothing but shows the toast; an
    // empty answer clears the rows and sets `off` to 2.
    const Step steps[] = {
        {"open", Reply::json(envelope(rowsFrom(1, 10))), 1, 10, 2, false},
        {"more", Reply::json(envelope(rowsFrom(11, 3))), 2, 13, 3, false},
        {"more", Reply::json(envelope(Json::array())), 3, 13, 4, false},
        {"more", Reply::failure(HttpError::TimedOut), 4, 13, 4, false},
        {"more", Reply::json({{"data", {{"LiveID", 1}}}}), 4, 13, 4, false},
        {"pull", Reply::failure(HttpError::TimedOut), 1, 13, 4, true},
        {"pull", Reply::json(envelope(Json::array())), 1, 0, 2, false},
    };
    std::shared_ptr<RQLiveListController> screen;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " " + std::to_string(step.asked));
        transport().once("", "get.live.online", step.reply);
        // Comparing with this count proves that each action sends exactly one request.
        const std::size_t before = sent("get.live.online").size();
        if (std::string(step.action) == "open") {
            screen = open<RQLiveListController>("RQLiveListController");
        } else if (std::string(step.action) == "more") {
            screen->liveTableView->refreshFooter()->beginRefreshing();
        } else {
            screen->liveTableView->refreshHeader()->beginRefreshing();
        }
        pump();
        const auto calls = sent("get.live.online");
        ASSERT_EQ(calls.size(), before + 1);
        // Page and size go out as numbers here, while the square's list sends them as texts.
        EXPECT_EQ(calls.back(), Json({{"pageIndex", step.asked}, {"pageSize", 10}}));
        EXPECT_EQ(screen->liveTableView->numberOfRowsInSection(0), static_cast<long>(step.rows));
        EXPECT_EQ(screen->paging.off, step.off);
        EXPECT_FALSE(ProgressHud::HUDForView(screen->view()));
        EXPECT_FALSE(screen->liveTableView->refreshHeader()->isRefreshing());
        EXPECT_FALSE(screen->liveTableView->refreshFooter()->isRefreshing());
        EXPECT_EQ(screen->view()->viewWithTag(189) != nullptr, step.toast);
        // Gives the toast of a failed pull time to go, since the next step expects no view with
        // its tag.
        loop().advance(1);
    }
}

// Selecting index 1 must open the second live, with its numeric id 741 turned into text. Leaving
// the room returns to the same list screen, which then asks for page 1 again, once.
TEST_F(LiveListsTest, ARowOpensItsRoomAndLeavingItReloadsTheFirstPage)
{
    transport().on("", "get.live.online", Reply::json(envelope(Json::array({liveRow(740, "正在直播"), liveRow(741, "已结束")}))));
    auto screen = open<RQLiveListController>("RQLiveListController");
    screen->didSelectRowAtIndexPath(*screen->liveTableView, NSIndexPath::indexPathForRow(1, 0));
    pump();
    auto room = std::dynamic_pointer_cast<RQLiveListDetailController>(navigation->topViewController());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->liveID, "741");
    EXPECT_TRUE(room->hidesBottomBarWhenPushed);
    // Counted while the room is open, so that the check after leaving sees only the reload.
    const std::size_t before = sent("get.live.online").size();
    room->leave();
    pump();
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(sent("get.live.online").size(), before + 1);
    EXPECT_EQ(sent("get.live.online").back()["pageIndex"], 1);
}

// Covers the texts the square's record prepares for display, then the delay of one second between
// pulling up and the request for page 2.
TEST_F(LiveListsTest, TheSquareListAsksForSourceType5AndPullsUpASecondLater)
{
    Json rows = Json::array({{{"LiveID", 720}, {"LiveName", "市民议事厅"}, {"LiveState", 2}, {"LiveOnlinePeople", 12},
                              {"LiveClassname", "民生"}}});
    transport().on("", "get.live.online", Reply::json(envelope(rows)));
    auto screen = open<RQLiveViewController>("RQLiveViewController");
    ASSERT_EQ(sent("get.live.online").size(), 1u);
    // The whole record is compared, so an extra parameter, or a number in place of a text, fails.
    EXPECT_EQ(sent("get.live.online")[0], Json({{"pageIndex", "1"}, {"sourcetype", "5"}, {"pageSize", "10"}}));
    ASSERT_EQ(screen->zhiBoFrameModelArray().size(), 1u);
    const auto& record = *screen->zhiBoFrameModelArray()[0]->zhiBoModel();
    // State 2 selects this picture name; the count is wrapped in its label with a space at each
    // end, and the class name gets a # on both sides.
    EXPECT_EQ(record.LiveStateImageName, "bg_zhibozhong");
    EXPECT_EQ(record.LiveOnlinePeopleStringOfTopImage, " 12人参与 ");
    EXPECT_EQ(record.LiveClassname, "#民生#");
    // The picture keeps a 290 by 130 shape at the screen width less 20: 300 * 130 / 290 is about
    // 134.5.
    const double width = 320 - 20;
    EXPECT_NEAR(screen->zhiBoFrameModelArray()[0]->topImageViewF.size.height, width * 130 / 290, 1e-9);

    // The loading flag is set by hand because no real pull takes place; the last check needs it on
    // to show that loading ends.
    screen->rebellionTabView->setPullTableIsLoadingMore(true);
    screen->pullTableViewDidTriggerLoadMore(*screen->rebellionTabView);
    // At 0.9 seconds nothing has been sent; 0.2 more pass the one-second delay.
    loop().advance(0.9);
    EXPECT_EQ(sent("get.live.online").size(), 1u);
    loop().advance(0.2);
    pump();
    ASSERT_EQ(sent("get.live.online").size(), 2u);
    EXPECT_EQ(sent("get.live.online")[1]["pageIndex"], "2");
    // The same standing reply answers page 2, so live 720 is now listed twice: pages are appended
    // without dropping repeated ids.
    EXPECT_EQ(screen->zhiBoFrameModelArray().size(), 2u);
    EXPECT_EQ(screen->pageIndex_, 2);
    EXPECT_FALSE(screen->rebellionTabView->pullTableIsLoadingMore());
}

// The network is set offline before the screen opens, because the first load happens on opening. A
// reply is scripted all the same, so the toast comes from the offline state and not from an
// unanswered call.
TEST_F(LiveListsTest, TheSquareListOfflineShowsTheToastAndAsksNothing)
{
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().on("", "get.live.online", Reply::json(envelope(Json::array())));
    auto screen = open<RQLiveViewController>("RQLiveViewController");
    EXPECT_TRUE(screen->view()->viewWithTag(189));
    EXPECT_TRUE(sent("get.live.online").empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
