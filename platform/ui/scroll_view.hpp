#pragma once
// Scroll views: a content size, a content offset (the bounds' origin), insets, paging, bouncing,
// zooming of one subview, and the delegate calls of a drag, a deceleration and an animated scroll.
//
// Dragging: the view's pan recogniser drives the drag simulator below, so a finger (nw::drag)
// scrolls it; tests and drivers may also call the simulator directly. The content follows the
// finger one to one (also past the edges when bouncing). While a drag or a deceleration runs the
// main run loop is in its tracking mode, so timers of the default mode wait and those of the common
// modes keep firing.
//
// The delegate calls of a drag, in order:
//   beginDragging  -> scrollViewWillBeginDragging
//   dragBy         -> scrollViewDidScroll (each move)
//   endDragging    -> scrollViewWillEndDragging (may change the target) -> scrollViewDidEndDragging(decelerate)
//                     and, when the target differs from where the drag ended:
//                     scrollViewWillBeginDecelerating -> scrollViewDidScroll ... -> scrollViewDidEndDecelerating
// The target: with paging, a multiple of the page size (the bounds' size), one page on in the
// direction of a flick, else the nearest; without paging, the offset projected by the
// deceleration rate; either way held within the scrollable range, so an overscroll bounces back.
//
// Animated moves (setContentOffset(animated) and the animated zoom) run on the run loop's clock in
// steps of 1/60 s over kAnimationDuration and end with scrollViewDidEndScrollingAnimation (or
// scrollViewDidEndZooming). The unanimated setter calls scrollViewDidScroll at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.hpp"
#include "platform/ui/view.hpp"

class UIScrollView;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;

namespace nw {
class RefreshComponent;
}

// Optional methods: defaults do nothing; viewForZoomingInScrollView answers null ("not answered").
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView&) {}
    virtual void scrollViewWillBeginDragging(UIScrollView&) {}
    // `velocity` in points per millisecond, as the content moves; the target may be changed.
    virtual void scrollViewWillEndDragging(UIScrollView&, CGPoint /*velocity*/, CGPoint& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(UIScrollView&, bool /*decelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
    virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(UIScrollView&, const std::shared_ptr<UIView>& /*view*/) {}
    virtual void scrollViewDidZoom(UIScrollView&) {}
    virtual void scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>& /*view*/, CGFloat /*scale*/) {}
    virtual bool scrollViewShouldScrollToTop(UIScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView&) {}
};

enum UIScrollViewIndicatorStyle { UIScrollViewIndicatorStyleDefault, UIScrollViewIndicatorStyleBlack, UIScrollViewIndicatorStyleWhite };
enum UIScrollViewKeyboardDismissMode {
    UIScrollViewKeyboardDismissModeNone,
    UIScrollViewKeyboardDismissModeOnDrag,
    UIScrollViewKeyboardDismissModeInteractive,
};

inline constexpr CGFloat UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr CGFloat UIScrollViewDecelerationRateFast = 0.99;

class UIScrollView : public UIView {
public:
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kStep = 1.0 / 60;
    // A flick faster than this (points per second) turns a page.
    static constexpr CGFloat kPagingFlickVelocity = 250;

    ~UIScrollView() override;
    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    virtual void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { delegate_ = delegate; }

    // ---- content
    CGSize contentSize() const { return contentSize_; }
    virtual void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    virtual void setContentOffset(CGPoint offset);
    // Animated: moves on the clock, then scrollViewDidEndScrollingAnimation; to the current offset,
    // nothing happens.
    void setContentOffset(CGPoint offset, bool animated);
    UIEdgeInsets contentInset() const { return contentInset_; }
    virtual void setContentInset(UIEdgeInsets inset);
    UIEdgeInsets scrollIndicatorInsets;
    // Scrolls the least distance that shows the rectangle (content coordinates).
    void scrollRectToVisible(CGRect rect, bool animated);
    // The scrollable range of the offset: from (-left, -top) to the end of the content plus the
    // bottom and right insets (never below the start).
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    // The content offset moves the bounds' origin: a bounds change with a new origin scrolls.
    void setBounds(CGRect bounds) override;

