// The live room's discussion and guests tabs with the scripted transport: pages, cursor, failures,
// the row sheets by author, replies by role, delete, report, the tab replaced on "diss"; the guests'
// requests, rows and records.
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "live/models/rq_live_people_detail_model.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "live/room/tabs/rq_discuss_controller.hpp"
#include "live/room/tabs/rq_live_detail_people_controller.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// The name ends in the id, so speak 19 is written by "读者19" with userid 5019. Tests sign in under
// such a name to become the author of a speak.
Json audience(int id, const std::string& time, const std::string& name = "读者")
{
    return {{"speakid", id}, {"userid", 5000 + id}, {"username", name + std::to_string(id)}, {"usertype", 0},
            {"speaktime", time}, {"livespeak", "发言" + std::to_string(id)}};
}

// Rows run from newest to oldest, ids and minutes falling together: page(20, 10) gives ids 20 to
// 11, dated 14:50 down to 14:41. The last time is the cursor a following load sends. A count above
// 41 would bring the minutes down to one digit.
Json page(int first, int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back(audience(first - i, "2026-12-15 14:" + std::to_string(50 - i) + ":00"));
    return envelope(rows);
}

// Writes the two defaults that make a member: the isLogin flag and the infoDic record. The record
// is replaced whole, so the guest role of an earlier sign-in does not linger. That role decides
// which call a reply uses.
void signIn(const std::string& nickname, bool mastersGuest = false)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(true, "isLogin");
    defaults.setObject(Json{{"userid", "10086"}, {"Nolvet", nickname}, {"isMastersGuest", mastersGuest ? 1 : 0}}, "infoDic");
}

// Shows the discussion tab alone in the window, without a room around it. The test that needs a
// room registers the live screens and builds the navigation itself.
class LiveTabsTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        useFixedTextMetric();
        resetToasts();
    }
    void TearDown() override
    {
        // The tab is let go before the root controller and the loop is pumped, so that work still
        // queued runs while the window exists. Emptying the registry also drops screens a test
        // registered with references to its own locals.
        tab.reset();
        window->setRootViewController(nullptr);
        pump();
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }
    // Script the first get.live.speak reply before calling this, since opening the tab sends the
    // request and the pump delivers the answer. A second call replaces the held tab but leaves the
    // old view in the window, so callers take the view and the overlays away first.
    std::shared_ptr<RQDiscussController> openTab()
    {
        tab = UITableViewController::withStyle<RQDiscussController>(UITableViewStylePlain);
        // Set before view() is touched, because the first access loads the view, and the request
        // needs the id.
        tab->liveID = "740";
        tab->view()->setFrame(CGRectMake(0, 0, 320, 300));
        window->addSubview(tab->view());
        pump();
        return tab;
    }
    std::vector<Json> sent(const std::string& call) { return legacy_replies::paramsOfCalls(transport(), call); }
    static std::string alertMessage() { return lastAlert(); }

    std::shared_ptr<RQDiscussController> tab;
};

