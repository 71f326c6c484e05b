/*
 * Exercises the legacy channel editor with simulated touches and scripted replies, along with the
 * tile grid's arithmetic and the makers of the older rows. An editor test first stores the
 * member's channels under "NEWS" and, unless its absence is the point, the wider list under
 * "NEWS1"; it then calls open(), since the tiles are built from those defaults. Moves are checked
 * both on the tiles and on the records behind them, which have to stay in step. Makers of rows sit
 * in a registry shared between tests, so a test that adds some resets it before it ends.
 */
#include <gtest/gtest.h>

#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy/tq_my_custom_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_news_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using news::legacy::ChannelGrid;

// Ids count up from 20 by position, so 头条 and 财经 become 20 and 21. Tests that store both lists
// make "NEWS" a leading part of "NEWS1", which gives a channel the same id in both; a different
// order would give one title two ids.
Json channelList(const std::vector<std::string>& titles)
{
    Json rows = Json::array();
    int id = 20;
    for (const auto& title : titles) rows.push_back({{"mobilecolumnid", id++}, {"mobilecolumnname", title}});
    return rows;
}

std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<UIButton>>& tiles)
{
    std::vector<std::string> titles;
    for (const auto& tile : tiles) titles.push_back(tile->currentTitle());
    return titles;
}

// A null value iterates as an empty list, so a callback that never came shows as an empty vector
// in the comparison. Each record must carry "mobilecolumnname", because a lookup on a const record
// cannot add a missing key.
std::vector<std::string> titlesOf(const Json& records)
{
    std::vector<std::string> titles;
    for (const auto& record : records) titles.push_back(record["mobilecolumnname"].get<std::string>());
    return titles;
}

TEST(LegacyChannelGrid, GapsStepsLinesAndSlots)
{
    // Guards the grid's numbers on a 320-point screen and the slot under a dragged tile.
    const ChannelGrid grid{320};
    // The numbers fit four 74-point tiles in a row: 320 - 4 * 74 leaves 24 points, shared by five
    // gaps of 4.8. A step is one tile and one gap, 74 + 4.8 = 78.8.
    EXPECT_NEAR(grid.gap(), 4.8, 1e-9);
    EXPECT_NEAR(grid.step(), 78.8, 1e-9);
    // Four tiles fill the first row; the fifth opens a second one, which pushes the label down by
    // a row of 45 points, from 60 to 105.
    EXPECT_EQ(ChannelGrid::moreLabelY(4), 60);
    EXPECT_EQ(ChannelGrid::moreLabelY(5), 105);
    struct Case {
        CGPoint origin;
        long slot;
    } cases[] = {{{0, 10}, 0}, {{80, 10}, 1}, {{160, 10}, 2}, {{4.8, 55}, 4}, {{240, 32}, 5}, {{83.6, 55}, 5}};
    // The origin {240, 32} pins down the rounding. It lies in column 3 and between the rows at 10
    // and 55, so rounding row and column separately would give 3 or 7; the expected 5 comes from
    // counting the vertical distance as a fraction of a row.
    for (const auto& c : cases) EXPECT_EQ(ChannelGrid::slot(c.origin), c.slot) << c.origin.x << "," << c.origin.y;
}

class LegacyEditorTest : public LegacyNewsTest {
protected:
    void SetUp() override
    {
        LegacyNewsTest::SetUp();
        // One medium without an id is enough for tests that do not look at media, and the save
        // test counts on exactly this one row. Tests about media script the same call again before
        // open().
        transport().on("", "get.media.list", Reply::json(Json{{"data", Json::array({{{"name", "塔恩威克发布"}}})}}));
    }

