/*
 * Keeps one process-wide provider that each set replaces; an empty one restores measuring, and a
 * null image never reaches it.
 */
#include "platform/graphics/image_ref.hpp"

#include "platform/graphics/image.hpp"

namespace nw {
namespace {

ImageSizeProvider& provider()
{
    static ImageSizeProvider p;
    return p;
}

}  // namespace

void setImageSizeProvider(ImageSizeProvider p) { provider() = std::move(p); }

CGSize imageSize(const std::shared_ptr<UIImage>& image)
{
    if (!image) return CGSizeZero;
    return provider() ? provider()(*image) : image->size();
}

}  // namespace nw
