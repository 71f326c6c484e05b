#pragma once
// Page dots for banners and picture strips.
//
// TQPageControl: a row of grey dot pictures, 10 x 10 points on a 14-point pitch, with one red dot
// over the current page. The row sits by the control's content horizontal alignment (centre, left
// or right) and is centred vertically. A tap left of the red dot moves one page back, elsewhere one
// page forward, and sends the value-changed event; a tap beyond the first or last page does nothing.
//
// HHPageController: a system page control whose dots become 8 x 8 circles on every page change,
// the current one red and raised by 2 points, the others green.
#include <memory>
#include <vector>

#include "platform/ui/controls.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"

class TQPageControl : public UIControl {
public:
    static constexpr CGFloat kDotSize = 10;
    static constexpr CGFloat kDotPitch = 14;

    void initWithFrame(CGRect frame) override;

    long numberOfPages() const { return numberOfPages_; }
    // Rebuilds the grey dots; keeps a non-zero current page that still exists (the red dot moves
    // with the row), otherwise goes to page 0.
    void setNumberOfPages(long numberOfPages);
    long currentPage() const { return currentPage_; }
    // Places the red dot over the page. Setting the page it already has does nothing, except for
    // page 0, which is always placed again.
    void setCurrentPage(long currentPage);

    // The tap recogniser's action: acts when the tap has ended.
    void tapSelf(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    // The red dot ("banner_circle_red@2x.png") and the grey dots ("banner_circle_gray@2x.png"),
    // one per page.
    std::shared_ptr<UIImageView> currentPageImageView;
    std::vector<std::shared_ptr<UIImageView>> imageViewMutableArray;

private:
    // The left edge of the row for the current alignment and width.
    CGFloat rowLeft() const;
    CGRect dotFrame(long index) const;
    void placeCurrentDot();

    long numberOfPages_ = 0;
    long currentPage_ = 0;
};

class HHPageController : public UIPageControl {
public:
    // The system control sets the page, then the dots are restyled.
    void setCurrentPage(long page);
    // The system control's layout puts the dots back at their own size; they are restyled after it.
    void layoutSubviews() override;

protected:
    void endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

private:
    void restyleDots();
};
