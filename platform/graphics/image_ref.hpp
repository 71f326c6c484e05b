#pragma once
// Views hold images as std::shared_ptr<UIImage>; the image class itself (decoding, scaling,
// drawing) is in image.hpp. A provider may stand in for an image's size in points; without one an
// image measures its own size.
#include <functional>
#include <memory>

#include "platform/graphics/geometry.hpp"

class UIImage;

namespace nw {

using ImageSizeProvider = std::function<CGSize(const UIImage&)>;
void setImageSizeProvider(ImageSizeProvider provider);
CGSize imageSize(const std::shared_ptr<UIImage>& image);

}  // namespace nw
