#pragma once
// Views hold images as std::shared_ptr<UIImage>; the image class itself (decoding, scaling,
// drawing) belongs to the drawing side, which also tells the views an image's size in points
// through the provider below. Without a provider every image measures zero.
#include <functional>
#include <memory>

#include "platform/graphics/geometry.hpp"

class UIImage;

namespace nw {

using ImageSizeProvider = std::function<CGSize(const UIImage&)>;
void setImageSizeProvider(ImageSizeProvider provider);
CGSize imageSize(const std::shared_ptr<UIImage>& image);

}  // namespace nw
