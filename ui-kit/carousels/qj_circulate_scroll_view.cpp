/*
 * Sweeps a scroll view back and forth over its subviews with a repeating timer. The start variants
 * all end in startTimerWithInterval, which measures the pages, reads the current one from the
 * offset and sets up the timer; each firing then moves one page through automaticScroll. The
 * running_ flag outlives a timer dropped on leaving the window, which is how the sweep resumes on
 * return.
 */
#include "ui-kit/carousels/qj_circulate_scroll_view.hpp"

#include <cmath>

QJCirculateScrollView::~QJCirculateScrollView()
{
    if (auto running = timer_.lock()) running->invalidate();
}

void QJCirculateScrollView::initWithFrame(CGRect frame)
{
    UIScrollView::initWithFrame(frame);
    direction = 1;
    interval = 3.0;
}

void QJCirculateScrollView::start() { startWithDirection(direction); }

void QJCirculateScrollView::startWithDirection(long newDirection) { startWithInterval(interval, newDirection); }

void QJCirculateScrollView::startWithInterval(double newInterval) { startWithInterval(newInterval, 1); }

void QJCirculateScrollView::startWithInterval(double newInterval, long newDirection)
{
    interval = newInterval;
    direction = newDirection;
    startTimerWithInterval(newInterval);
}

CGFloat QJCirculateScrollView::pageSize() const
{
    return horizontal() ? frame().size.width : frame().size.height;
}

void QJCirculateScrollView::startTimerWithInterval(double t)
{
    const auto n = static_cast<CGFloat>(subviews().size());
    if (n < 2) return;
    // Ends an earlier timer so that two never drive the view together. It also clears running_,
    // which therefore stays false when t is 0.
    stop();
    positon = true;
    const CGSize size = frame().size;
    setContentSize(horizontal() ? CGSize{n * size.width, size.height} : CGSize{size.width, n * size.height});
    const CGFloat page = pageSize();
    const CGFloat offset = horizontal() ? contentOffset().x : contentOffset().y;
    // With pages of 320, an offset of 700 gives page 2. A page size of 0 would divide by zero, so
    // it counts as page 0.
    currentIndex = page > 0 ? static_cast<long>(std::floor(offset / page)) : 0;
    if (t == 0) return;
    // Set before the window check so that a start made off screen is picked up by didMoveToWindow.
    running_ = true;
    if (!window()) return;
    std::weak_ptr<QJCirculateScrollView> weak = sharedAs<QJCirculateScrollView>();
    auto timer = NSTimer::timerWithTimeInterval(
        t, nullptr,
        [weak](NSTimer& fired) {
            auto view = weak.lock();
            if (!view) return fired.invalidate();
            view->automaticScroll();
        },
        Json(), true);
    timer->addToRunLoop(nw::RunLoopMode::Common);
    // Only a weak reference is kept; the run loop owns the timer until it is invalidated.
    timer_ = timer;
}

void QJCirculateScrollView::stop()
{
    if (auto running = timer_.lock()) running->invalidate();
    timer_.reset();
    running_ = false;
}

void QJCirculateScrollView::stopZero()
{
    stop();
    currentIndex = 0;
}

void QJCirculateScrollView::automaticScroll()
{
    const CGFloat P = pageSize();
    const CGFloat T = horizontal() ? contentSize().width : contentSize().height;
    const long c = currentIndex;
    long step = 0;
    // With three pages of 100 the content is 300, so at page 2 the test 200 >= 200 turns the sweep
    // back. It goes to 1, then to 0, where the offset falls below one page and positon becomes
    // true again.
    if (P * static_cast<CGFloat>(c) >= T - P) {
        positon = false;
        step = -1;
    } else {
        step = positon ? 1 : -1;
    }
    currentIndex = c + step;
    const CGFloat offset = P * static_cast<CGFloat>(c + step);
    if (offset < P) positon = true;
    setContentOffset(horizontal() ? CGPoint{offset, 0} : CGPoint{0, offset}, true);
}

void QJCirculateScrollView::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIScrollView::touchesBegan(touches, event);
    stop();
}

void QJCirculateScrollView::touchesEnded(const UITouchSet& /*touches*/, const std::shared_ptr<UIEvent>& /*event*/)
{
    startWithInterval(interval, direction);
}

void QJCirculateScrollView::didMoveToWindow()
{
    UIScrollView::didMoveToWindow();
    if (!window()) {
        // Drops the timer without calling stop(), which would clear running_ and prevent the
        // restart below.
        if (auto running = timer_.lock()) running->invalidate();
        timer_.reset();
    } else if (running_ && !timer()) {
        startTimerWithInterval(interval);
    }
}
