#include "platform/ui/drawn_pictures.hpp"

#include "platform/graphics/context.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/ui/view.hpp"

namespace nw {

namespace {

// The size in points a view draws a picture at: its own when its content mode scales the picture,
// none (the picture whole) otherwise.
CGSize pictureDrawnSize(const UIView& view)
{
    const UIViewContentMode mode = view.contentMode;
    const bool scales = mode == UIViewContentModeScaleToFill || mode == UIViewContentModeRedraw ||
                        mode == UIViewContentModeScaleAspectFit || mode == UIViewContentModeScaleAspectFill;
    return scales ? view.bounds().size : CGSizeZero;
}

}  // namespace

std::shared_ptr<UIImage> pictureForView(const UIView& view, const std::string& source, const std::string& bytes)
{
    return DecodedImageCache::shared().imageForData(source, bytes, pictureDrawnSize(view));
}

std::shared_ptr<UIImage> pictureShownOnce(const UIView& view, const std::string& bytes)
{
    const CGSize points = pictureDrawnSize(view);
    const CGFloat scale = screenScale();
    return imageWithDataCoveringPixels(bytes, CGSizeMake(points.width * scale, points.height * scale));
}

}  // namespace nw