    // The editor goes onto a navigation stack inside the window, so that touches reach its tiles
    // and it has somewhere to push the login screen. The callback is set before the push and
    // captures the fixture, so it must not fire after the test has ended.
    std::shared_ptr<TQMyCustomViewController> open()
    {
        auto root = UIViewController::make<UIViewController>();
        auto navigation = UINavigationController::withRootViewController(root);
        window->setRootViewController(navigation);
        auto editor = std::dynamic_pointer_cast<TQMyCustomViewController>(ScreenRegistry::make("TQMyCustomViewController"));
        editor->setCallback("userSetCustomArray", [this](const Json& list) { reported = list; });
        navigation->pushViewController(editor, false);
        pump();
        advance(1);
        return editor;
    }

    // Converting to a null view gives window coordinates, which tapAt and drag are given here. The
    // point is a snapshot: tiles shift after a move, so ask again once the move has settled.
    static CGPoint centreOf(const std::shared_ptr<UIView>& tile)
    {
        const CGRect frame = tile->convertRectToView(tile->bounds(), nullptr);
        return CGPoint{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }

    // Stays null until the editor reports a saved list.
    Json reported;
};

TEST_F(LegacyEditorTest, TapsMoveTilesBetweenTheGridsAndSavingStoresTheMembersOrder)
{
    // Guards the pinned first tile, the tap moves and the saved list handed to the home.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"头条", "财经", "体育"}), "NEWS");
    // 文娱 is only in the wider list, which is what puts it among the unselected tiles.
    defaults.setObject(channelList({"头条", "财经", "体育", "文娱"}), "NEWS1");
    auto editor = open();
    EXPECT_EQ(titlesOf(editor->selectedButtonMutableArray), (std::vector<std::string>{"头条", "财经", "体育"}));
    EXPECT_EQ(titlesOf(editor->noSelectButtonMutableArray), (std::vector<std::string>{"文娱"}));
    EXPECT_EQ(editor->moreLabel->frame().origin.y, 60);
    // The first tap hits the pinned tile and must change nothing. That is why the second tap can
    // follow without a wait: the tiles are still where they were.
    tapAt(centreOf(editor->selectedButtonMutableArray[0]));
    tapAt(centreOf(editor->selectedButtonMutableArray[1]));
    // The tiles need time to settle before the next centre is read, or the tap would land on an
    // old position.
    advance(0.5);
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"头条", "体育"}));
    EXPECT_EQ(titlesOf(editor->noSelectButtonMutableArray), (std::vector<std::string>{"文娱", "财经"}));
    tapAt(centreOf(editor->noSelectButtonMutableArray[0]));
    advance(0.5);
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"头条", "体育", "文娱"}));
    editor->saveChannel();
    pump();
    EXPECT_EQ(titlesOf(reported), (std::vector<std::string>{"头条", "体育", "文娱"}));
    // The stored list and the one handed to the callback have to be equal as whole records, not
    // just in their titles.
    EXPECT_EQ(defaults.objectForKey("NEWS"), reported);
    EXPECT_EQ(editor->myTableView->numberOfRowsInSection(0), 1);
}

TEST_F(LegacyEditorTest, DragsReorderAndADragEndingBeforeAnySlotPutsTheTileBack)
{
    // Guards the drag: a tile dropped on slot 1 goes there; one that never passed a slot of 1 or
    // more returns to where it started instead of being lost; the pinned tile stays first.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"头条", "财经", "体育", "文娱"}), "NEWS");
    defaults.setObject(channelList({"头条", "财经", "体育", "文娱"}), "NEWS1");
    auto editor = open();
    const auto slot1 = centreOf(editor->selectedButtonMutableArray[1]);
    // A drop inserts rather than swaps: 文娱 goes from slot 3 to slot 1, while 财经 and 体育 each move
    // one slot on.
    drag(centreOf(editor->selectedButtonMutableArray[3]), slot1, 0.5, 10);
    advance(0.5);
    EXPECT_EQ(titlesOf(editor->selectedButtonMutableArray), (std::vector<std::string>{"头条", "文娱", "财经", "体育"}));
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"头条", "文娱", "财经", "体育"}));
    // This drag ends on the pinned slot. Only the number of tiles and the head are checked, so the
    // order of the other three may change without failing here.
    drag(centreOf(editor->selectedButtonMutableArray[2]), centreOf(editor->selectedButtonMutableArray[0]), 0.5, 10);
    advance(0.5);
    EXPECT_EQ(editor->selectedButtonMutableArray.size(), 4u);
    EXPECT_EQ(editor->selectedButtonMutableArray[0]->currentTitle(), "头条");
}