// One tab lives through all eight steps, so each step starts from the rows and cursor the one
// before left behind. Reordering them changes the expected numbers.
TEST_F(LiveTabsTest, DiscussionLoadsReplaceOnArrivalAppendAndEndTheirControls)
{
    // Guards the table reading past the rows after a failed fresh load, spinners that never stop,
    // and a pull up that sends a call without a cursor.
    struct Step {
        const char* action;  // "open", "more", "pull", "tap-more"
        std::optional<Reply> reply;  // none: nothing is sent
        // Null stands for a load that must go out without a cursor.
        Json sentExtra;              // "lastspeaktime" when sent
        std::size_t rows;
        bool empty, endBar;
    };
    // After the failed opening there is no last row, so "more" sends nothing. A failed pull keeps
    // its 10 rows, and so does a reply whose data is a string; the cursor stays at 14:41, the
    // tenth row's time. Three more rows make 13. An empty page then shows the end bar and keeps
    // the rows, while an empty fresh load clears them and shows the empty view.
    const Step steps[] = {
        {"open", Reply::failure(HttpError::TimedOut), nullptr, 0, false, false},
        {"more", std::nullopt, nullptr, 0, false, false},
        {"pull", Reply::json(page(20, 10)), nullptr, 10, false, false},
        {"pull", Reply::failure(HttpError::TimedOut), nullptr, 10, false, false},
        {"more", Reply::json({{"data", "坏了"}}), "2026-12-15 14:41:00", 10, false, false},
        {"more", Reply::json(page(10, 3)), "2026-12-15 14:41:00", 13, false, false},
        {"tap-more", Reply::json(envelope(Json::array())), "2026-12-15 14:49:00", 13, false, true},
        {"pull", Reply::json(envelope(Json::array())), nullptr, 0, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        if (step.reply) transport().once("", "get.live.speak", *step.reply);
        const std::size_t before = sent("get.live.speak").size();
        const std::string action = step.action;
        if (action == "open") {
            openTab();
        } else if (action == "pull") {
            // Asks for the fresh load directly, without going through the pull down control.
            tab->againRequestData();
        } else {
            // Row 1 of the first page is dated 14:49, and after the tap that is the cursor
            // expected, not the 14:48 of the last row. The tap also opens the row sheet, which is
            // removed at the end of the step.
            if (action == "tap-more") tab->didSelectRowAtIndexPath(*tab->tableView(), NSIndexPath::indexPathForRow(1, 0));
            tab->tableView()->refreshFooter()->beginRefreshing();
        }
        pump();
        const auto calls = sent("get.live.speak");
        // A step without a scripted reply must leave the count unchanged, which is how the
        // suppressed pull up is proved.
        ASSERT_EQ(calls.size(), before + (step.reply ? 1 : 0));
        if (step.reply) {
            Json expected = {{"liveid", "740"}, {"type", 1}, {"pageSize", 10}};
            if (!step.sentExtra.is_null()) expected["lastspeaktime"] = step.sentExtra;
            // The whole parameter set is compared, so a cursor left over in a fresh load fails
            // here.
            EXPECT_EQ(calls.back(), expected);
        }
        EXPECT_EQ(tab->paging.modelsArray.size(), step.rows);
        // The table must agree with the model after failures too, or it would ask for rows that
        // are gone.
        EXPECT_EQ(tab->tableView()->numberOfRowsInSection(0), static_cast<long>(step.rows));
        // Every shown row can be tapped.
        for (long row = 0; row < tab->tableView()->numberOfRowsInSection(0); ++row)
            EXPECT_TRUE(tab->cellForRowAtIndexPath(*tab->tableView(), NSIndexPath::indexPathForRow(row, 0)));
        // Looks at the view only if it was made, so the check itself does not create it. Not made
        // counts as not shown.
        EXPECT_EQ(tab->emptyViewIfMade() && !tab->emptyViewIfMade()->hidden(), step.empty);
        EXPECT_EQ(tab->tableView()->tableFooterView() != nullptr, step.endBar);
        // Both controls are checked after every step, including the one that sends nothing, where
        // no reply arrives to stop the spinner.
        EXPECT_FALSE(tab->tableView()->refreshHeader()->isRefreshing());
        EXPECT_FALSE(tab->tableView()->refreshFooter()->isRefreshing());
        if (auto sheet = tab->rowSheet()) sheet->removeFromSuperview();
    }
}

// Opens a tab with one speak for each pairing of member and author, taps the speak and reads the
// buttons of the sheet.
TEST_F(LiveTabsTest, TheRowSheetOffersDeleteOnlyForTheMembersOwnNamedSpeak)
{
    struct Row {
        const char* member;  // nullptr: not signed in
        std::string author;
        std::string destructive;
        std::size_t others;
    };
    // The speak's userid is 5007 and the member's 10086 in the signed-in rows, so it is the equal
    // name that earns the delete button. The name "游客" gets a reply button even when it matches,
    // as does anyone not signed in. Where a reply is offered, one further item stands beside it.
    const Row rows[] = {
        {"老李", "老李", "删除评论", 0},
        {"老李", "老王", "回复", 1},
        {nullptr, "老李", "回复", 1},
        {"游客", "游客", "回复", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.author + (row.member ? row.member : "-"));
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // Clears the sign-in of the row before, which the row without a member depends on.
        defaults.removeObjectForKey("isLogin");
        defaults.removeObjectForKey("infoDic");
        if (row.member) signIn(row.member);
        Json speak = audience(7, "2026-12-15 14:00:00");
        speak["username"] = row.author;
        transport().once("", "get.live.speak", Reply::json(envelope(Json::array({speak}))));
        openTab();
        tab->didSelectRowAtIndexPath(*tab->tableView(), NSIndexPath::indexPathForRow(0, 0));
        auto sheet = tab->rowSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->btnDestructive()->titleForState(UIControlStateNormal).value_or(""), row.destructive);
        std::size_t others = 0;
        // Counts just the sheet items of style 0, so other views in the same container do not
        // disturb the number.
        for (const auto& view : sheet->others()->subviews())
            if (auto item = std::dynamic_pointer_cast<QJActionSheetItem>(view); item && item->style == 0) ++others;
        EXPECT_EQ(others, row.others);
        sheet->removeFromSuperview();
        tab->view()->removeFromSuperview();
        // The tab's comment sheet and cover lie in the window rather than in its own view, so
        // removing the view alone would leave them for the next row.
        tab->removeOverlays();
    }
}

