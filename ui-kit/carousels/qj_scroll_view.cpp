/*
 * Keeps one zoomed view fitted, centred and steady while zoom, content size or bounds change.
 * Every layout pass compares the bounds with the size seen last time and, on a change, either
 * refits the view or recomputes the offset from the values saved before it. Most steps look the
 * view up through the scroll view's delegate, so a view given to addViewForZooming takes part only
 * if the delegate returns it.
 */
#include "ui-kit/carousels/qj_scroll_view.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Rounding as the picture arithmetic does it: in 32-bit floats, halves away from zero.
CGFloat roundedOffset(CGFloat x) { return std::round(static_cast<float>(x)); }

}  // namespace

void QJScrollView::initWithFrame(CGRect frame)
{
    UIScrollView::initWithFrame(frame);
    prevBoundsSize = bounds().size;
    prevContentOffset = contentOffset();
    fitOnSizeChange = false;
    upscaleToFitOnSizeChange = true;
    stickToBounds = false;
    centerZoomingView = true;
}

std::shared_ptr<UIView> QJScrollView::zoomView() { return UIScrollView::viewForZooming(); }

void QJScrollView::addViewForZooming(const std::shared_ptr<UIView>& view)
{
    if (viewForZooming_) viewForZooming_->removeFromSuperview();
    viewForZooming_ = view;
    if (view) addSubview(view);
}

void QJScrollView::scaleToFit()
{
    if (!zoomView()) return;
    // The order matters: the zoom goes to the minimum just computed for the current view and
    // bounds.
    setMinimumZoomScaleToFit();
    setZoomScale(minimumZoomScale);
}

void QJScrollView::setAllowScale(bool allow)
{
    allowScale_ = allow;
    if (!allow) {
        if (singleTap_ && doubleTap_) {
            removeGestureRecognizer(singleTap_);
            removeGestureRecognizer(doubleTap_);
        }
        maximumZoomScale = 1.0;
        return;
    }
    if (singleTap_ || doubleTap_) return;
    std::weak_ptr<QJScrollView> weak = sharedAs<QJScrollView>();
    auto self = sharedAs<QJScrollView>();
    // The view owns its recognisers, so the handlers capture it weakly to avoid keeping it alive
    // through them.
    singleTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>(self, "_singleTapped:", [weak](const auto& r) {
        if (auto view = weak.lock()) view->singleTapped(r);
    });
    doubleTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>(self, "_doubleTapped:", [weak](const auto& r) {
        if (auto view = weak.lock()) view->doubleTapped(r);
    });
    doubleTap_->numberOfTapsRequired = 2;
    addGestureRecognizer(singleTap_);
    addGestureRecognizer(doubleTap_);
    // Makes a single tap wait until a double tap is ruled out; otherwise the first tap of a double
    // tap would be reported as a single one.
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
}

void QJScrollView::setContentSize(CGSize size)
{
    UIScrollView::setContentSize(size);
    centerScrollViewContent();
}

void QJScrollView::setZoomScale(CGFloat scale)
{
    UIScrollView::setZoomScale(scale);
    const CGSize size = contentSize();
    // Calls the base version so that centring runs once, after the rounding. A width of 400.6
    // becomes 400.
    UIScrollView::setContentSize({std::floor(size.width), std::floor(size.height)});
    centerScrollViewContent();
}

void QJScrollView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    if (bounds().size != prevBoundsSize) {
        // Pages with isTopRatio set skip the offset adjustment, so their picture keeps the place
        // its owner gave it.
        if (fitOnSizeChange) scaleToFit();
        else if (!isTopRatio) adjustContentOffset();
        prevBoundsSize = bounds().size;
    }
    // Saved on every pass, because adjustContentOffset needs the offset from before the next size
    // change.
    prevContentOffset = contentOffset();
    centerScrollViewContent();
}

void QJScrollView::setMinimumZoomScaleToFit()
{
    auto view = zoomView();
    if (!view) return;
    const CGSize B = bounds().size;
    const CGSize V = view->bounds().size;
    if (V.width <= 0 || V.height <= 0) return;
    // The smaller ratio makes the whole view fit. In 400 x 400, a 1000 x 500 view gives 0.4, while
    // a 200 x 100 view gives 2 and is held at 1.
    const CGFloat s = std::min(B.width / V.width, B.height / V.height);
    minimumZoomScale = s <= 1 ? s : 1;
}

