#pragma once
// The paging scheme shared by the endless carousels and the zoomable pager: a paged strip of three
// pages that show the items before, at and after the current index. After every change of item the
// strip is moved back to the middle page without animation, so any number of items can be paged
// through in either direction, wrapping at both ends, with only three views.
//
// The optional paging timer runs in the common run-loop modes (it keeps firing while a list around
// the pager is dragged) and holds the pager weakly: it runs only while the pager is in a window,
// stops when the pager leaves its window or is destroyed, stops while the member drags the strip
// and restarts with a full interval when the finger lifts.
#include <memory>

#include "platform/core/timer.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view.hpp"

namespace nw {

class EndlessPager : public UIView, public UIScrollViewDelegate {
public:
    ~EndlessPager() override;

    // The index one step from `index` in a list of `count` items: below 0 the last index, beyond
    // the last 0.
    static long wrapped(long index, long count);

    // The item on the middle page.
    long currentIndex = 0;
    // Paging interval of the timer, taken at its next start.
    double timeInterval = 3.0;
    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    // The running paging timer, if any.
    std::shared_ptr<NSTimer> timer() const { return timer_.lock(); }

    // UIScrollViewDelegate, for the strip only.
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

    void didMoveToWindow() override;

protected:
    // A strip of the view's bounds, three pages long along the axis, paging, no indicators, no
    // bouncing, with the pager as its delegate; kept weakly (the view tree holds it).
    std::shared_ptr<UIScrollView> makeStrip();
    // Moves the strip to the middle page without animation.
    void centreStrip();
    // The page size along the axis and the offset along it.
    CGFloat pageLength() const;
    CGFloat offsetAlongAxis() const;

    virtual long itemCount() const = 0;
    // Shows the item at `index` on the middle page and its neighbours on the others.
    virtual void refersh(long index) = 0;
    // After a swipe or an automatic move changed the item and it was shown.
    virtual void didChangePage() {}
    // A swipe came to rest on `page` (0 or below) and is about to move one item back.
    virtual void willMoveBack(long /*page*/) {}
    // Whether the timer should run (the owner switched automatic paging on and there is data).
    virtual bool wantsTimer() const { return false; }

    // The page change at the end of a swipe or an animated move.
    void updatePage();
    // Starts a repeating timer (stopping any running one first) when there are two items or more
    // and the pager is in a window.
    void startTimer();
    void stopTimer();
    // Switching automatic paging on or off: the timer stops, the first item is shown again on all
    // three pages (an empty list only recentres the strip), and the timer restarts when asked.
    void restartFromFirstItem(bool autoScroll);

    bool horizontal_ = true;

private:
    void automaticMove();
    bool isStrip(const UIScrollView& scrollView) const { return &scrollView == scrollView_.lock().get(); }

    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<NSTimer> timer_;
};

}  // namespace nw