// Sends the same reply under three identities and checks the call chosen, the id sent and what
// follows the answer. A delete that times out comes last.
TEST_F(LiveTabsTest, RepliesGoByTheMembersRoleAndSpeaksAreDeletedAsType3)
{
    struct Row {
        const char* member;
        bool mastersGuest;
        std::string call;
        Json userid;
    };
    // The role flag moves the reply to set.live.masterspeak. The other two share set.live.speak
    // and differ in the id, the string "10086" for a member and the number 0 for a guest.
    const Row rows[] = {
        {"老李", true, "set.live.masterspeak", "10086"},
        {"老李", false, "set.live.speak", "10086"},
        {nullptr, false, "set.live.speak", 0},
    };
    // The plain call succeeds and the guest's call is refused, so the loop covers both outcomes: a
    // toast with one reload, or the server's msg in an alert with no reload.
    transport().on("", "set.live.speak", Reply::json(envelope(Json::array({{{"state", 1}}}))));
    transport().on("", "set.live.masterspeak", Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "您已被禁言"}}}))));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey("isLogin");
        defaults.removeObjectForKey("infoDic");
        if (row.member) signIn(row.member, row.mastersGuest);
        transport().once("", "get.live.speak", Reply::json(page(20, 2)));
        openTab();
        // page(20, 2) holds speaks 20 and 19, so index 1 is speak 19, the headid expected below.
        auto speak = tab->paging.modelsArray[1];
        const std::size_t loads = sent("get.live.speak").size();
        // An empty reply is answered with a toast. The list loads were counted before it, so a
        // reload caused by it would show up too.
        tab->commentViewButtonDidClicked(1, "", speak);
        ASSERT_FALSE(toastLog().empty());
        EXPECT_EQ(toastLog().back().text, "回复不能为空，请填写回复");
        const std::size_t before = sent(row.call).size();
        tab->commentViewButtonDidClicked(1, " 同意 ", speak);
        pump();
        ASSERT_EQ(sent(row.call).size(), before + 1);
        // The blanks around the text must arrive as typed; the reply is not trimmed.
        EXPECT_EQ(sent(row.call).back(), Json({{"content", " 同意 "}, {"liveid", "740"}, {"headid", 19}, {"userid", row.userid}}));
        if (row.mastersGuest) {
            EXPECT_EQ(alertMessage(), "您已被禁言");
            EXPECT_EQ(sent("get.live.speak").size(), loads);
        } else {
            EXPECT_EQ(toastLog().back().text, "回复成功");
            EXPECT_EQ(sent("get.live.speak").size(), loads + 1);
        }
        loop().advance(2);
        tab->view()->removeFromSuperview();
        tab->removeOverlays();
    }

    // Signs in under the name that speak 19 carries, which makes the member its author.
    signIn("读者19");
    transport().once("", "get.live.speak", Reply::json(page(20, 2)));
    openTab();
    transport().once("", "set.live.delspeak", Reply::failure(HttpError::TimedOut));
    // The sheet is made by hand and handed to the tab's handler. With the delete title as its
    // destructive button, item 1 deletes the speak; the report test passes a sheet with a reply
    // title and one more item, where item 1 is the report.
    tab->didClickedItem(*QJActionSheet::make(std::nullopt, "取消", std::string("删除评论"), {}), 1, tab->paging.modelsArray[1]);
    pump();
    ASSERT_EQ(sent("set.live.delspeak").size(), 1u);
    // The usertype goes out as the string "3", unlike the numeric speakid beside it.
    EXPECT_EQ(sent("set.live.delspeak")[0], Json({{"liveid", "740"}, {"speakid", 19}, {"userid", "10086"}, {"usertype", "3"}}));
    EXPECT_EQ(alertMessage(), "网络不给力呀");
}

