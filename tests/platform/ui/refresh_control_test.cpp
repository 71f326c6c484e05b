/*
 * Drags scroll views past their ends and checks how refresh headers and footers change state, run
 * their load action and adjust the content inset. A drag beyond the trigger makes the control
 * ready, the release starts the refresh, and an end call from the test plays the part of the
 * finished load. The inset holds the control in view while it refreshes and is taken back
 * afterwards. The automatic footer differs: it loads during the drag itself, as soon as it is
 * fully in view. The table variant passes pulls on to a delegate.
 */
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/pull_table_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::RefreshStateIdle;
using nw::RefreshStateNoMoreData;
using nw::RefreshStatePulling;
using nw::RefreshStateRefreshing;
using nw::test::UiTest;

// A header that records the percents it is given, as the kit's picture headers use them.
struct PercentHeader : nw::RefreshStateHeader {
    std::vector<double> percents;
    int placed = 0;
    void setPullingPercent(double p) override
    {
        RefreshStateHeader::setPullingPercent(p);
        percents.push_back(p);
    }

protected:
    void placeSubviews() override
    {
        RefreshStateHeader::placeSubviews();
        ++placed;
    }
};

class RefreshControlTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 480));
        scroll->setContentSize({320, 1000});
        window->addSubview(scroll);
    }

    // Leaves the finger down, so the caller can drag further or release. A positive distance pulls
    // the content down and reveals the header; a negative one moves towards the footer.
    void pull(CGFloat distance)
    {
        scroll->beginDragging();
        scroll->dragBy({0, distance});
    }

    std::shared_ptr<UIScrollView> scroll;
    // Stands for the object a refresh action belongs to; resetting it makes the target gone while
    // the header lives on.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(RefreshControlTest, HeaderWalksItsStatesWhenPulledPastTheTrigger)
{
    int loads = 0;
    auto header = nw::RefreshComponent::withRefreshingTarget<PercentHeader>(owner, "loadNewData", [&] { ++loads; });
    scroll->setRefreshHeader(header);
    pump();
    // The header is 54 high and sits directly above the content, out of view while the offset is
    // 0.
    EXPECT_EQ(header->frame(), CGRectMake(0, -54, 320, 54));
    EXPECT_GT(header->placed, 0) << "the layout hook runs";

    pull(27);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    // The percent is the pulled distance over the header's height: 27 / 54 = 0.5.
    EXPECT_DOUBLE_EQ(header->pullingPercent(), 0.5);
    scroll->dragBy({0, 28});  // 55 > 54
    EXPECT_EQ(header->state(), RefreshStatePulling);
    EXPECT_EQ(header->stateLabel()->text(), header->titleForState(RefreshStatePulling));
    // The pull is now 55 - 10 = 45, under the trigger; the next drag brings it to 75, and the
    // release from there starts the refresh.
    scroll->dragBy({0, -10});
    EXPECT_EQ(header->state(), RefreshStateIdle) << "pulled back under the trigger";
    scroll->dragBy({0, 30});
    scroll->endDragging();
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_EQ(loads, 1);
    // The inset is already in place at the release, and the later bounce uses it to come to rest
    // at -54 instead of 0.
    EXPECT_EQ(scroll->contentInset().top, 54);
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, -54) << "the bounce rests with the header in view";
    EXPECT_FALSE(loop().isTracking());

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(scroll->contentInset().top, 0);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // The log holds changes only, so the idle state at the start is not in it.
    std::vector<int> walk{RefreshStatePulling, RefreshStateIdle, RefreshStatePulling, RefreshStateRefreshing, RefreshStateIdle};
    EXPECT_EQ(header->stateLog, walk);
    EXPECT_EQ(header->endRefreshingCount, 1);
    EXPECT_NE(header->lastUpdatedTimeLabel()->text(), "最后更新：无记录");
}

