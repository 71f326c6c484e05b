/*
 * Turns the place where a three-page strip comes to rest into a step of currentIndex. A drag or
 * automaticMove() scrolls the strip, the end-of-scroll callbacks call updatePage(), and that
 * changes the index, has the subclass redraw through refersh() and then calls didChangePage().
 * Nothing here recentres the strip after refersh(), so the subclass's version must do it, or the
 * next step would be read from the wrong page.
 */
#include "ui-kit/carousels/endless_pager.hpp"

#include <cmath>

namespace nw {

EndlessPager::~EndlessPager()
{
    // The run loop keeps a repeating timer alive, so dropping the weak pointer alone would not
    // stop it.
    if (auto running = timer_.lock()) running->invalidate();
}

long EndlessPager::wrapped(long index, long count)
{
    // This is a single step, not a modulo: with 5 items, -1 gives 4 and 5 gives 0, but 7 also
    // gives 0.
    if (index < 0) return count - 1;
    if (index > count - 1) return 0;
    return index;
}

std::shared_ptr<UIScrollView> EndlessPager::makeStrip()
{
    auto strip = UIView::make<UIScrollView>(bounds());
    const CGSize size = bounds().size;
    // horizontal_ must be set before this call, as the scrolling axis is fixed here.
    strip->setContentSize(horizontal_ ? CGSize{3 * size.width, 0} : CGSize{0, 3 * size.height});
    strip->showsHorizontalScrollIndicator = false;
    strip->showsVerticalScrollIndicator = false;
    strip->bounces = false;
    strip->pagingEnabled = true;
    strip->setDelegate(sharedAs<EndlessPager>());
    // Held weakly, so the caller must add the returned strip to a view or it is destroyed.
    scrollView_ = strip;
    return strip;
}

CGFloat EndlessPager::pageLength() const
{
    auto strip = scrollView();
    if (!strip) return 0;
    return horizontal_ ? strip->frame().size.width : strip->frame().size.height;
}

CGFloat EndlessPager::offsetAlongAxis() const
{
    auto strip = scrollView();
    if (!strip) return 0;
    return horizontal_ ? strip->contentOffset().x : strip->contentOffset().y;
}

void EndlessPager::centreStrip()
{
    if (auto strip = scrollView()) {
        const CGFloat page = pageLength();
        strip->setContentOffset(horizontal_ ? CGPoint{page, 0} : CGPoint{0, page});
    }
}

void EndlessPager::updatePage()
{
    const long count = itemCount();
    const CGFloat page = pageLength();
    // A missing strip also gives a page length of 0, so this guards the division below.
    if (count == 0 || page <= 0) return;
    const CGFloat offset = offsetAlongAxis();
    // With pages of 320, offset 640 gives 2 and moves forward, 0 gives 0 and moves back, and 320
    // gives 1, meaning no change.
    const long inView = static_cast<long>(std::floor(offset / page));
    if (inView == 1) return;
    if (offset > page) {
        currentIndex = currentIndex + 1 > count - 1 ? 0 : currentIndex + 1;
    } else {
        // Called while currentIndex still names the old item.
        willMoveBack(inView);
        currentIndex = currentIndex - 1 < 0 ? count - 1 : currentIndex - 1;
    }
    refersh(currentIndex);
    didChangePage();
}

void EndlessPager::startTimer()
{
    stopTimer();
    if (itemCount() < 2 || !window()) return;
    std::weak_ptr<EndlessPager> weak = sharedAs<EndlessPager>();
    auto timer = NSTimer::timerWithTimeInterval(
        timeInterval, nullptr,
        [weak](NSTimer& fired) {
            auto pager = weak.lock();
            if (!pager) return fired.invalidate();
            pager->automaticMove();
        },
        Json(), true);
    timer->addToRunLoop(RunLoopMode::Common);
    // The run loop now owns the timer, so a weak pointer is enough and expires with it.
    timer_ = timer;
}

void EndlessPager::restartFromFirstItem(bool autoScroll)
{
    stopTimer();
    currentIndex = 0;
    if (itemCount() == 0) centreStrip();
    else refersh(currentIndex);
    if (autoScroll) startTimer();
}

void EndlessPager::stopTimer()
{
    if (auto running = timer_.lock()) running->invalidate();
    timer_.reset();
}

void EndlessPager::automaticMove()
{
    auto strip = scrollView();
    if (!strip) return;
    const CGFloat page = pageLength();
    // Just starts the scroll; the index changes when scrollViewDidEndScrollingAnimation() reports
    // its end.
    strip->setContentOffset(horizontal_ ? CGPoint{2 * page, 0} : CGPoint{0, 2 * page}, true);
}

void EndlessPager::scrollViewWillBeginDragging(UIScrollView& scrollView)
{
    if (isStrip(scrollView)) stopTimer();
}

void EndlessPager::scrollViewDidEndDragging(UIScrollView& scrollView, bool /*decelerate*/)
{
    if (isStrip(scrollView) && wantsTimer()) startTimer();
}

void EndlessPager::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (isStrip(scrollView)) updatePage();
}

void EndlessPager::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView)
{
    if (isStrip(scrollView)) updatePage();
}

void EndlessPager::didMoveToWindow()
{
    UIView::didMoveToWindow();
    if (!window()) stopTimer();
    else if (wantsTimer() && !timer()) startTimer();
}

}  // namespace nw
