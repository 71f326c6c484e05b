// The draw list as the member meets it: what it asks, where a draw leads, the rows' look and the
// pages.
#include "activities/draws/cells/shake_cell.hpp"
#include "activities/draws/draw_look.hpp"
#include "activities/draws/shake_table_view_controller.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/reachability.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "tests/activities/draws/draws_test.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// Builds one draw as the server's reply spells it, for use both in a list reply and directly as
// the input of drawTarget. The id also goes into the name, and all rows share one picture URL,
// which the placeholder test searches for among the requests.
Json drawRow(std::int64_t id, std::int64_t state, std::int64_t total, std::int64_t used)
{
    return {{"drawid", id},     {"drawname", "读者节抽奖" + std::to_string(id)},
            {"state", state},   {"totalCount", total},
            {"useCount", used}, {"DrawImgUrl", "http://news.test/draw.jpg"}};
}

// Keeps the opened screen in list, which notices() and the tests read, so openList() has to run
// first; before that the pointer is null.
class DrawListTest : public DrawsTest {
protected:
    std::shared_ptr<ShakeTableViewController> openList()
    {
        // Opening also brings in the first page: tests read its request and rows straight
        // afterwards without pumping, so its reply must be registered beforehand.
        list = open(UIViewController::make<ShakeTableViewController>());
        return list;
    }
    // The "已无更多数据" notices and the "网络不给力呀" toasts on the list, in that order.
    std::pair<int, bool> notices()
    {
        // Counts the alerts among the view's direct subviews, so several notices would add up. The
        // toast is found by its tag and reported only as present or not.
        int noMore = 0;
        for (const auto& sub : list->view()->subviews())
            noMore += std::dynamic_pointer_cast<GoldViewAlert>(sub) ? 1 : 0;
        return {noMore, list->view()->viewWithTag(TQTool::kToastTag) != nullptr};
    }
    std::shared_ptr<ShakeTableViewController> list;
};

// States 0 and 2 lead to the prize show with no regard to the member, while 1 and 3 go through
// login, then phone binding, then the shake screen. The over flag follows the counts: 10 of 10
// used gives true, 4 of 10 gives false.
TEST_F(DrawListTest, WhereADrawLeads)
{
    // Guards the gates: only a member with a bound phone reaches the shake screen of a running draw.
    const struct {
        std::int64_t state, total, used;
        int member;  // 0 guest, 1 without phone, 2 with phone
        std::string screen;
        bool over;
    } cases[] = {
        {0, 10, 4, 0, "QJPrizeShowViewController", false}, {2, 10, 4, 0, "QJPrizeShowViewController", false},
        {0, 10, 4, 2, "QJPrizeShowViewController", false}, {1, 10, 4, 0, "LoginViewController", false},
        {1, 10, 4, 1, "BindPhoneViewController", false},   {1, 10, 4, 2, "QJShakeViewController", false},
        {1, 10, 10, 2, "QJShakeViewController", true},     {3, 6, 0, 0, "LoginViewController", false},
        {3, 6, 0, 1, "BindPhoneViewController", false},    {3, 6, 0, 2, "QJShakeViewController", false},
    };
    for (const auto& c : cases) {
        // drawTarget is given only the draw, so the member it judges by has to be put in the
        // session before the call.
        if (c.member == 0)
            signOut();
        else
            signIn(c.member == 1 ? kNoPhoneMember : kPhoneMember);
        const auto target = nw::draws::drawTarget(drawRow(12, c.state, c.total, c.used));
        const std::string label = std::to_string(c.state) + "/" + std::to_string(c.member);
        EXPECT_EQ(target.className, c.screen) << label;
        // The fallback is the expected id itself: a target that carries no id passes, one with a
        // different id fails.
        EXPECT_EQ(target.arguments.value("id", Json(12)), 12) << label;
        if (c.screen == "QJShakeViewController") {
            EXPECT_EQ(target.arguments["over"], c.over) << label;
        }
        if (c.screen == "BindPhoneViewController") {
            // The binding screen is handed the whole member record, not just an id.
            EXPECT_EQ(target.arguments["dicBind"], kNoPhoneMember) << label;
        }
    }
}

// Progress is used over total: 4 of 10 gives 0.4 and 2 of 8 gives 0.25. The last row has a total
// of 0 and must show 0, not the NaN that 0/0 would give. State 3 wears the finished badge although
// its draw can still lead to the shake screen.
TEST_F(DrawListTest, RowsShowCountProgressAndStateBadges)
{
    transport().on("", "get.draw.list",
                   Reply::json(drawEnvelope({drawRow(12, 1, 10, 4), drawRow(21, 0, 30, 0), drawRow(8, 2, 20, 20),
                                             drawRow(9, 3, 8, 2), drawRow(5, 1, 0, 0)})));
    openList();
    auto sent = sentParameters(transport(), "get.draw.list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"pageindex", 1}, {"pagesize", 20}, {"picwidth", 0}, {"picheight", 0}}));
    auto table = list->myTableView;
    ASSERT_EQ(list->numberOfRowsInSection(*table, 0), 5);
    const struct {
        long row;
        const char* count;
        float progress;
        const char* badge;
    } rows[] = {{0, "共10份", 0.4f, "sign_doing"},
                {1, "共30份", 0.0f, "sign_to start"},
                {2, "共20份", 1.0f, "sign_finished"},
                {3, "共8份", 0.25f, "sign_finished"},
                {4, "共0份", 0.0f, "sign_doing"}};
    // Asks the data source for each cell directly, so the check doesn't depend on which rows are
    // on screen.
    for (const auto& r : rows) {
        auto cell = std::dynamic_pointer_cast<ShakeCell>(
            list->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(r.row, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->labNum->text(), r.count) << r.row;
        EXPECT_FLOAT_EQ(cell->progressView->progress(), r.progress) << r.row;
        EXPECT_EQ(cell->imgState->image(), UIImage::imageNamed(r.badge)) << r.row;
        EXPECT_FALSE(cell->btnRemind->userInteractionEnabled) << r.row;
    }
    EXPECT_EQ(list->heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)), 165);
}