TEST_F(RefreshControlTest, AnEndBeforeTheBounceHasRestedLeavesTheHeaderOutOfView)
{
    // Guards a quick reply (a failure without network, a cached answer): the list ends refreshing
    // while the release's bounce still runs, and the bounce must not stop with the header shown.
    for (double replyAfter : {0.0, 0.05}) {
        SCOPED_TRACE(replyAfter);
        auto header = nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>([] {});
        scroll->setRefreshHeader(header);
        // Both rounds share one scroll view, so the second starts again from the top with a new
        // header.
        scroll->setContentOffset({0, 0});
        pull(120);
        scroll->endDragging();
        ASSERT_EQ(header->state(), RefreshStateRefreshing);
        advance(replyAfter);
        header->endRefreshing();
        advance(1);
        EXPECT_EQ(scroll->contentInset().top, 0);
        EXPECT_EQ(scroll->contentOffset().y, 0);
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(RefreshControlTest, ShortPullOrGoneTargetStartsNothing)
{
    int loads = 0;
    auto header = nw::RefreshComponent::withRefreshingTarget<nw::RefreshStateHeader>(owner, "reload", [&] { ++loads; });
    scroll->setRefreshHeader(header);
    // Exactly 54 is not enough: the trigger has to be passed, as 55 did in the test above.
    pull(54);
    scroll->endDragging();
    advance(1);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(loads, 0);

    owner.reset();
    // The state still changes to refreshing; only the action is left out.
    header->beginRefreshing();
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_EQ(loads, 0) << "a target that is gone gets no action";
}

TEST_F(RefreshControlTest, BeginFromCodeRunsTheActionAndShowsTheHeader)
{
    int loads = 0;
    auto header = nw::RefreshComponent::withRefreshingBlock<nw::RefreshStateHeader>([&] { ++loads; });
    scroll->setRefreshHeader(header);
    header->beginRefreshing();
    // The second call finds a refresh already running and does nothing, so the action has run
    // once. The offset is at -54 without any advance of the clock.
    header->beginRefreshing();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(scroll->contentOffset().y, -54);
    EXPECT_TRUE(header->isRefreshing());
}

TEST_F(RefreshControlTest, BackFooterLoadsMoreAndKnowsNoMoreData)
{
    int more = 0;
    auto footer = nw::RefreshComponent::withRefreshingBlock<nw::RefreshBackStateFooter>([&] { ++more; });
    scroll->setRefreshFooter(footer);
    EXPECT_EQ(footer->frame().origin.y, 1000);

    scroll->setContentOffset({0, 520});  // the end of the content
    // The content ends at offset 1000 - 480 = 520, and 45 points beyond it pass the footer's
    // height of 44.
    pull(-45);
    EXPECT_EQ(footer->state(), RefreshStatePulling);
    scroll->endDragging();
    EXPECT_EQ(more, 1);
    EXPECT_EQ(scroll->contentInset().bottom, 44);
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 520 + 44);

    scroll->setContentSize({320, 1500});
    EXPECT_EQ(footer->frame().origin.y, 1500) << "the footer follows the content";
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), RefreshStateNoMoreData);
    EXPECT_EQ(footer->stateLabel()->text(), "没有更多数据了");
    // Running out of data ends the refresh too, so the footer's inset is taken back.
    EXPECT_EQ(scroll->contentInset().bottom, 0);

    // With the longer content the end lies at 1500 - 480 = 1020.
    scroll->setContentOffset({0, 1020});
    pull(-100);
    scroll->endDragging();
    EXPECT_EQ(more, 1) << "no more data: pulling loads nothing";
    advance(1);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), RefreshStateIdle);

    footer->setHidden(true);
    pull(-100);
    scroll->endDragging();
    EXPECT_EQ(more, 1) << "a hidden footer follows nothing";
}

struct PullRecorder : PullTableViewDelegate {
    std::vector<std::string> calls;
    void pullTableViewDidTriggerRefresh(PullTableView& t) override
    {
        // The text depends on the table's flag during the call, which shows that the table is
        // already refreshing when its delegate hears of it.
        calls.push_back(t.pullTableIsRefreshing() ? "refresh (refreshing)" : "refresh");
    }
    void pullTableViewDidTriggerLoadMore(PullTableView& t) override
    {
        calls.push_back(t.pullTableIsLoadingMore() ? "more (loading)" : "more");
    }
};

TEST_F(RefreshControlTest, PullTableReportsToItsPullDelegateOnlyForTheMembersPulls)
{
    auto table = UITableView::withStyle<PullTableView>(CGRectMake(0, 0, 320, 480), UITableViewStylePlain);
    auto recorder = std::make_shared<PullRecorder>();
    table->setPullDelegate(recorder);
    window->addSubview(table);
    table->setPullLastRefreshDate(NSDate(nw::test::kTestEpoch));
    // The setter puts the table into the refreshing state without telling the delegate; only the
    // two drags further down may add calls.
    table->setPullTableIsRefreshing(true);
    EXPECT_TRUE(table->pullTableIsRefreshing());
    EXPECT_TRUE(recorder->calls.empty()) << "from code: no delegate call";
    table->setPullTableIsRefreshing(false);
    EXPECT_EQ(table->contentInset().top, 0);

    table->beginDragging();
    table->dragBy({0, 80});
    table->endDragging();
    // The clock does not run in this test, so the offset is put back by hand and the refresh ended
    // before the pull at the other end.
    table->setContentOffset({0, 0});
    table->setPullTableIsRefreshing(false);
    table->beginDragging();
    table->dragBy({0, -60});  // an empty table: the footer rests under the visible area
    table->endDragging();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"refresh (refreshing)", "more (loading)"}));
}

TEST_F(RefreshControlTest, AutoFooterLoadsWhenItComesIntoViewDuringAScroll)
{
    int more = 0;
    auto footer = nw::RefreshComponent::withRefreshingBlock<nw::RefreshAutoFooter>([&] { ++more; });
    scroll->setRefreshFooter(footer);
    // This footer takes its inset as soon as it is attached, while the back footer gets one only
    // during a refresh.
    EXPECT_EQ(scroll->contentInset().bottom, 44);
    EXPECT_EQ(footer->frame().origin.y, 1000);

    // The footer is fully in view at offset 1000 + 44 - 480 = 564, but a move from code does not
    // count as a scroll by the user.
    scroll->setContentOffset({0, 564});
    EXPECT_EQ(more, 0) << "moved by code: nothing";
    scroll->setContentOffset({0, 0});
    scroll->beginDragging();
    // This stops one point short of 564. The next point reaches it, and the load starts with the
    // finger still down.
    scroll->dragBy({0, -563});
    EXPECT_EQ(more, 0);
    scroll->dragBy({0, -1});
    EXPECT_EQ(more, 1);
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    // Scrolling on while the footer is refreshing does not start a second load.
    scroll->dragBy({0, -10});
    scroll->endDragging();
    EXPECT_EQ(more, 1);
    footer->endRefreshing();

    scroll->setRefreshFooter(nullptr);
    EXPECT_EQ(scroll->contentInset().bottom, 0) << "the inset goes with the footer";
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
