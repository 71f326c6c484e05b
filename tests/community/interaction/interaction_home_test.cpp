// The interaction home and the post detail against scripted replies: the columns' kinds, their
// calls, the strip, the write button's checks, failures, paging and the detail's two lists.
#include <gtest/gtest.h>

#include "community/interaction/interaction_vc.hpp"
#include "community/interaction/wx_detail_vc.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/interaction/interaction_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Makes one row of the column list. The tip is the text shown to a member who may not write in the
// little reporters' column.
Json column(const char* id, const char* name)
{
    return {{"columnid", id}, {"columnname", name}, {"notsmallreportertip", "仅限晚报小记者发布"}};
}

// Makes a good reply with count posts that differ only in their sourceid, which runs up from
// first. posts(2) gives 501 and 502, and posts(1, 600) a row that can't be mistaken for either.
Json posts(int count, int first = 501)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"sourceid", first + i},
                        {"userid", 21},
                        {"username", "李晓雨"},
                        {"title", "标题"},
                        {"details", "冬日暖城：家里的暖气终于热了"},
                        {"topics", {{{"topicname", "冬日暖城"}, {"topicid", 8}}}},
                        {"praisecount", 3},
                        {"commentcount", 1}});
    return {{"verification", 1}, {"data", rows}};
}

// Topic ids and titles count from 1. topics(0) is a good reply with an empty list, not a failure.
Json topics(int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back({{"id", i + 1}, {"title", "话题" + std::to_string(i + 1)}});
    return {{"verification", 1}, {"data", rows}};
}

// Gives the list calls standing replies, so that a home can open with different columns and a test
// scripts only the replies it is about. Screens that the home would open are replaced by ones that
// note their name and arguments in opened.
class InteractionHomeTest : public InteractionScreenTest {
protected:
    void SetUp() override
    {
        InteractionScreenTest::SetUp();
        registerNotingScreens(
            {"ReportNewsVC", "ReportNewsBaoLiaoVC", "TopicDetailVC", "WXSeacherVC", "LoginViewController"}, opened);
        transport().on("", "get.interact.list", Reply::json(posts(2)));
        transport().on("", "get.interact.topiclist", Reply::json(topics(5)));
        transport().on("", "get.live.online", Reply::json({{"verification", 1}, {"data", Json::array()}}));
        transport().on("", "get.source.list", Reply::json({{"verification", 1}, {"data", Json::array()}}));
        transport().on("", "get.interact.note", Reply::json({{"verification", 1}, {"data", Json::array()}}));
    }

    // Scripts the column reply and opens the home through the registry. The one-time reply has to
    // be set before the push, as the home asks for its columns when it loads. After the second
    // that advance lets pass, the tables exist and their first pages have been answered.
    std::shared_ptr<InteractionVC> open(const Json& columns)
    {
        transport().once("", "get.interact.columnlist", Reply::json({{"verification", 1}, {"data", columns}}));
        auto home = std::dynamic_pointer_cast<InteractionVC>(ScreenRegistry::make("InteractionVC", {{"str", "1"}}));
        push(home);
        advance(1);
        return home;
    }

    // infoDic holds the member's data and isLogin marks the member as signed in. smallReporter is
    // text, "1" for a little reporter. The userid 77 turns up again in the parameters of the list
    // calls.
    void signIn(const char* smallReporter)
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", "77"}, {"userName", "王女士"}, {"issmreporter", smallReporter}}, "infoDic");
        defaults.setObject(true, "isLogin");
    }

    std::vector<Json> sent(const std::string& call) { return sentParameters(transport(), call); }

    std::vector<Json> opened;
};