TEST_F(DrawListTest, PicturesOffOnMobileDataShowThePlaceholder)
{
    transport().on("", "get.draw.list", Reply::json(drawEnvelope({drawRow(12, 1, 10, 4)})));
    transport().onURL("http://news.test/draw.jpg", Reply::text("not a picture", "image/jpeg"));
    // With this flag true and the network on cellular, the row is expected to keep its
    // placeholder. Both are set before the list opens, so the cell is built under these
    // conditions.
    defaults().setBool(true, "isHavePicture");
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::cellular());
    openList();
    auto cell = std::dynamic_pointer_cast<ShakeCell>(
        list->cellForRowAtIndexPath(*list->myTableView, NSIndexPath::indexPathForRow(0, 0)));
    // Gives a download started by the cell time to reach the transport; without it the missing URL
    // below would prove little.
    pump();
    EXPECT_EQ(cell->imgView->image(), UIImage::imageNamed("bg_main"));
    const auto urls = transport().requestedURLs();
    EXPECT_EQ(std::find(urls.begin(), urls.end(), "http://news.test/draw.jpg"), urls.end())
        << ::testing::PrintToString(urls) << CheckNetwork::checkCurrentNetWorkStatus();
}

// Each reply is registered for one use just before the step that consumes it. The rows go from 2
// to 3, stay at 3 through the empty page and the failure, and end at 0.
TEST_F(DrawListTest, PagesAppendAndFailuresKeepTheRows)
{
    // Guards the paging: page 1 replaces, a later page appends, an empty one says so and the
    // counter stays, a failure keeps the rows and the counter.
    transport().once("", "get.draw.list", Reply::json(drawEnvelope({drawRow(1, 1, 10, 4), drawRow(2, 2, 5, 5)})));
    openList();
    transport().once("", "get.draw.list", Reply::json(drawEnvelope({drawRow(3, 2, 5, 5)})));
    list->loadMore();
    pump();
    EXPECT_EQ(list->arrTable.size(), 3u);
    transport().once("", "get.draw.list", Reply::json(drawEnvelope({})));
    list->loadMore();
    pump();
    EXPECT_EQ(list->arrTable.size(), 3u);
    // The empty page 3 leaves the counter at 3, and the next request asks for page 4.
    EXPECT_EQ(list->pageIndex, 3);
    EXPECT_EQ(notices(), std::make_pair(1, false));
    transport().once("", "get.draw.list", Reply::failure(nw::HttpError::TimedOut));
    list->loadMore();
    pump();
    EXPECT_EQ(list->arrTable.size(), 3u);
    // Page 4 was asked for but failed, so the counter still reads 3 and that page can be requested
    // again.
    EXPECT_EQ(list->pageIndex, 3);
    EXPECT_EQ(notices().second, true);
    transport().once("", "get.draw.list", Reply::json(drawEnvelope({})));
    // An empty first page clears the list, unlike the empty later page above, because page 1
    // replaces the rows.
    list->refresh();
    pump();
    EXPECT_TRUE(list->arrTable.empty());
    std::vector<std::int64_t> pages;
    // Collects the page numbers in the order sent. The failed request for page 4 counts too, and
    // the refresh starts again from 1.
    for (const auto& sent : sentParameters(transport(), "get.draw.list")) pages.push_back(sent["pageindex"]);
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 2, 3, 4, 1}));
}

// Presses the same button on the same open list twice, first as a guest and then as a member, so
// the session must be read at each press and not when the list opens.
TEST_F(DrawListTest, MyPrizesNeedsAMember)
{
    transport().on("", "get.draw.list", Reply::json(drawEnvelope({})));
    transport().on("", "get.draw.userlist", Reply::json(drawEnvelope({})));
    signOut();
    openList();
    list->btnMyPrizeClicked();
    pump();
    // Stops the test here if no screen was opened, since back() on an empty list is undefined.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "LoginViewController");
    signIn(kPhoneMember);
    list->btnMyPrizeClicked();
    pump();
    // The prize screen is looked for on top of the navigation stack, whereas the login screen
    // above was looked up in the record of opened screens.
    EXPECT_EQ(nw::ScreenRegistry::classNameOf(navigation->viewControllers().back()), "QJPrizeViewController");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
