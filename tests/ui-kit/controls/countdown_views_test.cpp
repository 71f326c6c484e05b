/*
 * Checks two timed views on a test clock: a minutes and seconds countdown, and a skip button whose
 * ring fills over three seconds. The countdown is driven by setTimestamp, which starts a
 * one-second timer, and it ends by calling the stop block. The skip button ends either with a tap,
 * reported to its delegate, or with its completion block, and one run never gives both. Both can
 * be started again after they end.
 */
#include "ui-kit/controls/countdown_views.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/animation.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

class CountdownTest : public nw::test::UiTest {};

TEST_F(CountdownTest, CountsDownEverySecondAndStopsOnceAtZero)
{
    auto view = CZCountDownView::cz_countDown();
    view->setFrame(CGRectMake(0, 0, 100, 20));
    int stops = 0;
    view->setTimerStopBlock([&] { ++stops; });
    view->setTimestamp(300);
    // Setting the time writes no text yet; the labels are filled by the first tick, when 299 s
    // gives 4 x 60 + 59.
    EXPECT_EQ(view->minuesLabel()->text(), "");
    advance(1);
    EXPECT_EQ(view->minuesLabel()->text(), "04 :");
    EXPECT_EQ(view->secondsLabel()->text(), "59");
    EXPECT_EQ(view->secondsLabel()->font, UIFont::systemFontOfSize(10));
    advance(49);  // 250 left
    EXPECT_EQ(view->secondsLabel()->text(), "10");
    advance(5);
    EXPECT_EQ(view->secondsLabel()->text(), "05");
    advance(245);
    EXPECT_EQ(view->minuesLabel()->text(), "00 :");
    EXPECT_EQ(view->secondsLabel()->text(), "00");
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(view->timer());
    // More time after zero must neither call the stop block again nor take the value below 0.
    advance(10);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(view->timestamp(), 0);

    view->layoutIfNeeded();
    EXPECT_EQ(view->secondsLabel()->frame(), CGRectMake(60, 0, 50, 20));
    EXPECT_EQ(view->separateLabelArrM().front()->frame(), CGRectMake(49, 0, 5, 20));
    // The separator gets its frame during layout although it is not in the view tree.
    EXPECT_FALSE(view->separateLabelArrM().front()->superview());
}

TEST_F(CountdownTest, ResetMidCountRestartsWithOneTimer)
{
    auto view = CZCountDownView::cz_countDown();
    int stops = 0;
    view->setTimerStopBlock([&] { ++stops; });
    view->setTimestamp(3725);
    advance(1);
    // 3724 s is 1 h 2 min 4 s, and only 02 and 04 are shown.
    EXPECT_EQ(view->minuesLabel()->text(), "02 :");  // the hour is dropped
    EXPECT_EQ(view->secondsLabel()->text(), "04");
    // The half second puts the old timer out of step with the new one. If it survived, it would
    // fire within the next second too and leave 1 instead of 2.
    advance(0.5);
    view->setTimestamp(3);  // mid-count: the old timer stops
    advance(1);
    EXPECT_EQ(view->timestamp(), 2);
    advance(2);
    EXPECT_EQ(view->timestamp(), 0);
    EXPECT_EQ(stops, 1);
    advance(5);
    EXPECT_EQ(view->timestamp(), 0);

    // The stop block may start the next cycle.
    view->setTimerStopBlock([&] {
        ++stops;
        // The restart happens inside the stop block, so the view must be done with its old timer
        // before it calls the block, or the new cycle would be lost. The bound on stops ends the
        // chain at 3.
        if (stops < 3) view->setTimestamp(2);
    });
    view->setTimestamp(1);
    advance(1);
    EXPECT_EQ(stops, 2);
    advance(2);
    EXPECT_EQ(stops, 3);

    // A start value of 0 or less stops at once.
    view->setTimestamp(-5);
    EXPECT_EQ(stops, 4);
    EXPECT_FALSE(view->timer());
    EXPECT_EQ(view->secondsLabel()->text(), "00");
    advance(3);
    EXPECT_EQ(view->timestamp(), 0);
}

