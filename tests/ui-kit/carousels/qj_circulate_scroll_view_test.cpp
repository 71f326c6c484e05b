/*
 * Checks a scroll view that sweeps through its pages on a timer and turns round at either end
 * instead of wrapping. The fixture fills the view with 320-point pages, and sweep() reads the page
 * in view after each fire. Starting takes the current page from the scroll offset; a touch or
 * leaving the window stops the timer, and lifting the finger or returning starts it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/carousels/qj_circulate_scroll_view.hpp"

namespace {
namespace NW_UNITY_ID {

class QJCirculateScrollViewTest : public nw::test::UiTest {
protected:
    std::shared_ptr<QJCirculateScrollView> sweeper(int pages)
    {
        auto view = UIView::make<QJCirculateScrollView>({{0, 100}, {320, 100}});
        view->pagingEnabled = true;
        view->bounces = false;
        for (int k = 0; k < pages; ++k) view->addSubview(UIView::make({{k * 320.0, 0}, {320, 100}}));
        window->addSubview(view);
        return view;
    }
    // The page in view after each of `moves` timer fires.
    std::vector<int> sweep(const QJCirculateScrollView& view, int moves)
    {
        std::vector<int> seen;
        advance(0.5);  // off the fire times, past each 0.3 s move
        for (int k = 0; k < moves; ++k) {
            advance(3.0);
            // The offset rests on a multiple of 320 at this moment, so the division gives the
            // page: 640 / 320 = 2.
            seen.push_back(static_cast<int>(view.contentOffset().x / 320));
        }
        return seen;
    }
};

TEST_F(QJCirculateScrollViewTest, SweepsBackAndForth)
{
    struct Case {
        int pages;
        double startOffset;
        std::vector<int> seen;
    };
    // The last row starts at offset 640, page 2 of 0 to 3: one step on reaches the end at 3, then
    // the sweep runs down to 0 and turns again.
    const Case cases[] = {
        {3, 0, {1, 2, 1, 0, 1, 2}},
        {2, 0, {1, 0, 1, 0}},
        {4, 640, {3, 2, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        auto view = sweeper(c.pages);
        view->setContentSize({c.pages * 320.0, 100});
        view->setContentOffset({c.startOffset, 0});
        view->start();
        EXPECT_EQ(view->contentSize(), (CGSize{c.pages * 320.0, 100}));
        EXPECT_EQ(sweep(*view, static_cast<int>(c.seen.size())), c.seen) << c.pages;
        view->removeFromSuperview();
    }
}

TEST_F(QJCirculateScrollViewTest, StartingRules)
{
    auto single = sweeper(1);
    single->start();
    EXPECT_FALSE(single->timer());

    auto view = sweeper(3);
    // An interval of 0 starts no timer, yet the content size is still worked out: 3 x 320 = 960.
    view->startWithInterval(0, 1);
    EXPECT_EQ(view->contentSize(), (CGSize{960, 100}));
    EXPECT_FALSE(view->timer());

    view->setContentOffset({640, 0});
    // The index goes to 0 while the strip stays at 640, so the next start has to read page 2 back
    // from the offset.
    view->stopZero();
    EXPECT_EQ(view->currentIndex, 0);
    view->startWithInterval(3);
    EXPECT_EQ(view->currentIndex, 2);
    EXPECT_EQ(sweep(*view, 2), (std::vector<int>{1, 0}));
}

TEST_F(QJCirculateScrollViewTest, TouchStopsTheSweepAndItsEndRestartsIt)
{
    auto view = sweeper(3);
    view->start();
    advance(2);
    {
        // The finger is down from construction until lift(); the point lies inside the view, which
        // spans 100 to 200 vertically.
        nw::Finger finger({160, 150});
        EXPECT_FALSE(view->timer());
        advance(5);
        EXPECT_EQ(view->contentOffset().x, 0);
        finger.lift();
    }
    ASSERT_TRUE(view->timer());
    advance(2.9);
    EXPECT_EQ(view->contentOffset().x, 0);
    advance(0.5);
    EXPECT_EQ(view->contentOffset().x, 320);
}

TEST_F(QJCirculateScrollViewTest, TimerStopsOutsideTheWindowAndDoesNotKeepTheViewAlive)
{
    auto view = sweeper(3);
    view->start();
    std::weak_ptr<NSTimer> timer = view->timer();
    view->removeFromSuperview();
    EXPECT_FALSE(view->timer());
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    advance(10);
    EXPECT_EQ(view->contentOffset().x, 0);

    window->addSubview(view);
    advance(3.4);
    EXPECT_EQ(view->contentOffset().x, 320);

    std::weak_ptr<QJCirculateScrollView> weak = view;
    view->removeFromSuperview();
    view.reset();
    EXPECT_TRUE(weak.expired());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
