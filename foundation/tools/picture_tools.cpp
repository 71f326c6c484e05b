// The picture tools of QJTool and Unit: upright redraw, scaling, cropping, rounding and colour
// pictures, drawn offscreen into new pictures.
#include <algorithm>

#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_tools.hpp"

namespace {

// The range test relies on the orientation values being consecutive from Up to RightMirrored, so a
// value cast from elsewhere falls outside it.
bool knownOrientation(UIImageOrientation orientation)
{
    return orientation >= UIImageOrientationUp && orientation <= UIImageOrientationRightMirrored;
}

std::shared_ptr<UIImage> upright(const std::shared_ptr<UIImage>& image)
{
    // A picture can exist without a bitmap behind it; both cases give null before the orientation
    // is read.
    if (!image || !image->CGImage()) return nullptr;
    UIImageOrientation orientation = image->imageOrientation();
    if (!knownOrientation(orientation)) orientation = UIImageOrientationUp;
    return UIImage::imageWithCGImage(nw::orientedBitmap(image->CGImage(), orientation), 1);
}

// Unit passes a float factor, widened to double here, so a factor such as 0.1 can differ minutely
// from the one QJTool passes.
std::shared_ptr<UIImage> scaledBy(const std::shared_ptr<UIImage>& image, double factor)
{
    return nw::imageScaledByFactor(image, factor);
}

}  // namespace

std::shared_ptr<UIImage> QJTool::rotateImage(const std::shared_ptr<UIImage>& image) { return upright(image); }

std::shared_ptr<UIImage> Unit::rotateImage(const std::shared_ptr<UIImage>& image) { return upright(image); }

std::shared_ptr<UIImage> QJTool::scaleImage(const std::shared_ptr<UIImage>& image, double scale)
{
    return scaledBy(image, scale);
}

std::shared_ptr<UIImage> Unit::scaleImage(const std::shared_ptr<UIImage>& image, float toScale)
{
    return scaledBy(image, toScale);
}

std::shared_ptr<UIImage> Unit::imageWithScale(CGFloat scale, const std::shared_ptr<UIImage>& image)
{
    // Here `scale` is the ratio to crop to, not a size factor as in scaleImage.
    return nw::imageCroppedToRatio(image, scale);
}

std::shared_ptr<UIImage> QJTool::adjustImage(const std::shared_ptr<UIImage>& image)
{
    return nw::imageCroppedToRatio(image, 1);
}

std::shared_ptr<UIImage> QJTool::scaleImage(const std::shared_ptr<UIImage>& image, CGSize size)
{
    // A null picture returns without a log line; a size or picture side of 0 or less skips the
    // drawing and is logged below.
    if (!image) return nullptr;
    const CGSize s = image->size();
    std::shared_ptr<UIImage> out;
    if (size.width > 0 && size.height > 0 && s.width > 0 && s.height > 0) {
        UIGraphicsBeginImageContextWithOptions(size, false, 1);
        if (s == size) {
            image->drawInRect(CGRect{{0, 0}, size});
        } else {
            // The larger factor fills both sides, and the negative offset centres the overflow.
            // For 400x300 into 100x100, the factors are 0.25 and 0.333, so the picture is drawn
            // 133.3x100 at x = -16.7, y = 0.
            const CGFloat wf = size.width / s.width, hf = size.height / s.height;
            const CGFloat f = std::max(wf, hf);
            const CGFloat w = s.width * f, h = s.height * f;
            const CGFloat x = wf < hf ? (size.width - w) / 2 : 0;
            const CGFloat y = hf < wf ? (size.height - h) / 2 : 0;
            image->drawInRect(CGRect{{x, y}, {w, h}});
        }
        // The picture must be taken before the context ends, and each begin needs its end.
        out = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
    }
    if (!out) NSLog("could not scale image");
    return out;
}

std::shared_ptr<UIImage> QJTool::scaleImage(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat radius)
{
    return nw::roundedImage(image, size, radius, 0);
}

std::shared_ptr<UIImage> QJTool::imageOf(const std::shared_ptr<UIImage>& image, CGSize scaleToSize)
{
    // Width and height are stretched independently, so proportions can change, unlike scaleImage
    // with a size, which crops instead.
    return nw::imageScaledToSize(image, scaleToSize, 1);
}

std::shared_ptr<UIImage> QJTool::imageWithColor(const UIColor& color) { return nw::imageWithColor(color); }

std::shared_ptr<UIImage> QJTool::imageWithColor(const UIColor& color, CGSize size)
{
    return nw::imageWithColor(color, size);
}

std::shared_ptr<UIImage> Unit::createImageWithColor(const UIColor& color) { return nw::imageWithColor(color); }
