/*
 * Checks the pull-to-refresh and load-more helper attached to a table view. The fixture builds a
 * table, a data source, a recording delegate and a refresher; dragTo sets the offset and passes
 * the scroll events on by hand. A drag changes the texts, a release past a threshold calls the
 * delegate, and the refresher then stays busy until the test reports an outcome through
 * reLoadDataSuccse or continueLoadDataSuccse. Their first argument is success, the second the
 * last-page flag.
 */
#include <gtest/gtest.h>

#include "platform/ui/table_view_cell.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/lists/table_refresher.hpp"

namespace {
namespace NW_UNITY_ID {

struct Rows : UITableViewDataSource {
    // Tests change this and then have the table reload; at 100 points a row, 10 rows give a
    // content height of 1000.
    long count = 10;
    long numberOfRowsInSection(UITableView&, long) override { return count; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return UITableViewCell::withStyle(UITableViewCellStyleDefault, "row");
    }
};

struct Screen : TQTableViewReFreshDelegate {
    std::vector<std::string> calls;
    void mustReLaodData(const std::shared_ptr<TQTableViewReFresh>&) override { calls.push_back("reload"); }
    void mustContinueLoadData(const std::shared_ptr<TQTableViewReFresh>&) override { calls.push_back("more"); }
};

class TableRefresherTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        makeTable();
    }

    // A table of 320 x 500 with 1000 points of rows, and its refresher.
    void makeTable()
    {
        // A repeated call replaces all four objects, which also clears the recorded calls and any
        // request still running.
        rows = std::make_shared<Rows>();
        screen = std::make_shared<Screen>();
        table = UIView::make<UITableView>(CGRectMake(0, 0, 320, 500));
        table->rowHeight = 100;
        table->setDataSource(rows);
        table->reloadData();  // content height 1000
        window->addSubview(table);
        refresher = TQTableViewReFresh::initWith(table);
        refresher->delegate = screen;
    }

    // The member drags the table to `y` and lets go; the screen forwards both events.
    void dragTo(CGFloat y, bool release = true)
    {
        // The offset has to be in place before the event is sent, since the event carries nothing
        // but the table. With `release` false the finger stays down, so a test can read the texts
        // before anything is requested.
        table->setContentOffset({0, y});
        refresher->scrollViewDidScroll(table);
        if (release) refresher->scrollViewDidEndDragging(table, false);
    }

    std::string head() const { return refresher->tableViewHeadTitleLabel->text(); }
    std::string foot() const { return refresher->tableViewFootLabel->text(); }

    std::shared_ptr<Rows> rows;
    std::shared_ptr<Screen> screen;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<TQTableViewReFresh> refresher;
};

TEST_F(TableRefresherTest, LinesGoIntoTheTable)
{
    const auto lines = {refresher->tableViewHeadTitleLabel, refresher->tableViewHeadTimeLabel,
                        refresher->tableViewFootLabel};
    for (const auto& line : lines) {
        EXPECT_EQ(line->superview(), table);
        EXPECT_EQ(line->font.pointSize(), 13);
        EXPECT_EQ(line->textAlignment, NSTextAlignmentCenter);
        EXPECT_EQ(line->backgroundColor(), UIColor::clearColor());
    }
    // The refresher is a view itself but stays out of the view tree; its lines are placed in the
    // table directly.
    EXPECT_EQ(refresher->superview(), nullptr);
    EXPECT_EQ(refresher->tableViewHeadTitleLabel->frame(), CGRectMake(0, -40, 320, 15));
    EXPECT_EQ(refresher->tableViewHeadTimeLabel->frame(), CGRectMake(0, -20, 320, 15));
    EXPECT_EQ(refresher->tableViewFootLabel->frame(), CGRectZero);
    EXPECT_EQ(head(), "下拉可以刷新");
    EXPECT_EQ(refresher->tableViewHeadTimeLabel->text(), "");
    EXPECT_EQ(foot(), "");
    EXPECT_EQ(TQTableViewReFresh::initWith(table, 1)->showType, 1);
}

