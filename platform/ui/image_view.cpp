/*
 * Shows a still, highlighted or animated picture. The animation frame is not stored but worked out
 * from the run loop's clock at each query, so displayedImage and isAnimating follow the time
 * passed since startAnimating.
 */
#include "platform/ui/image_view.hpp"

#include <cmath>

#include "platform/core/run_loop.hpp"

std::shared_ptr<UIImageView> UIImageView::withImage(const std::shared_ptr<UIImage>& image)
{
    auto view = UIView::make<UIImageView>({{0, 0}, nw::imageSize(image)});
    view->setImage(image);
    return view;
}

void UIImageView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    userInteractionEnabled = false;
}

void UIImageView::setImage(std::shared_ptr<UIImage> image)
{
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::startAnimating()
{
    // Without images no animation starts. Calling again restarts from the first frame.
    animating_ = !animationImages.empty();
    animationStart_ = nw::RunLoop::main().now();
    setNeedsDisplay();
}

long UIImageView::currentAnimationIndex() const
{
    if (!animating_ || animationImages.empty()) return -1;
    const auto count = static_cast<long>(animationImages.size());
    const double interval = animationDuration > 0 ? animationDuration / static_cast<double>(count) : 1.0 / 30.0;
    // Times are seconds since 1970, so a difference carries rounding of a few tenths of a
    // microsecond: a small allowance lets a frame boundary reached exactly count as reached.
    const double shown = std::max(0.0, nw::RunLoop::main().now() - animationStart_) / interval + 1e-4;
    const auto frames = static_cast<long>(std::floor(shown));
    // A repeat count of zero or less loops without end.
    if (animationRepeatCount > 0 && frames >= count * animationRepeatCount) return -1;
    return frames % count;
}

bool UIImageView::isAnimating() const { return currentAnimationIndex() >= 0; }

std::shared_ptr<UIImage> UIImageView::displayedImage() const
{
    // A running animation wins over highlighting; when it runs out, the still picture returns.
    if (const long index = currentAnimationIndex(); index >= 0) return animationImages[static_cast<std::size_t>(index)];
    if (highlighted && highlightedImage) return highlightedImage;
    return image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const { return nw::imageSize(image_); }