struct SkipListener : QJLoadViewDelegate {
    int clicks = 0;
    void loadViewDidClick() override { ++clicks; }
};

TEST_F(CountdownTest, SkipRingGeometryAndProgress)
{
    auto skip = UIView::make<QJLoadView>(CGRectMake(266, 30, 44, 44));
    // The label is inset by half the line width of 5, so it is 44 - 5 = 39 wide, and half of that
    // rounds it into a disc.
    EXPECT_EQ(skip->lblTitle()->frame(), CGRectMake(2.5, 2.5, 39, 39));
    EXPECT_EQ(skip->lblTitle()->layer()->cornerRadius, 19.5);
    EXPECT_EQ(skip->lblTitle()->text(), "跳过");
    auto ring = skip->shapeLayer();
    EXPECT_EQ(skip->radius, 22);
    EXPECT_EQ(ring->lineWidth, 5);
    EXPECT_EQ(ring->strokeEnd, 0);
    EXPECT_EQ(skip->layer()->cornerRadius, 22);

    struct Case {
        bool unexpected;
        double progress, end;
    };
    // With unexpected set, the end is 0.8 of the progress: 0.5 gives 0.4, while 1.5 is held at
    // 0.8. Without it, 1.0 fills the ring.
    const Case cases[] = {{true, 1.5, 0.8}, {true, 0.5, 0.4}, {false, 1.0, 1.0}};
    for (const auto& c : cases) {
        skip->unexpected = c.unexpected;
        bool done = false;
        skip->startWithProgress(c.progress, [&] { done = true; });
        auto animation = std::dynamic_pointer_cast<CABasicAnimation>(ring->animationForKey("strokeEnd"));
        ASSERT_TRUE(animation);
        EXPECT_NEAR(std::get<double>(animation->toValue), c.end, 1e-9);
        EXPECT_EQ(animation->duration, 3.0);
        EXPECT_FALSE(animation->removedOnCompletion);
        // The run takes 3 s whatever the progress, so 2.9 s is just before its end and 3.1 s just
        // after.
        advance(2.9);
        EXPECT_FALSE(done);
        advance(0.2);
        EXPECT_TRUE(done);
    }
}

TEST_F(CountdownTest, SkipEndsOnceByTapOrByRunningOut)
{
    auto listener = std::make_shared<SkipListener>();
    auto skip = UIView::make<QJLoadView>(CGRectMake(100, 100, 44, 44));
    skip->delegate = listener;
    window->addSubview(skip);
    int completions = 0;
    skip->startWithProgress(1, [&] { ++completions; });
    advance(1);
    nw::tapView(skip);
    nw::tapView(skip);
    // This passes the moment the run would have ended by itself; the tap must have cancelled the
    // completion.
    advance(3);
    EXPECT_EQ(listener->clicks, 1);
    EXPECT_EQ(completions, 0);

    // Starting again makes the button live once more. This time it runs out first, and the late
    // tap must not be reported.
    skip->startWithProgress(1, [&] { ++completions; });
    advance(3.1);
    nw::tapView(skip);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(listener->clicks, 1);

    // A new width replaces the disc and ring; 0 only stores it.
    skip->setLineWidth(8);
    // Exactly one label and one shape layer may remain, which shows that the old parts were
    // removed and not covered by new ones.
    std::size_t labels = 0;
    for (const auto& view : skip->subviews()) labels += std::dynamic_pointer_cast<UILabel>(view) ? 1 : 0;
    EXPECT_EQ(labels, 1u);
    EXPECT_EQ(std::count_if(skip->layer()->sublayers().begin(), skip->layer()->sublayers().end(),
                            [](const auto& l) { return std::dynamic_pointer_cast<CAShapeLayer>(l) != nullptr; }),
              1);
    EXPECT_EQ(skip->shapeLayer()->lineWidth, 8);
    EXPECT_EQ(skip->lblTitle()->frame(), CGRectMake(4, 4, 36, 36));
    auto ring = skip->shapeLayer();
    skip->setLineWidth(0);
    EXPECT_EQ(skip->lineWidth(), 0);
    // The same ring object is still in place, so a width of 0 causes no rebuild.
    EXPECT_EQ(skip->shapeLayer(), ring);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
