/*
 * Drives a scroll view 480 points high, with 2000 points of content, through touches, direct drag
 * calls, animated moves and zooms, and checks where it lands and what it reports. A recording
 * delegate notes the callbacks, the offsets and the run loop's mode, and can also answer back with
 * a view to zoom or a new landing point. Time moves only when a test advances the clock or plays a
 * finger, so a test can stop halfway through a deceleration or animation and look. The run loop's
 * tracking mode is shared with timers, which is why several tests check that it is left again.
 */
#include "platform/ui/scroll_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/timer.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::test::UiTest;

// Writes down callbacks in arrival order. The two optional answers, zoomView and forcedTarget, are
// unset by default, so a test that leaves them alone sees the scroll view's own behaviour.
struct Recorder : UIScrollViewDelegate {
    std::vector<std::string> calls;
    std::vector<CGPoint> scrolls;
    std::vector<bool> trackingAtScroll;
    std::shared_ptr<UIView> zoomView;
    std::optional<CGPoint> forcedTarget;

    void scrollViewDidScroll(UIScrollView& s) override
    {
        // A run of didScroll calls is kept as one entry, so the expected lists do not depend on
        // how many steps a movement took. The two vectors below still grow on each call, for tests
        // that need the real count.
        if (calls.empty() || calls.back() != "didScroll") calls.push_back("didScroll");
        scrolls.push_back(s.contentOffset());
        trackingAtScroll.push_back(nw::RunLoop::main().isTracking());
    }
    void scrollViewWillBeginDragging(UIScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint& target) override
    {
        calls.push_back("willEndDragging");
        // The target is passed by reference: writing to it here changes where the scroll view
        // comes to rest.
        if (forcedTarget) target = *forcedTarget;
    }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override
    {
        calls.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomView; }
    void scrollViewDidZoom(UIScrollView&) override { calls.push_back("didZoom"); }
    void scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>&, CGFloat) override
    {
        calls.push_back("didEndZooming");
    }
};

class ScrollViewTest : public UiTest {
protected:
    // The base set-up has to run first, since the window used below belongs to it. Several tests
    // compare the whole call list without clearing it, so nothing done here may leave an entry in
    // the recorder. The greatest vertical offset is 2000 - 480 = 1520.
    void SetUp() override
    {
        UiTest::SetUp();
        scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 480));
        scroll->setContentSize({320, 2000});
        delegate = std::make_shared<Recorder>();
        scroll->setDelegate(delegate);
        window->addSubview(scroll);
        pump();
    }

    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<Recorder> delegate;
};

TEST_F(ScrollViewTest, FingerDragCallsTheDelegateInOrderAndHoldsTrackingModeUntilDecelerationEnds)
{
    int defaultFires = 0, commonFires = 0;
    // Two repeating timers with the same interval differ only in their mode: this one runs in the
    // default mode, the next in the common modes, which include tracking.
    auto slow = NSTimer::scheduledTimerWithTimeInterval(0.1, nullptr, [&](NSTimer&) { ++defaultFires; }, nullptr, true);
    auto common = NSTimer::timerWithTimeInterval(0.1, nullptr, [&](NSTimer&) { ++commonFires; }, nullptr, true);
    common->addToRunLoop(nw::RunLoopMode::Common);

    {
        nw::Finger finger({160, 400});
        finger.moveTo({160, 200}, 0.2, 10);  // a quick flick upwards
        EXPECT_TRUE(loop().isTracking());
        EXPECT_TRUE(scroll->isDragging());
        finger.lift();
    }
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_TRUE(loop().isTracking());
    // Counted after the lift, so the comparison below covers the deceleration alone.
    int defaultBefore = defaultFires;
    advance(0.5);
    EXPECT_EQ(defaultFires, defaultBefore) << "default-mode timers wait while the content decelerates";
    // Half a second holds about five intervals of 0.1, so more than five also needs a firing from
    // the time of the drag.
    EXPECT_GT(commonFires, 5);
    advance(3);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_FALSE(loop().isTracking());
    EXPECT_GT(defaultFires, defaultBefore) << "and resume afterwards";

    // didScroll stands here twice because other callbacks separate the drag's run from the
    // deceleration's.
    std::vector<std::string> expected{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                                      "willBeginDecelerating", "didScroll", "didEndDecelerating"};
    EXPECT_EQ(delegate->calls, expected);
    // The finger itself travelled 200 points, so anything beyond that came from the deceleration.
    EXPECT_GT(scroll->contentOffset().y, 200) << "the flick carries the content on";
    EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    // Both timers repeat and their blocks refer to local counters, so they must be stopped before
    // the test returns.
    slow->invalidate();
    common->invalidate();
}