TEST_F(InteractionHomeTest, EachColumnKindGetsItsSectionsSearchBarAndCall)
{
    // Guards the column kinds: id 4 shows the strip over the posts, "直播" has no search bar, id
    // 7 lists notices over reports, and every list call carries its column's exact parameters.
    signIn("1");
    // A table's index is the column's place in this list and not its id, so index 3 is the live
    // column with id 6.
    auto home = open(
        {column("4", "我秀"), column("7", "爆料"), column("5", "小记者"), column("6", "直播"), column("9", "城事")});
    ASSERT_EQ(home->tables.size(), 5u);
    const struct {
        long index;
        long sections;
        bool searchBar;
    } cases[] = {{0, 2, true}, {1, 2, true}, {2, 1, true}, {3, 1, false}, {4, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto& table = *home->tables[c.index];
        EXPECT_EQ(home->numberOfSectionsInTableView(table), c.sections);
        EXPECT_EQ(table.tableHeaderView() != nullptr, c.searchBar);
    }
    // Column 4 has its posts in section 1 because the strip takes section 0; column 9 has no strip
    // and starts with them. Both show the two rows of the standing reply.
    EXPECT_EQ(home->numberOfRowsInSection(*home->tables[0], 1), 2);
    EXPECT_EQ(home->numberOfRowsInSection(*home->tables[4], 0), 2);

    auto lists = sent("get.interact.list");
    // Five columns make three of these calls, since 7 and 6 load through others. They go out in
    // the order of the columns, which the array below relies on.
    ASSERT_EQ(lists.size(), 3u);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const char* sourcetype = std::array{"4", "5", "9"}[i];
        EXPECT_EQ(lists[i], (Json{{"pageIndex", "1"},
                                  {"sourcetype", sourcetype},
                                  {"pageSize", "10"},
                                  {"picwidth", "0"},
                                  {"picheight", "0"},
                                  {"userid", "77"}}));
    }
    // The live and report lists send 5 and 3 as sourcetype, not their column ids 6 and 7.
    // Comparing whole vectors also proves that each call went out once.
    EXPECT_EQ(sent("get.live.online"),
              (std::vector<Json>{{{"pageIndex", "1"}, {"sourcetype", "5"}, {"pageSize", "10"}}}));
    EXPECT_EQ(sent("get.source.list"),
              (std::vector<Json>{{{"pageIndex", "1"}, {"sourcetype", "3"}, {"pageSize", "10"}}}));
    EXPECT_EQ(sent("get.interact.note"), (std::vector<Json>{{{"notetype", "3"}}}));

    // The write button goes on the live column and comes back on the next.
    home->HHColumnSelectIndex(3);
    EXPECT_TRUE(home->writeButton->hidden());
    home->HHColumnSelectIndex(4);
    EXPECT_FALSE(home->writeButton->hidden());
}

TEST_F(InteractionHomeTest, TheStripShowsAtMostThreeTopicsAndTheListButton)
{
    // Guards the strip: three topics and "热门话题" in two lines (88), none in one line (44).
    for (const auto& [count, height, buttons] :
         std::vector<std::tuple<int, double, std::size_t>>{{5, 88, 4}, {0, 44, 1}}) {
        SCOPED_TRACE(count);
        // This replaces the five topics set in SetUp and has to come before open, which fetches
        // them.
        transport().on("", "get.interact.topiclist", Reply::json(topics(count)));
        auto home = open({column("4", "我秀"), column("9", "城事")});
        auto& table = *home->tables[0];
        EXPECT_EQ(home->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), height);
        auto strip = std::dynamic_pointer_cast<WXTopicCell>(
            home->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->btns.size(), buttons);
        // The list button comes last in both cases: after three topics it is the fourth of four,
        // and with none it is the only one.
        EXPECT_EQ(strip->btns.back()->titleForState(UIControlStateNormal), "热门话题");
        navigation->popViewControllerAnimated(false);
        pump();
    }
}