TEST_F(LegacyEditorTest, AFailedChannelListNeverReplacesTheMembersChoice)
{
    // Guards "NEWS" on failure: the stored reply only stands in for a missing "NEWS1".
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // "NEWS1" is left out on purpose, and 财经 stands before 头条 so that a replaced or re-sorted list
    // would show. The failure is a standing reply, so asking again would not help the editor
    // either.
    defaults.setObject(channelList({"财经", "头条"}), "NEWS");
    transport().on("", "get.nextcolumn.list", Reply::failure(HttpError::Code::TimedOut));
    auto editor = open();
    EXPECT_EQ(titlesOf(defaults.objectForKey("NEWS")), (std::vector<std::string>{"财经", "头条"}));
    EXPECT_EQ(titlesOf(editor->selectedMutableArray), (std::vector<std::string>{"财经", "头条"}));
}

TEST_F(LegacyEditorTest, TheMediaButtonSubscribesAMemberAndSendsAGuestToLogin)
{
    // Guards the subscribe button: the login screen for a guest, the order call for a member
    // (type "1" to subscribe, "0" to leave), the reply's "msg" and a fresh list.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"头条", "财经"}), "NEWS");
    defaults.setObject(channelList({"头条", "财经"}), "NEWS1");
    transport().on("", "get.media.list",
                   Reply::json(Json{{"data", Json::array({{{"id", 5}, {"name", "塔恩威克发布"}, {"ordernum", 12}, {"isorder", 0}},
                                                          {{"id", 6}, {"name", "晚报体育"}, {"isorder", 1}}})}}));
    std::vector<std::string> opened;
    ScreenRegistry::registerScreen("LoginViewController", [&opened](const Json&) {
        opened.push_back("LoginViewController");
        return UIViewController::make<UIViewController>();
    });
    auto editor = open();
    auto row = editor->cellForRowAtIndexPath(*editor->myTableView, NSIndexPath::indexPathForRow(0, 0));
    // The button is found as the last subview of the row's content, so a view added after it would
    // make the cast fail and stop the test at the assertion.
    auto button = std::dynamic_pointer_cast<UIButton>(row->contentView()->subviews().back());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "+订阅");
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened, (std::vector<std::string>{"LoginViewController"}));
    EXPECT_TRUE(transport().requestsNamed("set.media.userorder").empty());

    // The member signs in while the editor is already open, which shows that the login state is
    // read at the press and not kept from the start.
    defaults.setObject(true, "isLogin");
    defaults.setObject(Json{{"userid", "58"}}, "infoDic");
    transport().once("", "set.media.userorder", Reply::json(Json{{"data", Json::array({{{"msg", "订阅成功"}}})}}));
    // Counted before the press, so that the later check sees just the one reload that a successful
    // order causes.
    const std::size_t lists = transport().requestsNamed("get.media.list").size();
    auto second = editor->cellForRowAtIndexPath(*editor->myTableView, NSIndexPath::indexPathForRow(1, 0));
    auto leave = std::dynamic_pointer_cast<UIButton>(second->contentView()->subviews().back());
    EXPECT_EQ(leave->currentTitle(), "-退订");
    leave->sendActionsForControlEvents(UIControlEventTouchUpInside);
    pump();
    auto asked = legacy_replies::paramsOf(transport().requestsNamed("set.media.userorder").at(0));
    // Types matter in this comparison: the media id is sent as the number 6, while the user id and
    // the type are strings.
    EXPECT_EQ(asked, (Json{{"userid", "58"}, {"mediaid", 6}, {"type", "0"}}));
    auto done = std::dynamic_pointer_cast<UILabel>(editor->view()->viewWithTag(TQTool::kToastTag));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text(), "订阅成功");
    EXPECT_EQ(transport().requestsNamed("get.media.list").size(), lists + 1);

    transport().once("", "set.media.userorder", Reply::failure(HttpError::Code::TimedOut));
    // Both messages use the same tag, so the first one needs time to go away; otherwise the lookup
    // below could find the old text.
    advance(3);
    editor->subscribeCell({{"id", 5}}, false);
    pump();
    auto toast = std::dynamic_pointer_cast<UILabel>(editor->view()->viewWithTag(TQTool::kToastTag));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "数据请求失败");
}

