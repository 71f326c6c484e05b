/*
 * Pages through web pictures with three reused image views and a row of dots made from pictures.
 * New addresses go through setImageURLs, which rebuilds the dots and restarts at item 0; refersh
 * then loads the current item and its neighbours and marks the current dot. The placeholder and
 * dot names are fixed in make, before any view is built.
 */
#include "ui-kit/carousels/picture_carousel.hpp"

#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace nw {

std::shared_ptr<PictureCarousel> PictureCarousel::make(CGRect frame, const std::string& placeholder,
                                                       const std::string& currentDot, const std::string& otherDot)
{
    auto carousel = UIView::make<PictureCarousel>(frame);
    carousel->placeholder_ = placeholder;
    carousel->currentDot_ = currentDot;
    carousel->otherDot_ = otherDot;
    // Must follow the three names, since build already shows placeholder_ in each page.
    carousel->build(frame);
    return carousel;
}

void PictureCarousel::build(CGRect frame)
{
    const CGFloat w = frame.size.width, h = frame.size.height;
    auto strip = makeStrip();
    std::weak_ptr<PictureCarousel> weak = sharedAs<PictureCarousel>();
    for (int k = 0; k < 3; ++k) {
        auto page = UIView::make<UIImageView>(CGRectMake(k * w, 0, w, h));
        page->contentMode = UIViewContentModeScaleAspectFill;
        // Aspect fill lets a picture overflow its view, so without clipping it would spill onto
        // the neighbouring pages.
        page->setClipsToBounds(true);
        page->setImage(UIImage::imageNamed(placeholder_));
        page->userInteractionEnabled = true;
        page->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
            shared_from_this(), "tap:", nw::weakCall(weak, &PictureCarousel::tapped)));
        strip->addSubview(page);
        pages_.push_back(page);
    }
    addSubview(strip);
    dotRow_ = UIView::make(CGRectMake(0, h - 16, w, kDotSize));
    // Lets a tap on the dots fall through to the page beneath.
    dotRow_->userInteractionEnabled = false;
    addSubview(dotRow_);
    centreStrip();
}

void PictureCarousel::setImageURLs(std::vector<std::string> urls)
{
    urls_ = std::move(urls);
    // The dots must exist before the restart, because refersh gives them their pictures.
    layoutDots();
    restartFromFirstItem(true);
}

void PictureCarousel::layoutDots()
{
    for (auto& dot : dots_) dot->removeFromSuperview();
    dots_.clear();
    const auto count = static_cast<CGFloat>(urls_.size());
    if (urls_.size() < 2) return;
    // Three pictures in a frame 320 wide give a row of 2 * 12 + 7 = 31, so the dots start at
    // 144.5, 156.5 and 168.5. With fewer than two pictures the old dots are removed and none are
    // made.
    const CGFloat rowWidth = (count - 1) * kDotPitch + kDotSize;
    const CGFloat left = (frame().size.width - rowWidth) / 2;
    for (std::size_t i = 0; i < urls_.size(); ++i) {
        auto dot =
            UIView::make<UIImageView>(CGRectMake(left + static_cast<CGFloat>(i) * kDotPitch, 0, kDotSize, kDotSize));
        dotRow_->addSubview(dot);
        dots_.push_back(dot);
    }
}

void PictureCarousel::refersh(long index)
{
    centreStrip();
    const long count = itemCount();
    if (count == 0 || index < 0 || index >= count) return;
    // With two pictures and index 0 this is {1, 0, 1}: the same neighbour waits on both sides.
    const long shown[3] = {wrapped(index - 1, count), index, wrapped(index + 1, count)};
    for (int k = 0; k < 3; ++k) show(pages_[static_cast<std::size_t>(k)], urls_[static_cast<std::size_t>(shown[k])]);
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setImage(UIImage::imageNamed(static_cast<long>(i) == index ? currentDot_ : otherDot_));
    if (auto strip = scrollView()) {
        const CGFloat w = strip->frame().size.width;
        strip->setContentSize(count == 1 ? CGSizeMake(w, 0) : CGSizeMake(3 * w, 0));
    }
}

void PictureCarousel::show(const std::shared_ptr<UIImageView>& page, const std::string& url)
{
    showWebPicture(page, url, placeholder_);
}

void PictureCarousel::tapped()
{
    // Calling an empty std::function would throw, so a carousel without a callback ignores taps.
    if (urls_.empty() || !onTap) return;
    onTap(currentIndex);
}

}  // namespace nw
