#include "platform/ui/image_view.hpp"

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

std::shared_ptr<UIImage> UIImageView::displayedImage() const
{
    if (highlighted && highlightedImage) return highlightedImage;
    return image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const { return nw::imageSize(image_); }