TEST_F(LegacyEditorTest, MediaRowsComeFromTheRegisteredSubscriptionRow)
{
    // Guards the borrowed row: the editor hands it the record and hears its button.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(channelList({"头条"}), "NEWS");
    defaults.setObject(channelList({"头条"}), "NEWS1");
    transport().on("", "get.media.list", Reply::json(Json{{"data", Json::array({{{"id", 5}, {"name", "塔恩威克发布"}}})}}));
    // Keeps a copy of the request, so its action can still be called after the row has been made.
    RowRequest heard;
    RowRegistry::registerRow("DingyueCell", [&heard](UITableView&, const RowRequest& request) {
        heard = request;
        return UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, request.identifier);
    });
    auto editor = open();
    editor->cellForRowAtIndexPath(*editor->myTableView, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(heard.identifier, "cellId");
    EXPECT_EQ(heard.record["id"], 5);
    EXPECT_EQ(heard.options["ask"], false);
    std::vector<std::string> opened;
    ScreenRegistry::registerScreen("LoginViewController", [&opened](const Json&) {
        opened.push_back("login");
        return UIViewController::make<UIViewController>();
    });
    ASSERT_TRUE(heard.onAction);
    // Calls the action as the row's button would. Nobody is signed in, so reaching the login
    // screen proves that the editor heard it.
    heard.onAction("subscribe", heard.record);
    EXPECT_EQ(opened.size(), 1u);
    // Drops the maker above, which refers to a variable of this test and must not be called after
    // it.
    RowRegistry::reset();
}

TEST_F(LegacyEditorTest, TheOlderRowsAreOfferedByClassNameAndUnknownRowsStandInAsTitles)
{
    // Guards the row registry's older rows and its title-row stand-in.
    news::legacy::registerLegacyRows();
    auto table = UITableView::withStyle<UITableView>(CGRect{0, 0, 320, 400}, UITableViewStylePlain);
    const Json live = {{"title", "直播：跨年夜"}, {"LiveState", 2}, {"starttime", "2026-12-31 20:00:00"}};
    auto liveRow = std::dynamic_pointer_cast<LiveCell>(RowRegistry::row("LiveCell", *table, RowRequest{"live", live, Json::object(), {}}));
    ASSERT_TRUE(liveRow);
    auto newsRow = std::dynamic_pointer_cast<TQNewsCell>(
        RowRegistry::row("TQNewsCell", *table, RowRequest{"news", {{"tlilte", "新闻一"}, {"articletype", 0}}, Json::object(), {}}));
    ASSERT_TRUE(newsRow);
    EXPECT_EQ(newsRow->titleLabel->text(), "新闻一");
    // No maker answers to this name, so the registry builds a plain row from "title". The news row
    // above takes its text from "tlilte" instead.
    auto stand = RowRegistry::row("IsAffairCell", *table, RowRequest{"affair", {{"title", "办事指南"}}, Json::object(), {}});
    EXPECT_EQ(stand->textLabel()->text(), "办事指南");
    RowRegistry::reset();
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
