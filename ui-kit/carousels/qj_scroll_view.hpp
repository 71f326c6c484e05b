#pragma once
// A scroll view that shows one zoomable view (a picture) the way a photo viewer does: fitted into
// the bounds without being enlarged, centred while smaller than the bounds, a double tap zooms into
// the tapped point up to the maximum scale and a second one returns to the fitted scale, and a size
// change either refits the picture or keeps the point in the middle in the middle. The zoomed view
// is the one the scroll view's delegate answers for zooming; without it nothing here happens.
#include <memory>

#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/scroll_view.hpp"

class QJScrollViewDelegate {
public:
    virtual ~QJScrollViewDelegate() = default;
    virtual void singleTap(const std::shared_ptr<UIGestureRecognizer>& /*recognizer*/) {}
    virtual void doubleTap(const std::shared_ptr<UIGestureRecognizer>& /*recognizer*/) {}
};

class QJScrollView : public UIScrollView {
public:
    void initWithFrame(CGRect frame) override;

    bool fitOnSizeChange = false;
    bool upscaleToFitOnSizeChange = true;
    bool stickToBounds = false;
    bool centerZoomingView = true;
    bool isTopRatio = false;
    std::weak_ptr<QJScrollViewDelegate> tapDelegate;
    CGSize prevBoundsSize{};
    CGPoint prevContentOffset{};

    bool allowScale() const { return allowScale_; }
    // NO removes the tap recognisers and caps the zoom at 1; YES installs them once.
    void setAllowScale(bool allow);
    std::shared_ptr<UITapGestureRecognizer> singleTapGestureRecognizer() const { return singleTap_; }
    std::shared_ptr<UITapGestureRecognizer> doubleTapGestureRecognizer() const { return doubleTap_; }

    std::shared_ptr<UIView> viewForZooming() const { return viewForZooming_; }
    // Replaces the previous zoomed view (taken out of the tree) and adds the new one.
    void addViewForZooming(const std::shared_ptr<UIView>& view);
    // Minimum zoom = the fitted scale, and zooms to it.
    void scaleToFit();

    void setContentSize(CGSize size) override;
    // Rounds the content size down to whole points afterwards.
    void setZoomScale(CGFloat scale) override;
    using UIScrollView::setZoomScale;
    void layoutSubviews() override;

    // The tap handlers.
    void singleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void doubleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer);

private:
    std::shared_ptr<UIView> zoomView();
    void setMinimumZoomScaleToFit();
    void centerScrollViewContent();
    void adjustContentOffset();
    void increaseScaleIfNeeded();

    bool allowScale_ = false;
    std::shared_ptr<UIView> viewForZooming_;
    std::shared_ptr<UITapGestureRecognizer> singleTap_;
    std::shared_ptr<UITapGestureRecognizer> doubleTap_;
};