TEST_F(InteractionHomeTest, TheLittleReporterWriteButtonChecksTheMember)
{
    // Guards the checks of column 5: a guest is asked to log in, a member who is no little
    // reporter gets the column's tip, a little reporter the composer with page type 3.
    const struct {
        std::optional<const char*> smallReporter;
        const char* alert;
        bool composer;
    } cases[] = {{std::nullopt, "此功能需要登录", false}, {"0", "仅限晚报小记者发布", false}, {"1", nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert ? c.alert : "composer");
        // Alerts and noted screens outlive a case, so both are cleared, or the next case would
        // find those of the last.
        resetAlerts();
        opened.clear();
        if (c.smallReporter)
            signIn(*c.smallReporter);
        else
            NSUserDefaults::standardUserDefaults().setObject(false, "isLogin");
        // Column 5 comes first because the click acts on the column in front, and this test
        // selects no other.
        auto home = open({column("5", "小记者"), column("4", "我秀")});
        home->writeButtonClick();
        // The composer case expects no alert but findAlert still needs a text, so it looks for
        // "\x01", which is neither of the alert texts above.
        EXPECT_EQ(findAlert(c.alert ? c.alert : "\x01") != nullptr, c.alert != nullptr);
        ASSERT_EQ(opened.size(), c.composer ? 1u : 0u);
        if (c.composer) {
            // The column id travels as text and the page type as a number, and Json treats "3" and
            // 3 as different.
            EXPECT_EQ(opened[0],
                      (Json{{"screen", "ReportNewsVC"},
                            {"arguments", {{"sourceType", "5"}, {"titleString", "小记者"}, {"currentPageType", 3}}}}));
        }
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

TEST_F(InteractionHomeTest, AFailedColumnCallOffersTheReload)
{
    // Guards the column failure: "数据请求失败" and the reload view, whose button asks again.
    resetToasts();
    // open isn't used here because it scripts a good column reply. The test pushes the home itself
    // and asks for its view, which loads it and sends the call.
    transport().once("", "get.interact.columnlist", Reply::failure(HttpError::Code::NotConnectedToInternet));
    auto home = std::dynamic_pointer_cast<InteractionVC>(ScreenRegistry::make("InteractionVC", {{"str", "1"}}));
    navigation->pushViewController(home, false);
    home->view();
    pump();
    ASSERT_TRUE(home->reloader);
    EXPECT_EQ(home->reloader->bt()->titleForState(UIControlStateNormal), "重新加载");
    EXPECT_FALSE(toastLog().empty());
    EXPECT_EQ(toastLog().back().text, "数据请求失败");
    // The good reply is scripted before the button is pressed, since the press sends the column
    // call again.
    transport().once("", "get.interact.columnlist",
                     Reply::json({{"verification", 1}, {"data", {column("4", "我秀")}}}));
    home->reloader->reloadButtonClicked();
    pump();
    EXPECT_EQ(home->tables.size(), 1u);
}

TEST_F(InteractionHomeTest, AFailedLoadMoreAsksTheSamePageAgainAndKeepsTheRows)
{
    // Guards paging: a page is the list's only once taken, and a failure keeps the rows shown and
    // ends both indicators.
    auto home = open({column("9", "城事"), column("4", "我秀")});
    auto& table = *home->tables[0];
    // Drops the calls made while opening, so that sent returns just the two load-more calls.
    transport().clearRecord();
    // This failure is an answer with verification 0, not a lost connection.
    transport().once("", "get.interact.list", Reply::json({{"verification", 0}, {"data", Json::array()}}));
    home->pullTableViewDidTriggerLoadMore(table);
    advance(1.5);
    EXPECT_EQ(home->numberOfRowsInSection(table, 0), 2);
    EXPECT_FALSE(table.pullTableIsLoadingMore());
    transport().once("", "get.interact.list", Reply::json(posts(1, 600)));
    home->pullTableViewDidTriggerLoadMore(table);
    advance(1.5);
    const auto pages = sent("get.interact.list");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]["pageIndex"], "2");
    // Asked as 2 again: had the failure moved the page on, this would be 3 and a page of posts
    // would be missing.
    EXPECT_EQ(pages[1]["pageIndex"], "2");
    EXPECT_EQ(home->numberOfRowsInSection(table, 0), 3);
}

TEST_F(InteractionHomeTest, TheDetailSwitchesListsWithoutFetchingAndReportsALike)
{
    // Guards the detail: both lists load at open, the middle bar switches without a call, and a
    // like made there reaches the opener as 1 when the member leaves.
    signIn("0");
    transport().on(
        "", "get.interact.commentlist",
        Reply::json(
            {{"verification", 1},
             {"data",
              {{{"commentid", "7003"}, {"username", "晚报读者"}, {"comment", "六分钟一班"}, {"bereply", "张明"}}}}}));
    transport().on("", "get.source.praiselist",
                   Reply::json({{"verification", 1}, {"data", {{{"supportlist", Json::array()}}}}}));
    transport().on("", "set.source.sharepraise",
                   Reply::json({{"verification", 1}, {"data", {{{"state", 1}, {"msg", "点赞成功"}}}}}));
    // The post is shared with the detail, so the like made below can be read from it: praisecount
    // starts at 3 and ends at 4.
    auto post = WXDataModel::withDictionary(posts(1)["data"][0]);
    auto detail = UIViewController::make<WXDetailVC>();
    detail->setDataModelWX(post);
    std::vector<long> left;
    detail->refreshCellBlock = [&left](long liked) { left.push_back(liked); };
    navigation->pushViewController(detail, false);
    detail->view();
    pump();
    auto& table = *detail->tableView;
    detail->viewForHeaderInSection(table, 0);
    EXPECT_EQ(detail->numberOfRowsInSection(table, 0), 1);
    EXPECT_EQ(detail->comments.size(), 1u);
    // With the record emptied, any call made by the switch would show up in the next check.
    transport().clearRecord();
    detail->middleBar->subButtonClick(detail->middleBar->zanButton);
    EXPECT_TRUE(transport().requests().empty());
    // An empty list of likes still gives a row, which holds the hint instead of a person.
    auto empty = std::dynamic_pointer_cast<WXDetailNullCell>(
        detail->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->nullLabel->text(), "暂无人点赞，快来点赞吧");

    detail->statusToolBar->buttonClick(detail->statusToolBar->zanButton);
    pump();
    EXPECT_EQ(post->praisecount, 4);
    EXPECT_EQ(detail->isPraised, 1);
    detail->popController();
    // The block runs when the screen is left and gets 1 for liked; a single entry means it ran
    // once.
    EXPECT_EQ(left, std::vector<long>{1});
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