TEST_F(TableRefresherTest, FortyPointThresholds)
{
    // Both thresholds are strict. At 540 the lower edge is 540 + 500 = 1040, exactly 40 past the
    // content of 1000, and nothing is requested; at 541 it is 1041 and the release asks for more.
    // At the top, -40 does nothing and -41 reloads.
    struct Case {
        CGFloat y;
        std::string head, foot, call;
    };
    const std::vector<Case> cases{
        {-40, "下拉可以刷新", "上拉可以加载", ""},
        {-41, "松开即将刷新", "上拉可以加载", "reload"},
        {540, "下拉可以刷新", "上拉可以加载", ""},
        {541, "下拉可以刷新", "松开即将加载", "more"},
    };
    for (const Case& c : cases) {
        // Each case needs a new refresher, as a request left running by the case before would
        // block the next pull.
        makeTable();
        dragTo(c.y, false);
        EXPECT_EQ(head(), c.head) << c.y;
        EXPECT_EQ(foot(), c.foot) << c.y;
        refresher->scrollViewDidEndDragging(table, false);
        EXPECT_EQ(screen->calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.y;
        EXPECT_EQ(refresher->refreshing, !c.call.empty());
        if (c.call == "reload") {
            // The inset keeps 40 points open at the pulled edge while the request runs.
            EXPECT_EQ(table->contentInset().top, 40);
            EXPECT_EQ(head(), "正在刷新中……");
            EXPECT_EQ(foot(), "正在刷新中……");
        } else if (c.call == "more") {
            EXPECT_EQ(table->contentInset().bottom, 40);
            EXPECT_EQ(head(), "正在加载中……");
            EXPECT_EQ(foot(), "正在加载中……");
        } else {
            EXPECT_EQ(table->contentInset(), (UIEdgeInsets{}));
        }
    }
}

TEST_F(TableRefresherTest, ShortContentLoadsMoreOnlyBelowItsTop)
{
    rows->count = 3;  // 300 points in a table of 500
    table->reloadData();
    // At rest, 0 + 500 is already past 300 + 40, so the edge sum alone would load more without a
    // pull. Offset 0 must stay quiet, while a single point of drag is enough.
    dragTo(0);
    EXPECT_TRUE(screen->calls.empty());
    dragTo(1);
    EXPECT_EQ(screen->calls, std::vector<std::string>{"more"});
}

TEST_F(TableRefresherTest, ReloadShowsItsTimeAndIgnoresPullsWhileRunning)
{
    loop().useVirtualClock(1462323787);  // 2016-05-04 09:03:07 in Shanghai, the device's zone
    refresher->beginReLoadData();
    EXPECT_EQ(screen->calls, std::vector<std::string>{"reload"});
    EXPECT_EQ(table->contentInset().top, 40);
    EXPECT_EQ(head(), "正在刷新中……");

    dragTo(-80);
    dragTo(600);
    EXPECT_EQ(screen->calls.size(), 1u) << "pulls while loading start nothing";
    EXPECT_EQ(head(), "正在刷新中……");

    rows->count = 12;
    refresher->reLoadDataSuccse(true, false);
    EXPECT_FALSE(refresher->refreshing);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(refresher->tableViewHeadTimeLabel->text(), "上次刷新：2016-05-04 09:03:07");
    EXPECT_EQ(head(), "下拉可以刷新");
    EXPECT_EQ(foot(), "上拉可以加载");
    EXPECT_EQ(refresher->tableViewFootLabel->frame(), CGRectMake(0, 1210, 320, 15)) << "the rows were reloaded";

    // A failed reload keeps the texts and the time, and the member can pull again.
    dragTo(-41);
    // Time moves on before the failure is reported, so a time written again here would differ from
    // the old text.
    advance(60);
    refresher->reLoadDataSuccse(false, false);
    EXPECT_FALSE(refresher->refreshing);
    EXPECT_EQ(head(), "正在刷新中……");
    EXPECT_EQ(refresher->tableViewHeadTimeLabel->text(), "上次刷新：2016-05-04 09:03:07");
    dragTo(-41);
    EXPECT_EQ(screen->calls.size(), 3u);
}

TEST_F(TableRefresherTest, FootLabelFollowsRowsLaidOutAfterTheReport)
{
    refresher->beginReLoadData();
    refresher->reLoadDataSuccse(true, false);
    EXPECT_EQ(refresher->tableViewFootLabel->frame().origin.y, 1010);
    // Rows may reach their final height after the report. The foot line belongs 10 points below
    // the content, so it has to move from 1000 + 10 to 1400 + 10 shortly afterwards.
    table->setContentSize({320, 1400});
    advance(0.05);
    EXPECT_EQ(refresher->tableViewFootLabel->frame().origin.y, 1410);
}

TEST_F(TableRefresherTest, LastPageOnlyWhenAPageSaysSo)
{
    dragTo(541);
    // The next page failed: reported as the two screens report it, with the last-page flag set.
    refresher->continueLoadDataSuccse(false, true);
    EXPECT_FALSE(refresher->refreshing);
    EXPECT_FALSE(refresher->lastPage);
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(foot(), "上拉可以加载");
    dragTo(541);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"more", "more"})) << "the member can try again";

    refresher->continueLoadDataSuccse(true, true);
    EXPECT_TRUE(refresher->lastPage);
    EXPECT_EQ(foot(), "已经是最后一条了");
    // Once the last page is known, a drag past the lower threshold neither changes the text nor
    // starts a request on release.
    dragTo(541, false);
    EXPECT_EQ(foot(), "已经是最后一条了");
    refresher->scrollViewDidEndDragging(table, false);
    EXPECT_EQ(screen->calls.size(), 2u);
    EXPECT_EQ(table->contentInset().bottom, 0);

    // A reload that brings a full page clears it again.
    dragTo(-41);
    refresher->reLoadDataSuccse(true, false);
    EXPECT_EQ(foot(), "上拉可以加载");
    dragTo(541);
    EXPECT_EQ(screen->calls.back(), "more");
}

TEST_F(TableRefresherTest, PullDownLoadsMoreInModeOne)
{
    refresher->showType = 1;
    // Mode 1 gives the pull at the top the load-more texts, yet the delegate still gets
    // mustReLaodData, recorded as "reload".
    dragTo(-20, false);
    EXPECT_EQ(head(), "下拉加载更多");
    dragTo(-41);
    EXPECT_EQ(head(), "正在加载中……");
    EXPECT_EQ(screen->calls, std::vector<std::string>{"reload"});
    refresher->reLoadDataSuccse(true, true);
    EXPECT_EQ(head(), "已经是最后一条了");
    EXPECT_EQ(refresher->tableViewHeadTimeLabel->text(), "");
    // In this mode the last-page flag blocks the pull at the top, so the count of calls stays at
    // 1.
    dragTo(-41);
    EXPECT_EQ(head(), "已经是最后一条了");
    EXPECT_EQ(screen->calls.size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