void QJScrollView::centerScrollViewContent()
{
    if (!centerZoomingView) return;
    auto view = zoomView();
    if (!view) return;
    const CGSize B = bounds().size;
    CGRect F = view->frame();
    // A frame 300 wide in bounds of 400 starts at 50. One that is wider starts at 0, so scrolling
    // can reach its left edge.
    F.origin.x = B.width > F.size.width ? roundedOffset((B.width - F.size.width) / 2) : 0;
    F.origin.y = B.height > F.size.height ? roundedOffset((B.height - F.size.height) / 2) : 0;
    view->setFrame(F);
}

void QJScrollView::increaseScaleIfNeeded()
{
    setMinimumZoomScaleToFit();
    if (zoomScale() < minimumZoomScale) setZoomScale(minimumZoomScale);
}

void QJScrollView::adjustContentOffset()
{
    auto view = zoomView();
    if (!view) return;
    const CGPoint P = prevContentOffset;
    const CGSize B = prevBoundsSize;
    const CGRect F = view->frame();
    const CGFloat z = zoomScale() > 0 ? zoomScale() : 1;
    // Finds the point of the unscaled view that was in the middle. With offset 200, old width 400,
    // origin 0 and zoom 2 it is (200 + 200) / 2 = 200.
    CGFloat cx = (P.x + roundedOffset(B.width / 2) - F.origin.x) / z;
    CGFloat cy = (P.y + roundedOffset(B.height / 2) - F.origin.y) / z;
    // A view that was scrolled right up to an edge is held at that edge instead of at its middle
    // point.
    if (stickToBounds) {
        const CGSize C = contentSize();
        if (C.width > B.width) {
            if (P.x == 0) cx = 0;
            else if (P.x + B.width == roundedOffset(C.width)) cx = view->bounds().size.width;
        }
        if (C.height > B.height) {
            if (P.y == 0) cy = 0;
            else if (P.y + B.height == roundedOffset(C.height)) cy = view->bounds().size.height;
        }
    }
    // May raise the zoom, so the content size, scale and frame are read again only after it.
    if (upscaleToFitOnSizeChange) increaseScaleIfNeeded();

    const CGSize b = bounds().size;
    const CGSize C = contentSize();
    const CGFloat z2 = zoomScale();
    CGRect frame = view->frame();
    CGPoint offset{};
    if (C.width > b.width) {
        // Continuing the example, a new width of 300 with content 800 wide gives 200 * 2 - 150 =
        // 250, which puts point 200 back in the middle. The clamp keeps the offset within the
        // content.
        offset.x = std::clamp(cx * z2 - roundedOffset(b.width / 2), CGFloat(0), C.width - b.width);
        frame.origin.x = 0;
    }
    if (C.height > b.height) {
        offset.y = std::clamp(cy * z2 - roundedOffset(b.height / 2), CGFloat(0), C.height - b.height);
        frame.origin.y = 0;
    }
    view->setFrame(frame);
    setContentOffset(offset);
}

void QJScrollView::singleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (auto listener = tapDelegate.lock()) listener->singleTap(recognizer);
}

void QJScrollView::doubleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    auto view = zoomView();
    if (view) {
        if (zoomScale() != minimumZoomScale) {
            setZoomScale(minimumZoomScale, true);
        } else {
            const CGPoint point = recognizer->locationInView(view);
            const CGSize b = bounds().size;
            // The rectangle is what fills the bounds at maximum scale. With bounds 400 x 800 and a
            // maximum of 2 it is 200 x 400, centred on the tapped point in the view's own
            // coordinates.
            const CGFloat w = b.width / maximumZoomScale;
            const CGFloat h = b.height / maximumZoomScale;
            zoomToRect({{point.x - w / 2, point.y - h / 2}, {w, h}}, true);
        }
    }
    // The listener is told even when there was no view to zoom.
    if (auto listener = tapDelegate.lock()) listener->doubleTap(recognizer);
}