TEST_F(LiveTabsTest, ReportOpensWithTheSpeakAndDissReplacesTheTabWithoutLeavingOverlays)
{
    Json opened;
    ScreenRegistry::registerScreen("RQTipViewController", [&opened](const Json& arguments) {
        opened = arguments;
        return UIViewController::make<UIViewController>();
    });
    // A standing reply, because the tab is loaded twice: when the room opens and again after
    // "diss".
    transport().on("", "get.live.speak", Reply::json(page(20, 2)));
    transport().on("", "get.live.detial", Reply::json(envelope(Json::array({{{"Liveclass", 0}, {"livestate", 2}, {"liveid", "740"},
                                                                               {"livename", "停车难"}, {"isguest", 1}}}))));
    live::registerLiveScreens();
    auto navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(navigation);
    auto room = std::dynamic_pointer_cast<RQLiveListDetailController>(ScreenRegistry::make("RQLiveListDetailController", {{"liveID", "740"}}));
    navigation->pushViewController(room, false);
    pump();
    auto first = room->discussController();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->commentView());
    // The comment sheet hangs on the window, not on the room, so it does not vanish with the tab's
    // view and has to be removed separately.
    EXPECT_EQ(first->commentView()->superview(), window);
    first->didClickedItem(*QJActionSheet::make(std::nullopt, "取消", std::string("回复"), {"举报"}), 1, first->paging.modelsArray[1]);
    pump();
    EXPECT_EQ(opened, Json({{"commentId", 19}}));

    // Weak holds, and the test's own pointer to the tab is dropped next, so the old tab can really
    // go when it is replaced.
    std::weak_ptr<QJCommentView> oldSheet = first->commentView();
    std::weak_ptr<UIView> oldCover = first->commentCover();
    first.reset();
    NSNotificationCenter::defaultCenter().postNotificationName("diss");
    pump();
    // Passes if the sheet is freed, or if it still exists but has no superview.
    EXPECT_FALSE(oldSheet.lock() && oldSheet.lock()->superview());
    EXPECT_FALSE(oldCover.lock() && oldCover.lock()->superview());
    std::size_t sheets = 0;
    for (const auto& view : window->subviews()) sheets += std::dynamic_pointer_cast<QJCommentView>(view) ? 1 : 0;
    // Exactly one sheet belongs in the window, that of the new tab. Two would mean the old one
    // stayed behind.
    EXPECT_EQ(sheets, 1u);
    // The new tab has loaded its own rows, the two of the standing reply.
    EXPECT_EQ(room->discussController()->paging.modelsArray.size(), 2u);

    std::weak_ptr<RQLiveListDetailController> weakRoom = room;
    // The test gives up its hold before the pop, so the weak pointer expires only if nothing else,
    // such as a callback, keeps the room alive.
    room.reset();
    navigation->popViewControllerAnimated(false);
    pump();
    EXPECT_FALSE(weakRoom.lock());
    for (const auto& view : window->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<QJCommentView>(view));
}

