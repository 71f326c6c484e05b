/*
 * Moves a view's bounds origin over its content by finger, by the clock and by zoom. Recogniser
 * callbacks feed the drag methods; a release picks a target and hands it to the same timed motion
 * that animated scrolls and zooms use. One motion record holds the current move, so a new one
 * replaces it. Changes of the offset end in didScroll, which tells the delegate, then the
 * observers. The views share one count of tracking holders, so the run loop's tracking mode
 * outlasts one of several. Call initWithFrame first: it creates the recognisers that later calls
 * dereference.
 */
#include "platform/core/weak_call.hpp"
#include "platform/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/refresh_control.hpp"

namespace {

// How many scroll views hold the run loop in its tracking mode.
int& trackingHolders()
{
    // Shared because the main run loop has a single tracking switch: if two views scroll and one
    // stops, the count drops from 2 to 1 and the mode must stay on.
    static int holders = 0;
    return holders;
}

// With lo above hi the result is lo, where std::clamp would be undefined.
CGFloat clamp(CGFloat v, CGFloat lo, CGFloat hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

UIScrollView::~UIScrollView()
{
    if (motion_.entry) nw::RunLoop::main().cancel(motion_.entry);
    // A view destroyed in mid-drag or mid-deceleration gives back its hold here; otherwise the
    // count would never return to zero and the loop would stay in tracking mode.
    if (trackingMode_) {
        trackingMode_ = false;
        if (--trackingHolders() <= 0) {
            trackingHolders() = 0;
            nw::RunLoop::main().setTracking(false);
        }
    }
}

void UIScrollView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setClipsToBounds(true);
    // The view owns its recognisers, so a strong pointer in their callbacks would form a cycle and
    // keep the view alive.
    std::weak_ptr<UIScrollView> weak = sharedAs<UIScrollView>();
    pan_ = UIGestureRecognizer::make<UIPanGestureRecognizer>(nw::weakCall(weak, &UIScrollView::onPan));
    addGestureRecognizer(pan_);
    pinch_ = UIGestureRecognizer::make<UIPinchGestureRecognizer>(nw::weakCall(weak, &UIScrollView::onPinch));
    addGestureRecognizer(pinch_);
}

// ---- content

void UIScrollView::setContentSize(CGSize size)
{
    if (size == contentSize_) return;
    contentSize_ = size;
    notify("contentSize");
}

// The offset is not held within the range, which is what lets a drag overscroll. It goes to the
// base class's setBounds, since this class's override would report the same scroll a second time.
void UIScrollView::setContentOffset(CGPoint offset)
{
    CGRect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    UIView::setBounds(b);
    didScroll();
}

// Only a changed origin counts as a scroll; a new size alone is not reported as one.
void UIScrollView::setBounds(CGRect b)
{
    CGPoint old = bounds().origin;
    UIView::setBounds(b);
    if (bounds().origin != old) didScroll();
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated)
{
    if (!animated) {
        // A running animation would otherwise overwrite this offset at its next step.
        if (motion_.kind == MotionKind::Animate) stopScrolling();
        setContentOffset(offset);
        return;
    }
    if (offset == contentOffset()) return;
    startMotion(MotionKind::Animate, offset, kAnimationDuration, false);
}

void UIScrollView::setContentInset(UIEdgeInsets inset)
{
    if (inset == contentInset_) return;
    contentInset_ = inset;
    // A deceleration under way comes to rest within the range of the new insets: a pull control
    // that ends before the bounce has (its inset going back) must not be left in view.
    if (motion_.kind == MotionKind::Decelerate) motion_.to = clampOffset(motion_.to);
    notify("contentInset");
}

CGPoint UIScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

CGPoint UIScrollView::maximumContentOffset() const
{
    CGPoint lo = minimumContentOffset();
    CGSize s = bounds().size;
    // Content 1000 high in a 600 high view with a bottom inset of 50 gives 450. Content 200 high
    // would give -350, so the start of the range wins and the view rests at the top.
    return {std::max(lo.x, contentSize_.width + contentInset_.right - s.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - s.height)};
}

CGPoint UIScrollView::clampOffset(CGPoint p) const
{
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return {clamp(p.x, lo.x, hi.x), clamp(p.y, lo.y, hi.y)};
}

// Each axis is settled on its own. With the offset at 100 and a height of 400, a rectangle from
// 450 to 550 passes the visible end at 500, so the offset becomes 150. A rectangle already in view
// leaves it unchanged.
void UIScrollView::scrollRectToVisible(CGRect rect, bool animated)
{
    CGRect b = bounds();
    CGPoint p = b.origin;
    if (rect.origin.x < p.x) p.x = rect.origin.x;
    else if (CGRectGetMaxX(rect) > p.x + b.size.width) p.x = CGRectGetMaxX(rect) - b.size.width;
    if (rect.origin.y < p.y) p.y = rect.origin.y;
    else if (CGRectGetMaxY(rect) > p.y + b.size.height) p.y = CGRectGetMaxY(rect) - b.size.height;
    setContentOffset(clampOffset(p), animated);
}

void UIScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

bool UIScrollView::canScrollHorizontally() const
{
    return alwaysBounceHorizontal || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::canScrollVertically() const
{
    return alwaysBounceVertical || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

// ---- dragging

void UIScrollView::setTrackingMode(bool on)
{
    // Each view counts at most once however often this is called, so a drag that turns into a
    // deceleration keeps one hold and releases it once.
    if (on == trackingMode_) return;
    trackingMode_ = on;
    auto& holders = trackingHolders();
    holders = std::max(0, holders + (on ? 1 : -1));
    nw::RunLoop::main().setTracking(holders > 0);
}

void UIScrollView::beginDragging()
{
    if (!scrollEnabled_ || dragging_) return;
    // Catches moving content where it is. This runs before dragging_ is set, so a deceleration's
    // hold on the tracking mode is released here and taken afresh below.
    stopScrolling();
    tracking_ = true;
    dragging_ = true;
    lockAxis_ = 0;
    setTrackingMode(true);
    if (keyboardDismissMode == UIScrollViewKeyboardDismissModeOnDrag) endEditing(true);
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void UIScrollView::dragBy(CGPoint t)
{
    if (!dragging_) return;
    // The first non-zero move picks the axis for the whole drag, with ties going to horizontal. A
    // move of (3, -5) picks 2, and sideways movement is then ignored until the next beginDragging.
    if (directionalLockEnabled && lockAxis_ == 0 && (t.x != 0 || t.y != 0))
        lockAxis_ = std::abs(t.x) >= std::abs(t.y) ? 1 : 2;
    CGPoint p = contentOffset();
    // The offset runs against the finger: moving down by 10 lowers it by 10 and brings earlier
    // content into view.
    if (canScrollHorizontally() && lockAxis_ != 2) p.x -= t.x;
    if (canScrollVertically() && lockAxis_ != 1) p.y -= t.y;
    if (!bounces) p = clampOffset(p);
    setContentOffset(p);
}

// With pages 320 wide and the offset at 400, the index is 1.25. A velocity of 300 gives page 2
// (640), -300 gives page 1 (320), and a slow release rounds to page 1. A flick past either end is
// brought back by the clamp.
CGPoint UIScrollView::pagingTarget(CGPoint v) const
{
    CGSize page = bounds().size;
    CGPoint p = contentOffset();
    auto axis = [](CGFloat offset, CGFloat size, CGFloat velocity) {
        if (size <= 0) return offset;
        CGFloat index = offset / size;
        if (velocity > kPagingFlickVelocity) index = std::floor(index) + 1;
        else if (velocity < -kPagingFlickVelocity) index = std::ceil(index) - 1;
        else index = std::round(index);
        return index * size;
    };
    return clampOffset({axis(p.x, page.width, v.x), axis(p.y, page.height, v.y)});
}

void UIScrollView::endDragging(CGPoint fingerVelocity)
{
    if (!dragging_) return;
    // Turns the finger's velocity into the content's, and drops an axis that cannot scroll or is
    // locked out, so it adds nothing to the projection or the duration.
    CGPoint v{canScrollHorizontally() && lockAxis_ != 2 ? -fingerVelocity.x : 0,
              canScrollVertically() && lockAxis_ != 1 ? -fingerVelocity.y : 0};
    CGPoint here = contentOffset();
    // Seconds of travel at the release speed: a rate of 0.998 gives 0.499, so 1000 points per
    // second carries 499 points. The rate must stay below 1, or the division breaks down.
    CGFloat k = decelerationRate / (1 - decelerationRate) / 1000;
    CGPoint projected{here.x + v.x * k, here.y + v.y * k};
    CGPoint target = pagingEnabled ? pagingTarget(v) : clampOffset(projected);
    CGPoint proposed = target;
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, {v.x / 1000, v.y / 1000}, target);
    // A target the delegate changed is used as it stands, without clamping. Writing back the
    // proposed value counts as no change.
    bool chosenByDelegate = target != proposed;
    bool decelerate = target != here;
    dragging_ = false;
    tracking_ = false;
    // Observers of the release (pull-to-refresh) may change the insets; the bounce honours them.
    notify("pan.state");
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) {
        setTrackingMode(false);
        return;
    }
    // Worked out again because the insets may have just changed: released at rest at -80, the
    // target was 0, but a top inset raised to 54 makes it -54.
    if (!chosenByDelegate) target = pagingEnabled ? pagingTarget(v) : clampOffset(projected);
    // An ease-out move whose starting speed matches the flick, within sensible bounds.
    CGFloat distance = std::hypot(target.x - here.x, target.y - here.y);
    CGFloat speed = std::hypot(v.x, v.y);
    // The ease-out curve starts at twice its average speed, so 2 * distance / speed matches the
    // flick: 499 points at 1000 points per second take 0.998 s. A release almost at rest avoids
    // the division and takes the fixed duration.
    double duration = speed > 1 ? 2 * distance / speed : kAnimationDuration;
    duration = std::clamp(duration, 0.2, pagingEnabled ? 0.5 : 2.5);
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    startMotion(MotionKind::Decelerate, target, duration, true);
}

void UIScrollView::stopScrolling()
{
    if (motion_.entry) nw::RunLoop::main().cancel(motion_.entry);
    motion_ = Motion{};
    if (decelerating_) {
        decelerating_ = false;
        // While a drag is running the hold belongs to it, and endDragging or finishMotion releases
        // it later.
        if (!dragging_) setTrackingMode(false);
    }
}

bool UIScrollView::isAnimatingScroll() const { return motion_.kind == MotionKind::Animate || motion_.kind == MotionKind::Zoom; }

void UIScrollView::onPan()
{
    switch (pan_->state()) {
    case UIGestureRecognizerStateBegan:
        lastPanTranslation_ = {};
        beginDragging();
        // Falls through so that the distance already covered when the pan was recognised also
        // moves the content.
        [[fallthrough]];
    case UIGestureRecognizerStateChanged: {
        CGPoint t = pan_->translationInView(nullptr);
        // The recogniser reports the total since the start while dragBy wants steps: totals of 12
        // and then 20 become moves of 12 and 8.
        dragBy({t.x - lastPanTranslation_.x, t.y - lastPanTranslation_.y});
        lastPanTranslation_ = t;
        break;
    }
    case UIGestureRecognizerStateEnded:
        endDragging(pan_->velocityInView(nullptr));
        break;
    case UIGestureRecognizerStateCancelled:
    case UIGestureRecognizerStateFailed:
        // A broken-off pan still has to end the drag; with no velocity the content settles on the
        // nearest page or returns within range.
        endDragging({0, 0});
        break;
    default:
        break;
    }
}

bool UIScrollView::scrollToTop()
{
    if (!scrollsToTop) return false;
    auto d = delegate();
    if (d && !d->scrollViewShouldScrollToTop(*this)) return false;
    setContentOffset({contentOffset().x, -contentInset_.top}, true);
    if (d) d->scrollViewDidScrollToTop(*this);
    return true;
}

// ---- motion on the clock

void UIScrollView::startMotion(MotionKind kind, CGPoint to, double duration, bool easeOut, CGFloat toScale)
{
    // A move that replaces a deceleration ends it: the run loop leaves the tracking mode it held
    // (else no timer of the default mode, a toast's among them, fired again while this view lives).
    if (kind != MotionKind::Decelerate) stopScrolling();
    // Needed when a deceleration is started, as the stop above is skipped then to keep
    // decelerating_ and the tracking hold.
    if (motion_.entry) nw::RunLoop::main().cancel(motion_.entry);
    auto& loop = nw::RunLoop::main();
    motion_ = Motion{kind, loop.now(), duration, contentOffset(), to, zoomScale_, toScale, easeOut, 0};
    std::weak_ptr<UIScrollView> weak = sharedAs<UIScrollView>();
    // Common modes, because a deceleration holds the loop in tracking mode and a default-mode
    // entry would wait for the very motion it drives.
    motion_.entry = loop.schedule(kStep, nw::weakCall(weak, &UIScrollView::stepMotion), nw::RunLoopMode::Common);
}

void UIScrollView::stepMotion()
{
    auto& loop = nw::RunLoop::main();
    motion_.entry = 0;
    // Progress comes from the clock, not from counting steps, so a late step catches up and the
    // move still ends on time. A zero duration finishes at once.
    double t = motion_.duration > 0 ? (loop.now() - motion_.start) / motion_.duration : 1;
    // The tolerance absorbs rounding in the summed times, which could otherwise cost an extra step
    // at the end.
    if (t >= 1 - 1e-9) return finishMotion();
    // Half the time covers three quarters of the way when easing out: 1 - 0.5 * 0.5 = 0.75.
    double f = motion_.easeOut ? 1 - (1 - t) * (1 - t) : t;
    // The scale goes first: setting it resizes the content and clamps the offset, which the
    // interpolated offset then replaces.
    if (motion_.kind == MotionKind::Zoom) setZoomScale(motion_.fromScale + (motion_.toScale - motion_.fromScale) * f);
    setContentOffset({motion_.from.x + (motion_.to.x - motion_.from.x) * f, motion_.from.y + (motion_.to.y - motion_.from.y) * f});
    std::weak_ptr<UIScrollView> weak = sharedAs<UIScrollView>();
    motion_.entry = loop.schedule(kStep, nw::weakCall(weak, &UIScrollView::stepMotion), nw::RunLoopMode::Common);
}

void UIScrollView::finishMotion()
{
    Motion m = motion_;
    // Cleared before any callback, so a motion that the delegate starts from one of them is not
    // wiped afterwards.
    motion_ = Motion{};
    if (m.kind == MotionKind::Zoom) setZoomScale(m.toScale);
    setContentOffset(m.to);
    auto d = delegate();
    switch (m.kind) {
    case MotionKind::Decelerate:
        // The state is settled before the delegate hears of the end, so it sees a view that is no
        // longer decelerating.
        decelerating_ = false;
        setTrackingMode(false);
        if (d) d->scrollViewDidEndDecelerating(*this);
        break;
    case MotionKind::Animate:
        if (d) d->scrollViewDidEndScrollingAnimation(*this);
        break;
    case MotionKind::Zoom:
        zooming_ = false;
        if (d) d->scrollViewDidEndZooming(*this, viewForZooming(), zoomScale_);
        break;
    case MotionKind::None:
        break;
    }
}

// ---- zoom

std::shared_ptr<UIView> UIScrollView::viewForZooming()
{
    auto d = delegate();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void UIScrollView::applyZoom(CGFloat scale)
{
    auto view = viewForZooming();
    if (!view) return;
    zoomScale_ = scale;
    view->setTransform(CGAffineTransformMakeScale(scale, scale));
    // Scaling works about the centre and so shifts the frame's origin. A 100 by 100 view centred
    // at (50, 50) and doubled has its frame at (-50, -50); moving the centre to (100, 100) puts it
    // back at the origin, with a content size of 200 by 200.
    CGRect f = view->frame();
    CGPoint c = view->center();
    view->setCenter({c.x - f.origin.x, c.y - f.origin.y});
    setContentSize(view->frame().size);
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void UIScrollView::setZoomScale(CGFloat scale)
{
    if (!viewForZooming()) return;
    // If the maximum is below the minimum, the minimum wins. With both at their default of 1 the
    // scale cannot change.
    scale = clamp(scale, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    applyZoom(scale);
    setContentOffset(clampOffset(contentOffset()));
}

void UIScrollView::setZoomScale(CGFloat scale, bool animated)
{
    if (!animated) return setZoomScale(scale);
    auto view = viewForZooming();
    if (!view) return;
    scale = clamp(scale, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    zooming_ = true;
    // The offset the zoom ends at: the same content point stays at the centre, within range.
    CGSize b = bounds().size;
    // The centre in unscaled content points: offset 0, width 320 and scale 1 give 160. Zooming to
    // 2 then ends at 160 * 2 - 160 = 160.
    CGPoint centre{(contentOffset().x + b.width / 2) / zoomScale_, (contentOffset().y + b.height / 2) / zoomScale_};
    CGSize size = view->bounds().size;
    CGPoint lo = minimumContentOffset();
    // The range is worked out from the final scale, since contentSize_ still describes the present
    // one and maximumContentOffset would be too small when zooming in.
    CGPoint to{clamp(centre.x * scale - b.width / 2, lo.x, std::max(lo.x, size.width * scale + contentInset_.right - b.width)),
               clamp(centre.y * scale - b.height / 2, lo.y, std::max(lo.y, size.height * scale + contentInset_.bottom - b.height))};
    startMotion(MotionKind::Zoom, to, kAnimationDuration, false, scale);
}

void UIScrollView::zoomToRect(CGRect rect, bool animated)
{
    auto view = viewForZooming();
    if (!view || rect.size.width <= 0 || rect.size.height <= 0) return;
    CGSize b = bounds().size;
    // The smaller ratio lets the whole rectangle fit: 100 by 100 in a 320 by 480 view gives 3.2,
    // not 4.8. The size check above keeps zero out of the divisions.
    CGFloat scale = std::min(b.width / rect.size.width, b.height / rect.size.height);
    scale = clamp(scale, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    CGSize size = view->bounds().size;
    CGPoint lo = minimumContentOffset();
    CGPoint to{clamp(CGRectGetMidX(rect) * scale - b.width / 2, lo.x,
                     std::max(lo.x, size.width * scale + contentInset_.right - b.width)),
               clamp(CGRectGetMidY(rect) * scale - b.height / 2, lo.y,
                     std::max(lo.y, size.height * scale + contentInset_.bottom - b.height))};
    if (animated) {
        zooming_ = true;
        startMotion(MotionKind::Zoom, to, kAnimationDuration, false, scale);
        return;
    }
    // Must come before the offset, as clampOffset reads the content size that the new scale sets.
    setZoomScale(scale);
    setContentOffset(clampOffset(to));
}

void UIScrollView::onPinch()
{
    auto view = viewForZooming();
    if (!view) return;
    auto d = delegate();
    switch (pinch_->state()) {
    case UIGestureRecognizerStateBegan:
        zooming_ = true;
        pinchStartScale_ = zoomScale_;
        if (d) d->scrollViewWillBeginZooming(*this, view);
        [[fallthrough]];
    case UIGestureRecognizerStateChanged:
        // The pinch's scale is relative to its start, so it multiplies the scale saved then: 1.5
        // and a pinch of 2 give 3. Using the current scale would compound at every change.
        setZoomScale(pinchStartScale_ * pinch_->scale);
        break;
    case UIGestureRecognizerStateEnded:
    case UIGestureRecognizerStateCancelled:
        setZoomScale(pinchStartScale_ * pinch_->scale);
        zooming_ = false;
        if (d) d->scrollViewDidEndZooming(*this, view, zoomScale_);
        break;
    default:
        break;
    }
}

// ---- observation

void UIScrollView::didScroll()
{
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    notify("contentOffset");
}

int UIScrollView::addObserverForKeyPath(const std::string& keyPath, Observer observer)
{
    // Tokens count up and are not reused, so removing an old one cannot hit a later observer.
    int token = nextObserver_++;
    observers_.emplace_back(token, keyPath, std::move(observer));
    return token;
}

void UIScrollView::removeObserver(int token)
{
    std::erase_if(observers_, [token](const auto& o) { return std::get<0>(o) == token; });
}

void UIScrollView::notify(const std::string& keyPath)
{
    // Observers may add or remove others while being called. Working from a list of tokens skips
    // those removed meanwhile and leaves new ones for the next change.
    std::vector<int> tokens;
    for (auto& o : observers_)
        if (std::get<1>(o) == keyPath) tokens.push_back(std::get<0>(o));
    for (int token : tokens) {
        auto it = std::find_if(observers_.begin(), observers_.end(), [token](const auto& o) { return std::get<0>(o) == token; });
        if (it == observers_.end()) continue;
        // Called through a copy, because a change to the list during the call could move or
        // destroy the stored function.
        auto fn = std::get<2>(*it);
        fn(*this);
    }
}

// ---- refresh slots

void UIScrollView::setRefreshHeader(const std::shared_ptr<nw::RefreshComponent>& header)
{
    if (refreshHeader_ == header) return;
    if (refreshHeader_) refreshHeader_->removeFromSuperview();
    refreshHeader_ = header;
    // Index 0 places it behind the other subviews. A null header just empties the slot.
    if (header) insertSubview(header, 0);
}

void UIScrollView::setRefreshFooter(const std::shared_ptr<nw::RefreshComponent>& footer)
{
    if (refreshFooter_ == footer) return;
    if (refreshFooter_) refreshFooter_->removeFromSuperview();
    refreshFooter_ = footer;
    if (footer) insertSubview(footer, 0);
}