TEST_F(ScrollViewTest, AnAnimatedMoveDuringADecelerationEndsItsTrackingSoAToastLeavesOnTime)
{
    // Guards the run loop left in its tracking mode for as long as the view lived when an animated
    // move (a tap on the status bar, a carousel's step, a zoom) replaced a deceleration: no timer
    // of the default mode fired again, and a "收藏成功" toast stayed over every screen after.
    struct Move {
        const char* name;
        std::function<void(UIScrollView&)> start;
    } moves[] = {
        {"scroll to top", [](UIScrollView& s) { s.scrollToTop(); }},
        {"animated offset",
         [](UIScrollView& s) {
             s.setContentOffset({0, 600}, true);
         }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        // The cases share one scroll view; starting again from the top gives each flick the same
        // room to decelerate.
        scroll->setContentOffset({0, 0});
        {
            nw::Finger finger({160, 400});
            finger.moveTo({160, 200}, 0.2, 10);
            finger.lift();
        }
        ASSERT_TRUE(scroll->isDecelerating());
        // Short enough that the deceleration is still running when the animated move replaces it.
        advance(0.1);
        move.start(*scroll);
        EXPECT_FALSE(scroll->isDecelerating());
        advance(1.0);
        EXPECT_FALSE(loop().isTracking());

        // A toast shown now on the window leaves after its time, whatever screen comes next.
        auto toast = nw::makeToast(window, "收藏成功", 0.6, nw::ToastPosition::center());
        auto next = UIView::make(window->bounds());
        window->addSubview(next);
        // The toast's own time, then its fade, then a small margin so that the check does not fall
        // on the last step.
        advance(0.6 + nw::kToastFadeDuration + 0.05);
        EXPECT_TRUE(nw::toastsOnView(window).empty());
        // This view covers the window and would take the next case's touches instead of the scroll
        // view.
        next->removeFromSuperview();
    }
}

// A release with zero velocity inside the range has nowhere further to go, so didEndDragging is
// the last call and no didEndDecelerating follows. Code that waits for scrolling to stop has to
// handle both endings.
TEST_F(ScrollViewTest, SlowReleaseInsideTheRangeEndsWithoutDeceleration)
{
    scroll->beginDragging();
    scroll->dragBy({0, -100});
    scroll->endDragging({0, 0});
    std::vector<std::string> expected{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"};
    EXPECT_EQ(delegate->calls, expected);
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_FALSE(loop().isTracking());
}

TEST_F(ScrollViewTest, OverscrollBouncesBackAndNoBounceClamps)
{
    scroll->beginDragging();
    // Finger movement and offset have opposite signs: 60 points down takes the offset from 0 to
    // -60, with no resistance past the edge.
    scroll->dragBy({0, 60});
    EXPECT_EQ(scroll->contentOffset().y, -60) << "pulling down past the top gives a negative offset";
    // Even without a flick the content is out of range here, so the way back runs as a
    // deceleration and reports its end.
    scroll->endDragging();
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");

    // Without bouncing each drag step is held to the range: 60 down stays at 0, and 5000 up stops
    // at 1520.
    scroll->bounces = false;
    scroll->beginDragging();
    scroll->dragBy({0, 60});
    EXPECT_EQ(scroll->contentOffset().y, 0);
    scroll->dragBy({0, -5000});
    EXPECT_EQ(scroll->contentOffset().y, 2000 - 480);
    scroll->endDragging();
}

TEST_F(ScrollViewTest, PagingSettlesOnMultiplesOfThePage)
{
    // Five pages of 320 points, exactly as high as the view, so the last page starts at 1600 - 320
    // = 1280.
    scroll->setContentSize({320 * 5, 480});
    scroll->pagingEnabled = true;
    struct Case {
        CGFloat startPage;
        CGFloat drag;  // finger movement
        CGFloat velocity;
        CGFloat expectedX;
    } cases[] = {
        {0, -100, 0, 0},        // less than half a page, slow: back
        {0, -200, 0, 320},      // more than half: next page
        {1, -60, -900, 640},    // short flick left: next page
        {2, 60, 900, 320},      // short flick right: previous page
        {4, -200, -900, 1280},  // past the last page: held on it
    };
    // With velocity the direction decides, not the distance. From page 1 a drag of -60 reaches
    // 380, only 0.19 of a page on, yet -900 sends it to 640. Without velocity the nearer page
    // wins: 100 goes back to 0, 200 goes on to 320.
    for (const auto& c : cases) {
        scroll->setContentOffset({c.startPage * 320, 0});
        // Placing the start page may itself report a scroll, which must not mix with this case's
        // calls.
        delegate->calls.clear();
        scroll->beginDragging();
        scroll->dragBy({c.drag, 0});
        scroll->endDragging({c.velocity, 0});
        advance(1);
        EXPECT_EQ(scroll->contentOffset().x, c.expectedX) << "from page " << c.startPage << " drag " << c.drag;
        EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");
    }
}

TEST_F(ScrollViewTest, DelegateMayChangeTheTargetOffset)
{
    // The drag moves only 10 points and would stop there; the delegate's answer makes the scroll
    // view travel on to 300.
    delegate->forcedTarget = CGPointMake(0, 300);
    scroll->beginDragging();
    scroll->dragBy({0, -10});
    scroll->endDragging();
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 300);
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimationAndPlainSetterScrollsAtOnce)
{
    scroll->setContentOffset({0, 100}, false);
    ASSERT_EQ(delegate->calls, std::vector<std::string>{"didScroll"});
    EXPECT_EQ(scroll->contentOffset().y, 100);

    delegate->calls.clear();
    delegate->scrolls.clear();
    scroll->setContentOffset({0, 400}, true);
    EXPECT_EQ(scroll->contentOffset().y, 100) << "nothing moves before the clock does";
    advance(0.15);
    EXPECT_GT(scroll->contentOffset().y, 100);
    EXPECT_LT(scroll->contentOffset().y, 400);
    advance(0.2);
    EXPECT_EQ(scroll->contentOffset().y, 400);
    std::vector<std::string> expected{"didScroll", "didEndScrollingAnimation"};
    EXPECT_EQ(delegate->calls, expected);
    // Counted in the uncollapsed offsets, which shows that the move ran in steps and did not jump.
    EXPECT_GT(delegate->scrolls.size(), 5u);
    for (bool tracking : delegate->trackingAtScroll) EXPECT_FALSE(tracking);

    delegate->calls.clear();
    scroll->setContentOffset({0, 400}, true);
    advance(1);
    // No end callback comes either, so a caller must not wait for didEndScrollingAnimation after
    // asking for the current offset.
    EXPECT_TRUE(delegate->calls.empty()) << "an animated move to where it is does nothing";
}

TEST_F(ScrollViewTest, ZoomIsClampedAndSizesTheContent)
{
    auto picture = UIView::make(CGRectMake(0, 0, 200, 100));
    scroll->addSubview(picture);
    scroll->minimumZoomScale = 1;
    scroll->maximumZoomScale = 2;

    scroll->setZoomScale(1.5);
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(320, 2000)) << "without a zooming view nothing happens";
    EXPECT_EQ(scroll->zoomScale(), 1);

    delegate->zoomView = picture;
    // Scales outside 1 to 2 are held at the nearer limit: 4 gives 2, 0.2 gives 1. The picture's
    // frame and the content size follow the scale, while its bounds stay 200 by 100.
    for (auto [asked, got] : std::vector<std::pair<CGFloat, CGFloat>>{{1.5, 1.5}, {4, 2}, {0.2, 1}}) {
        scroll->setZoomScale(asked);
        EXPECT_EQ(scroll->zoomScale(), got);
        EXPECT_EQ(picture->frame(), CGRectMake(0, 0, 200 * got, 100 * got));
        EXPECT_EQ(picture->bounds().size, CGSizeMake(200, 100));
        EXPECT_EQ(scroll->contentSize(), CGSizeMake(200 * got, 100 * got));
    }
    EXPECT_EQ(delegate->calls.back(), "didZoom");

    scroll->setFrame(CGRectMake(0, 0, 100, 100));
    // A 50 point rectangle fills the 100 point view at scale 2. Its origin is scaled too: (100,
    // 50) becomes the offset (200, 100), which still fits the content of 400 by 200.
    scroll->zoomToRect(CGRectMake(100, 50, 50, 50), true);
    advance(0.5);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(200, 100));
    EXPECT_EQ(delegate->calls.back(), "didEndZooming");
}

TEST_F(ScrollViewTest, ObserversSeeContentSizeAndOffsetChanges)
{
    std::vector<CGSize> sizes;
    int offsets = 0;
    int token = scroll->addObserverForKeyPath("contentSize", [&](UIScrollView& s) { sizes.push_back(s.contentSize()); });
    scroll->addObserverForKeyPath("contentOffset", [&](UIScrollView&) { ++offsets; });
    scroll->setContentSize({320, 900});
    // Setting an equal size must not notify, so only the first call is recorded; the size set
    // after removeObserver is not seen either.
    scroll->setContentSize({320, 900});
    scroll->setContentOffset({0, 10});
    scroll->removeObserver(token);
    scroll->setContentSize({320, 1000});
    EXPECT_EQ(sizes, std::vector<CGSize>{CGSizeMake(320, 900)});
    EXPECT_EQ(offsets, 1);
}

TEST_F(ScrollViewTest, DisabledScrollingIgnoresTheFinger)
{
    scroll->setScrollEnabled(false);
    // Goes through real touches, unlike beginDragging, and the second that follows gives any
    // wrongly started movement time to show.
    nw::drag({160, 400}, {160, 100});
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_FALSE(loop().isTracking());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
