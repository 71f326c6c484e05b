#include "platform/graphics/image_ref.hpp"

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
    if (!image || !provider()) return CGSizeZero;
    return provider()(*image);
}

}  // namespace nw
