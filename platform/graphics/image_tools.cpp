/*
 * Makes pictures by two routes. Scaling, rounding, tinting and plain fills paint through drawn(),
 * which opens a bitmap context, runs the caller's lambda and closes it; turning upright and
 * cropping work on the CGImage's pixels and carry the source scale over. Factor scaling and ratio
 * cropping only compute a size or rectangle for their general counterpart.
 */
#include "platform/graphics/image_tools.hpp"

#include <cmath>

#include "platform/graphics/context.hpp"

namespace nw {
namespace {

// Runs `draw` in a fresh current context and returns its picture.
template <class Draw>
std::shared_ptr<UIImage> drawn(CGSize size, CGFloat scale, Draw draw)
{
    if (size.width <= 0 || size.height <= 0) return nullptr;
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    CGContext* c = UIGraphicsGetCurrentContext();
    if (c) draw(*c);
    auto out = c ? UIGraphicsGetImageFromCurrentImageContext() : nullptr;
    // Pairs with the begin above even when no context came, and must follow the image's retrieval
    // because it pops the context.
    UIGraphicsEndImageContext();
    return out;
}

}  // namespace

std::shared_ptr<UIImage> uprightImage(const std::shared_ptr<UIImage>& image)
{
    if (!image || !image->CGImage()) return nullptr;
    return UIImage::imageWithCGImage(orientedBitmap(image->CGImage(), image->imageOrientation()), image->scale());
}

std::shared_ptr<UIImage> imageScaledToSize(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat scale)
{
    if (!image) return nullptr;
    return drawn(size, scale, [&](CGContext&) { image->drawInRect(CGRectMake(0, 0, size.width, size.height)); });
}

std::shared_ptr<UIImage> imageScaledByFactor(const std::shared_ptr<UIImage>& image, CGFloat factor)
{
    if (!image || factor <= 0) return nullptr;
    const CGSize s = image->size();
    // At scale 1 a point is a pixel: 100 x 50 points at scale 2, by 0.5, becomes 50 x 25 pixels.
    return imageScaledToSize(image, CGSizeMake(s.width * factor, s.height * factor), 1);
}

std::shared_ptr<UIImage> imageCroppedToRect(const std::shared_ptr<UIImage>& image, CGRect rect)
{
    if (!image) return nullptr;
    const CGImageRef upright = orientedBitmap(image->CGImage(), image->imageOrientation());
    return UIImage::imageWithCGImage(CGImageCreateWithImageInRect(upright, rect), image->scale());
}

std::shared_ptr<UIImage> imageCroppedToRatio(const std::shared_ptr<UIImage>& image, CGFloat ratio)
{
    if (!image || ratio <= 0) return nullptr;
    const CGFloat w = image->size().width * image->scale(), h = image->size().height * image->scale();
    if (w <= 0 || h <= 0) return nullptr;
    // In pixels, as imageCroppedToRect() expects. A picture too narrow for the ratio loses top and
    // bottom, a wider one its sides: 400 x 300 at ratio 1 gives x 50, width 300.
    const CGRect r = w / h <= ratio ? CGRectMake(0, (h - w / ratio) / 2, w, w / ratio)
                                    : CGRectMake((w - h * ratio) / 2, 0, h * ratio, h);
    return imageCroppedToRect(image, r);
}

std::shared_ptr<UIImage> roundedImage(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat radius, CGFloat scale)
{
    if (!image) return nullptr;
    return drawn(size, scale, [&](CGContext& c) {
        const CGRect r = CGRectMake(0, 0, size.width, size.height);
        c.beginPath();
        c.addPath(UIBezierPath::bezierPathWithRoundedRect(r, radius)->CGPath());
        // Limits only later painting, so it has to precede the draw.
        c.clip();
        image->drawInRect(r);
    });
}

std::shared_ptr<UIImage> tintedImage(const std::shared_ptr<UIImage>& image, const UIColor& color, CGFloat scale)
{
    if (!image) return nullptr;
    const CGSize size = image->size();
    return drawn(size, scale, [&](CGContext& c) {
        const CGRect r = CGRectMake(0, 0, size.width, size.height);
        c.setFillColor(color);
        c.fillRect(r);
        // Scales the fill already there by the picture's alpha, so the fill must come first; the
        // picture's own colours never show.
        image->drawInRect(r, kCGBlendModeDestinationIn, 1.0);
    });
}

std::shared_ptr<UIImage> imageWithColor(const UIColor& color, CGSize size)
{
    return drawn(size, 1, [&](CGContext& c) {
        c.setFillColor(color);
        c.fillRect(CGRectMake(0, 0, size.width, size.height));
    });
}

}  // namespace nw
