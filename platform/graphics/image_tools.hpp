#pragma once
// Picture operations made of drawing into a fresh bitmap: each gives a new picture and leaves the
// given one as it is; none for no picture.
#include <memory>

#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/graphics/image.hpp"

namespace nw {

// Redrawn with its orientation applied: the same size, orientation up.
std::shared_ptr<UIImage> uprightImage(const std::shared_ptr<UIImage>& image);
// Stretched to `size` points at `scale` pixels each (0: the screen's scale); aspect not kept.
std::shared_ptr<UIImage> imageScaledToSize(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat scale = 1);
// The size times `factor`, at scale 1.
std::shared_ptr<UIImage> imageScaledByFactor(const std::shared_ptr<UIImage>& image, CGFloat factor);
// The part inside `rect`, in pixels of the upright picture; the scale is kept.
std::shared_ptr<UIImage> imageCroppedToRect(const std::shared_ptr<UIImage>& image, CGRect rect);
// The largest centred part whose width / height is `ratio`.
std::shared_ptr<UIImage> imageCroppedToRatio(const std::shared_ptr<UIImage>& image, CGFloat ratio);
// Stretched to `size` and clipped to a rounded rectangle of `radius`, transparent outside.
std::shared_ptr<UIImage> roundedImage(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat radius,
                                      CGFloat scale = 0);
// The colour where the picture is opaque, transparent elsewhere (the destination-in blend).
std::shared_ptr<UIImage> tintedImage(const std::shared_ptr<UIImage>& image, const UIColor& color, CGFloat scale = 0);
// A picture filled with one colour (1 x 1 by default), at scale 1.
std::shared_ptr<UIImage> imageWithColor(const UIColor& color, CGSize size = {1, 1});

}  // namespace nw
