#pragma once
// A scroll view that pages through its own subviews by itself: on a timer it moves one page forward
// until the last page, then one page back until the first, and so on. Every subview counts as a
// page; the page is the view's own width (horizontal) or height (vertical).
//
// The timer runs in the common run-loop modes and holds the view weakly: it runs only while the
// view is in a window and stops when the view leaves its window or is destroyed. A touch on the view
// stops it; the end of the touch starts it again with a full interval.
#include <memory>

#include "platform/core/timer.hpp"
#include "platform/ui/scroll_view.hpp"

class QJCirculateScrollView : public UIScrollView {
public:
    ~QJCirculateScrollView() override;
    void initWithFrame(CGRect frame) override;

    double interval = 3.0;
    // 0 vertical, any other value horizontal.
    long direction = 1;
    long currentIndex = 0;
    // YES while the sweep moves forward.
    bool positon = true;
    std::shared_ptr<NSTimer> timer() const { return timer_.lock(); }

    void start();
    void startWithDirection(long direction);
    // Horizontal.
    void startWithInterval(double interval);
    // Stores both, re-counts the pages, sets the content size and the page in view, and (for an
    // interval above 0) starts the timer.
    void startWithInterval(double interval, long direction);
    void stop();
    void stopZero();

    // One move of the sweep (what the timer does).
    void automaticScroll();

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void didMoveToWindow() override;

private:
    void startTimerWithInterval(double interval);
    bool horizontal() const { return direction != 0; }
    CGFloat pageSize() const;

    std::weak_ptr<NSTimer> timer_;
    // Started by the owner and not stopped since: the timer comes back when the view returns to a
    // window.
    bool running_ = false;
};
