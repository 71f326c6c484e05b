#include "platform/ui/drawn_pictures.hpp"

#include "platform/graphics/image_cache.hpp"
#include "platform/ui/view.hpp"

namespace nw {

std::shared_ptr<UIImage> pictureForView(const UIView& view, const std::string& source, const std::string& bytes)
{
    const UIViewContentMode mode = view.contentMode;
    const bool scales = mode == UIViewContentModeScaleToFill || mode == UIViewContentModeRedraw ||
                        mode == UIViewContentModeScaleAspectFit || mode == UIViewContentModeScaleAspectFill;
    return DecodedImageCache::shared().imageForData(source, bytes, scales ? view.bounds().size : CGSizeZero);
}

}  // namespace nw
