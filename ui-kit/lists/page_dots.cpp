/*
 * Draws page dots and marks the current one. In TQPageControl the count, the alignment and the
 * width give the left edge of the row, and both the grey dots and the red one take their frames
 * from it. Only a tap sends the value-changed event; setting the page or the count in code does
 * not. HHPageController lets the system control lay out its dots first and then changes their
 * size, place and colour.
 */
#include "ui-kit/lists/page_dots.hpp"

#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"

// ---- TQPageControl

void TQPageControl::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    currentPageImageView = UIImageView::withImage(UIImage::imageNamed("banner_circle_red@2x.png"));
    addSubview(currentPageImageView);
    contentHorizontalAlignment = UIControlContentHorizontalAlignmentCenter;
    contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;
    // The control holds its recogniser, so the recogniser's action refers to the control weakly to
    // avoid a cycle.
    std::weak_ptr<TQPageControl> weak = std::static_pointer_cast<TQPageControl>(shared_from_this());
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        shared_from_this(), "tapSelf:", nw::weakForward(weak, &TQPageControl::tapSelf)));
}

CGFloat TQPageControl::rowLeft() const
{
    const CGFloat width = bounds().size.width;
    // The row counts a full pitch for each dot, the 4-point gap after the last one included. Five
    // pages in a width of 100 give a row of 70 and, centred, a left edge of 15; aligned right, the
    // edge is 30 and the last dot ends at 96.
    const CGFloat row = kDotPitch * static_cast<CGFloat>(numberOfPages_);
    switch (contentHorizontalAlignment) {
    case UIControlContentHorizontalAlignmentLeft:
        return 0;
    case UIControlContentHorizontalAlignmentRight:
        return width - row;
    default:
        return (width - row) / 2;
    }
}

CGRect TQPageControl::dotFrame(long index) const
{
    return CGRectMake(rowLeft() + kDotPitch * static_cast<CGFloat>(index), (bounds().size.height - kDotSize) / 2,
                      kDotSize, kDotSize);
}

void TQPageControl::setNumberOfPages(long numberOfPages)
{
    numberOfPages_ = numberOfPages;
    for (auto& dot : imageViewMutableArray) dot->removeFromSuperview();
    imageViewMutableArray.clear();
    const auto grey = UIImage::imageNamed("banner_circle_gray@2x.png");
    for (long i = 0; i < numberOfPages; ++i) {
        auto dot = UIView::make<UIImageView>(dotFrame(i));
        dot->setImage(grey);
        addSubview(dot);
        imageViewMutableArray.push_back(dot);
    }
    // Added again so that it lies above the grey dots.
    addSubview(currentPageImageView);
    // With page 3 current, a new count of 5 keeps it, while a count of 3 leaves pages 0 to 2 and
    // goes back to page 0.
    if (currentPage_ != 0 && currentPage_ < numberOfPages) {
        // The row may have moved with the new count: the red dot follows it.
        placeCurrentDot();
    } else {
        setCurrentPage(0);
    }
}

void TQPageControl::setCurrentPage(long currentPage)
{
    // Page 0 is exempt because a new count can move the row while the page stays 0, and
    // setNumberOfPages relies on this call to place the red dot.
    if (currentPage != 0 && currentPage == currentPage_) return;
    currentPage_ = currentPage;
    placeCurrentDot();
}

void TQPageControl::placeCurrentDot()
{
    CGRect frame = dotFrame(currentPage_);
    // Without pages the red dot shrinks to nothing; a later count above zero brings it back at
    // full size.
    if (numberOfPages_ == 0) frame.size = CGSizeZero;
    currentPageImageView->setFrame(frame);
}

void TQPageControl::tapSelf(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (!recognizer || recognizer->state() != UIGestureRecognizerStateEnded) return;
    const CGFloat x = recognizer->locationInView(sharedView()).x;
    long page = currentPage_;
    if (x < currentPageImageView->frame().origin.x) {
        if (currentPage_ == 0) return;
        page = currentPage_ - 1;
    } else {
        // A tap on the red dot itself counts as forward. With no pages the limit is -1, so the tap
        // ends here.
        if (currentPage_ >= numberOfPages_ - 1) return;
        page = currentPage_ + 1;
    }
    setCurrentPage(page);
    // Sent after the page is set, so that a listener reading currentPage() gets the new one.
    sendActionsForControlEvents(UIControlEventValueChanged);
}

// ---- HHPageController

void HHPageController::setCurrentPage(long page)
{
    UIPageControl::setCurrentPage(page);
    // Called directly, so the dots change within this call and not at the next layout pass.
    layoutSubviews();
}

void HHPageController::layoutSubviews()
{
    UIPageControl::layoutSubviews();
    restyleDots();
}

void HHPageController::endTracking(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event)
{
    UIPageControl::endTracking(touch, event);
    layoutSubviews();
}

void HHPageController::restyleDots()
{
    const auto& dots = subviews();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const auto& dot = dots[i];
        CGRect frame = dot->frame();
        frame.size = CGSizeMake(8, 8);
        // Relies on the subviews being the dots in page order.
        const bool current = static_cast<long>(i) == currentPage();
        // The raise is relative to the present frame, so the system layout has to reset the dots
        // before each restyling; otherwise the current dot would climb 2 points every time.
        if (current) frame.origin.y -= 2;
        dot->setFrame(frame);
        dot->layer()->cornerRadius = 4;
        dot->setClipsToBounds(true);
        dot->setBackgroundColor(current ? UIColor::redColor() : UIColor::greenColor());
    }
}