    // ---- behaviour
    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool directionalLockEnabled = false;
    bool scrollsToTop = true;
    bool delaysContentTouches = true;
    bool canCancelContentTouches = true;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    UIScrollViewIndicatorStyle indicatorStyle = UIScrollViewIndicatorStyleDefault;
    UIScrollViewKeyboardDismissMode keyboardDismissMode = UIScrollViewKeyboardDismissModeNone;
    CGFloat decelerationRate = UIScrollViewDecelerationRateNormal;
    void flashScrollIndicators() {}

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return false; }
    bool isAnimatingScroll() const;

    std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer() const { return pan_; }
    std::shared_ptr<UIPinchGestureRecognizer> pinchGestureRecognizer() const { return pinch_; }

    // ---- the drag simulator (what the pan recogniser calls)
    void beginDragging();
    // The finger moved by `translation` since the last call (window points).
    void dragBy(CGPoint translation);
    // The finger lifted, moving at `velocity` (window points per second).
    void endDragging(CGPoint velocity = {0, 0});
    // Stops a deceleration or an animated move where it is, without its end call.
    void stopScrolling();

    // A status-bar tap: scrolls to the top when scrollsToTop and the delegate allow it.
    bool scrollToTop();

    // ---- zoom
    CGFloat minimumZoomScale = 1;
    CGFloat maximumZoomScale = 1;
    bool bouncesZoom = true;
    CGFloat zoomScale() const { return zoomScale_; }
    // Held within the minimum and maximum; scales the delegate's zooming view (its frame becomes its
    // bounds times the scale, placed at the content's origin) and sets the content size to that
    // frame's size. Without a zooming view nothing happens.
    virtual void setZoomScale(CGFloat scale);
    void setZoomScale(CGFloat scale, bool animated);
    // `rect` in the zooming view's own coordinates.
    void zoomToRect(CGRect rect, bool animated);
    std::shared_ptr<UIView> viewForZooming();

    // ---- observation (key-value observing of "contentOffset", "contentSize", "contentInset" and
    // "pan.state"); observers are called after the change.
    using Observer = std::function<void(UIScrollView&)>;
    int addObserverForKeyPath(const std::string& keyPath, Observer observer);
    void removeObserver(int token);

    // ---- pull-to-refresh slots: the component becomes a subview and follows the scrolling.
    std::shared_ptr<nw::RefreshComponent> refreshHeader() const { return refreshHeader_; }
    void setRefreshHeader(const std::shared_ptr<nw::RefreshComponent>& header);
    std::shared_ptr<nw::RefreshComponent> refreshFooter() const { return refreshFooter_; }
    void setRefreshFooter(const std::shared_ptr<nw::RefreshComponent>& footer);

protected:
    // After every change of the offset: the delegate's scrollViewDidScroll and the observers.
    virtual void didScroll();
    void notify(const std::string& keyPath);

private:
    enum class MotionKind { None, Decelerate, Animate, Zoom };
    struct Motion {
        MotionKind kind = MotionKind::None;
        double start = 0;
        double duration = 0;
        CGPoint from{}, to{};
        CGFloat fromScale = 1, toScale = 1;
        bool easeOut = false;
        nw::RunLoop::EntryId entry = 0;
    };
    void startMotion(MotionKind kind, CGPoint to, double duration, bool easeOut, CGFloat toScale = 1);
    void stepMotion();
    void finishMotion();
    void setTrackingMode(bool on);
    CGPoint clampOffset(CGPoint p) const;
    CGPoint pagingTarget(CGPoint contentVelocity) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void applyZoom(CGFloat scale);
    void onPan();
    void onPinch();

    std::weak_ptr<UIScrollViewDelegate> delegate_;
    CGSize contentSize_{};
    UIEdgeInsets contentInset_{};
    bool scrollEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    bool trackingMode_ = false;
    int lockAxis_ = 0;  // 0 none, 1 horizontal, 2 vertical
    CGFloat zoomScale_ = 1;
    CGFloat pinchStartScale_ = 1;
    CGPoint lastPanTranslation_{};
    Motion motion_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::shared_ptr<UIPinchGestureRecognizer> pinch_;
    std::vector<std::tuple<int, std::string, Observer>> observers_;
    int nextObserver_ = 1;
    std::shared_ptr<nw::RefreshComponent> refreshHeader_;
    std::shared_ptr<nw::RefreshComponent> refreshFooter_;
};