TEST_F(LiveTabsTest, GuestsAskForRole2PageByPageAndRowsFollowThePicture)
{
    // The three guests cover a picture with text, text without a picture, and a picture without
    // text, one for each way of measuring a row.
    Json guests = Json::array({{{"introduce", "王建国，交管支队秩序科科长。"}, {"introimg", "http://pic.test/g.jpg"}},
                               {{"introduce", "刘晓燕，城管局市容科科长。"}, {"introimg", ""}},
                               {{"introduce", ""}, {"introimg", "http://pic.test/h.jpg"}}});
    transport().once("", "get.live.mastersguestlist", Reply::json(envelope(guests)));
    auto people = UITableViewController::withStyle<RQLiveDetailPeopleController>(UITableViewStylePlain);
    people->liveID = "740";
    people->view()->setFrame(CGRectMake(0, 0, 320, 300));
    window->addSubview(people->view());
    pump();
    ASSERT_EQ(sent("get.live.mastersguestlist").size(), 1u);
    EXPECT_EQ(sent("get.live.mastersguestlist")[0], Json({{"liveid", "740"}, {"mgrole", 2}, {"pageindex", 1}, {"pagesize", 10}}));
    ASSERT_EQ(people->modelsArray.size(), 3u);
    auto height = [&](long row) { return *people->heightForRowAtIndexPath(*people->tableView(), NSIndexPath::indexPathForRow(row, 0)); };
    // The second guest has no picture, so its height less 20 serves as the height of one
    // introduction.
    const CGFloat text = height(1) - 20;
    EXPECT_GT(text, 0);
    EXPECT_EQ(height(2), 200);
    // Picture and text must add up in the first row. The one point taken off leaves room for
    // rounding.
    EXPECT_GE(height(0), 200 + text - 1);

    // The page asked for is the offset plus one, and the offset moves on success, even for an
    // empty page. So the empty page 2 sets it to 2, the timeout on page 3 leaves it there, and
    // page 3 is asked for again before it becomes 3.
    for (const auto& [reply, asked, rows, offset] : std::vector<std::tuple<Reply, int, std::size_t, std::int64_t>>{
             {Reply::json(envelope(Json::array())), 2, 3, 2},
             {Reply::failure(HttpError::TimedOut), 3, 3, 2},
             {Reply::json(envelope(Json::array({{{"introduce", "孙涛"}}}))), 3, 4, 3}}) {
        transport().once("", "get.live.mastersguestlist", reply);
        people->tableView()->refreshFooter()->beginRefreshing();
        pump();
        EXPECT_EQ(sent("get.live.mastersguestlist").back()["pageindex"], asked);
        EXPECT_EQ(people->modelsArray.size(), rows);
        EXPECT_EQ(people->offset, offset);
        EXPECT_FALSE(people->tableView()->refreshFooter()->isRefreshing());
    }
}

// Reads guest records from loose Json, then checks that the password stays out of the dictionary
// and the description, and that the archive and the copy keep the rest.
TEST_F(LiveTabsTest, GuestRecordsReadFlagsAsThePhoneAndNeverKeepThePassword)
{
    live::registerLiveRecords();
    const struct {
        Json allowtoalk;
        bool read;
    } flags[] = {{"1", true}, {"no", false}, {"Yes", true}, {" 007", true}, {"0", false}, {2, true}, {nullptr, false}};
    for (const auto& flag : flags)
        EXPECT_EQ(RQLivePeopleDetailModel::modelObjectWithDictionary({{"allowtoalk", flag.allowtoalk}})->allowtoalk, flag.read)
            << flag.allowtoalk.dump();
    auto record = RQLivePeopleDetailModel::modelObjectWithDictionary(
        {{"mgid", "301"}, {"mgpass", "e10adc3949ba59abbe56e057f20f883e"}, {"introduce", "王建国"}, {"isenable", 1}});
    EXPECT_FALSE(RQLivePeopleDetailModel::modelObjectWithDictionary({})->isenable);
    const Json dictionary = record->dictionaryRepresentation();
    EXPECT_FALSE(dictionary.contains("mgpass"));
    // The id arrives as the string "301" and is given back as a number.
    EXPECT_EQ(dictionary.at("mgid"), 301.0);
    EXPECT_EQ(record->description().find("e10adc"), std::string::npos);
    auto archived = NSKeyedUnarchiver::unarchiveObjectOfClass<RQLivePeopleDetailModel>(NSKeyedArchiver::archivedDataWithRootObject(record));
    ASSERT_TRUE(archived);
    // Equal dictionaries show that the fields they hold survive archiving, the missing password
    // included.
    EXPECT_EQ(archived->dictionaryRepresentation(), dictionary);
    auto copy = record->copy();
    // Changing the copy must leave the original as it was, which shows the two do not share the
    // text.
    copy->introduce = "改过";
    EXPECT_EQ(record->introduce, "王建国");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
