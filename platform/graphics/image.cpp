/*
 * Holds bitmaps as 32-bit pixels with alpha in the top byte and colour premultiplied by it, and
 * turns them into images, cropped or rotated copies, and PNG or JPEG output. Straight RGBA is
 * packed on the way in and unpacked on the way out, so only code that touches raw pixel words
 * needs to know about premultiplication. UIImage wraps a shared bitmap with a scale and an
 * orientation. The orientation stays as metadata until the pixels are read or encoded, when
 * orientedBitmap bakes it in. Failures are reported as null, an empty string or false.
 */
#include "platform/graphics/image.hpp"

#include <png.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/graphics/context.hpp"
#include "platform/graphics/quick_png.hpp"
#include "platform/graphics/resources.hpp"

namespace {

// 67,108,864 pixels, or 256 MiB at four bytes each; an 8192 by 8192 bitmap just fits. The limit
// also keeps the int byte strides computed below, such as width times 4, from overflowing.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 gives 25727 /
// 255 = 100. At alpha 0 the colour is lost for good.
std::uint32_t pack(RGBA8 c)
{
    const std::uint32_t a = c[3];
    auto pre = [a](std::uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (pre(c[0]) << 16) | (pre(c[1]) << 8) | pre(c[2]);
}

// Undoes pack only approximately for partly transparent pixels: 100 at alpha 128 gives (25500 +
// 64) / 128 = 199, where pack had started from 200. Opaque pixels come back exactly.
RGBA8 unpack(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    if (a == 0xFF)
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                0xFF};
    // A channel larger than its alpha is not valid premultiplied colour, yet raw pixel data can
    // hold one; the clamp keeps it from wrapping round when narrowed to a byte.
    auto un = [a](std::uint32_t v) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a)); };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<std::uint8_t>(a)};
}

// True for the orientations that include a quarter turn, for which width and height change places.
bool turnsSideways(UIImageOrientation o)
{
    return o == UIImageOrientationLeft || o == UIImageOrientationRight || o == UIImageOrientationLeftMirrored ||
           o == UIImageOrientationRightMirrored;
}

// libpng expects a write callback to report failure through png_error, which does not return: it
// jumps back to the setjmp in writeQuickPNG, where the structures are freed.
void writeToStream(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::ofstream*>(png_get_io_ptr(png));
    if (!out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length)))
        png_error(png, "cannot write");
}

void flushStream(png_structp png) { static_cast<std::ofstream*>(png_get_io_ptr(png))->flush(); }

// The encoder may deliver its output in several pieces, so each is appended to the string passed
// as context.
void appendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

// ---- CGImage

std::shared_ptr<CGImage> CGImage::make(int width, int height)
{
    // The product is widened to long long before multiplying, so that large dimensions cannot
    // overflow int and slip under the limit.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) return nullptr;
    auto image = std::make_shared<CGImage>();
    image->width_ = width;
    image->height_ = height;
    return image;
}

std::shared_ptr<CGImage> CGImage::create(int width, int height)
{
    auto image = make(width, height);
    // Zero is fully transparent black, so the new image starts out clear.
    if (image) image->pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return image;
}

std::shared_ptr<CGImage> CGImage::createForOverwrite(int width, int height)
{
    auto image = make(width, height);
    // For callers that go on to write every pixel; unlike create, this makes no promise about what
    // the pixels hold until then.
    if (image) image->pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return image;
}

std::shared_ptr<CGImage> CGImage::fromRGBA(const std::uint8_t* rgba, int width, int height)
{
    // The input is taken as tightly packed rows of four bytes per pixel, with no padding between
    // rows.
    auto image = createForOverwrite(width, height);
    if (!image || !rgba) return nullptr;
    packRGBA(rgba, image->pixels_.data(), image->pixels_.size());
    return image;
}

// The count is in pixels, not bytes.
void CGImage::packRGBA(const std::uint8_t* rgba, std::uint32_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba + 4 * i;
        // Most pixels are opaque, and premultiplying leaves those as they are. Each pixel is read
        // whole before its own place is written, so the rows may be packed in place.
        out[i] = p[3] == 0xFF ? 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]
                              : pack({p[0], p[1], p[2], p[3]});
    }
}

RGBA8 CGImage::pixelAt(int x, int y) const
{
    // Coordinates outside the bitmap read as transparent, so callers may probe past the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return unpack(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}

void CGImage::setPixel(int x, int y, RGBA8 rgba)
{
    // Writes outside the bitmap are ignored. Since the colour is stored premultiplied, pixelAt may
    // return a slightly different one when alpha is below 255.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = pack(rgba);
}

std::vector<std::uint8_t> CGImage::rgba() const
{
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const RGBA8 c = unpack(pixels_[i]);
        std::copy(c.begin(), c.end(), out.begin() + static_cast<std::ptrdiff_t>(4 * i));
    }
    return out;
}

bool CGImage::hasTransparency() const
{
    return std::any_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) != 0xFF; });
}

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect)
{
    if (!image) return nullptr;
    // The rectangle is widened to whole pixels, then cut to the bitmap. In a 100 by 50 image, x
    // 90.5 with width 20 spans 90 to 111 and is cut to 90 to 100, giving a crop 10 pixels wide.
    const CGRect r = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, image->width(), image->height()));
    if (CGRectIsNull(r) || CGRectIsEmpty(r)) return nullptr;
    const int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
    const int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    auto out = CGImage::createForOverwrite(w, h);
    if (!out) return nullptr;
    // Rows are copied one by one because the source stride is the full image width while the
    // crop's is w. The result shares no pixels with the source.
    for (int y = 0; y < h; ++y)
        std::copy_n(image->data() + static_cast<std::ptrdiff_t>(y0 + y) * image->width() + x0, w,
                    out->data() + static_cast<std::ptrdiff_t>(y) * w);
    return out;
}

namespace nw {

CGImageRef orientedBitmap(const CGImageRef& bitmap, UIImageOrientation o)
{
    // An upright bitmap is returned as it is, not copied, so the caller then shares its pixels.
    if (!bitmap || o == UIImageOrientationUp) return bitmap;
    const int w = bitmap->width(), h = bitmap->height();
    const bool sideways = turnsSideways(o);
    auto out = CGImage::createForOverwrite(sideways ? h : w, sideways ? w : h);
    if (!out) return nullptr;
    const std::uint32_t* src = bitmap->data();
    std::uint32_t* dst = out->data();
    const int ow = out->width();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int X = x, Y = y;
            // Maps source (x, y) to its upright place (X, Y). For a 3 by 2 bitmap turned Left, the
            // output is 2 by 3 and source (2, 0) lands on (0, 0), while (0, 0) lands on (0, 2).
            // Each mapping is one to one, so every output pixel is written, as createForOverwrite
            // requires.
            switch (o) {
            case UIImageOrientationUp: break;
            case UIImageOrientationDown: X = w - 1 - x, Y = h - 1 - y; break;
            case UIImageOrientationLeft: X = y, Y = w - 1 - x; break;
            case UIImageOrientationRight: X = h - 1 - y, Y = x; break;
            case UIImageOrientationUpMirrored: X = w - 1 - x; break;
            case UIImageOrientationDownMirrored: Y = h - 1 - y; break;
            case UIImageOrientationLeftMirrored: X = y, Y = x; break;
            case UIImageOrientationRightMirrored: X = h - 1 - y, Y = w - 1 - x; break;
            }
            dst[static_cast<std::ptrdiff_t>(Y) * ow + X] = src[static_cast<std::ptrdiff_t>(y) * w + x];
        }
    return out;
}

}  // namespace nw

// ---- UIImage

std::shared_ptr<UIImage> UIImage::imageWithCGImage(const CGImageRef& image, CGFloat scale, UIImageOrientation orientation)
{
    if (!image) return nullptr;
    auto out = std::make_shared<UIImage>();
    out->bitmap_ = image;
    // size() divides by the scale, so zero, negative and NaN values become 1.
    out->scale_ = scale > 0 ? scale : 1;
    out->orientation_ = orientation;
    return out;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    CGFloat scale = 1;
    std::string stem = path;
    // The directory goes first, so that a dot in a folder name is not mistaken for the start of
    // the extension.
    if (auto slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
    if (auto dot = stem.find_last_of('.'); dot != std::string::npos) stem = stem.substr(0, dot);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) scale = 2;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) scale = 3;
    auto image = imageWithData(bytes.str(), scale);
    if (image) image->name = stem;
    return image;
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) { return nw::Resources::shared().imageNamed(name); }

std::shared_ptr<UIImage> UIImage::animatedImageWithImages(const std::vector<std::shared_ptr<UIImage>>& images,
                                                          double duration)
{
    std::vector<std::shared_ptr<UIImage>> frames;
    for (const auto& i : images)
        if (i) frames.push_back(i);
    if (frames.empty()) return nullptr;
    // Copying the first frame lets the animated image answer for its bitmap, scale and orientation
    // like a still one. Null frames were dropped above, but the duration is not shortened for
    // them.
    auto out = std::make_shared<UIImage>(*frames.front());
    out->images_ = frames;
    out->duration_ = duration;
    return out;
}

CGSize UIImage::size() const
{
    if (!bitmap_) return CGSizeZero;
    // Pixels divided by scale, then swapped for a quarter turn: 200 by 100 pixels at scale 2
    // turned Left measures 50 by 100.
    const CGFloat w = bitmap_->width() / scale_, h = bitmap_->height() / scale_;
    return turnsSideways(orientation_) ? CGSizeMake(h, w) : CGSizeMake(w, h);
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(long leftCapWidth, long topCapHeight) const
{
    auto out = std::make_shared<UIImage>(*this);
    const CGSize s = size();
    const CGFloat left = std::max(0L, leftCapWidth), top = std::max(0L, topCapHeight);
    // The far cap takes whatever is left after the near cap and a one-unit middle: width 20 with a
    // left cap of 8 gives a right cap of 11. A cap of zero or less leaves that axis with no caps
    // at all.
    out->capInsets_ = {top, left, top > 0 ? std::max(0.0, s.height - top - 1) : 0,
                       left > 0 ? std::max(0.0, s.width - left - 1) : 0};
    return out;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const
{
    auto out = std::make_shared<UIImage>(*this);
    out->capInsets_ = insets;
    return out;
}

void UIImage::drawInRect(CGRect rect) const
{
    if (CGContext* c = UIGraphicsGetCurrentContext()) c->drawUIImage(*this, rect);
}

void UIImage::drawInRect(CGRect rect, int blendMode, CGFloat alpha) const
{
    if (CGContext* c = UIGraphicsGetCurrentContext()) {
        // Saving and restoring the state keeps the blend mode and alpha from leaking into later
        // drawing.
        c->saveGState();
        c->setBlendMode(static_cast<CGBlendMode>(blendMode));
        c->setAlpha(alpha);
        c->drawUIImage(*this, rect);
        c->restoreGState();
    }
}

void UIImage::drawAtPoint(CGPoint point) const
{
    const CGSize s = size();
    drawInRect(CGRectMake(point.x, point.y, s.width, s.height));
}

RGBA8 UIImage::pixelAt(int x, int y) const
{
    // Coordinates are pixels of the upright bitmap, not scaled units. Unless the orientation is
    // Up, each call rotates the whole bitmap, so rotate once with orientedBitmap when reading many
    // pixels.
    const CGImageRef upright = nw::orientedBitmap(bitmap_, orientation_);
    return upright ? upright->pixelAt(x, y) : RGBA8{0, 0, 0, 0};
}

std::string UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image)
{
    if (!image) return {};
    const CGImageRef upright = nw::orientedBitmap(image->CGImage(), image->imageOrientation());
    if (!upright) return {};
    // PNG stores colour that is not premultiplied, hence the conversion. The orientation is
    // already baked in, and the scale is not written.
    const std::vector<std::uint8_t> rgba = upright->rgba();
    std::string out;
    if (!stbi_write_png_to_func(appendBytes, &out, upright->width(), upright->height(), 4, rgba.data(),
                                upright->width() * 4))
        return {};
    return out;
}

bool nw::writeQuickPNG(const std::shared_ptr<UIImage>& image, const std::filesystem::path& file)
{
    if (!image) return false;
    const CGImageRef upright = nw::orientedBitmap(image->CGImage(), image->imageOrientation());
    if (!upright) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // One row at a time, so that a screenful is never copied whole.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(upright->width()) * 4);
    // A libpng error in any later call jumps back here and takes the cleanup branch. The row
    // buffer is constructed before this point so that the jump does not bypass its destructor. If
    // info is null, setjmp is never reached.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeToStream, flushStream);
    // Level 1 is zlib's fastest compression, trading file size for speed.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(upright->width()), png_uint_32(upright->height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t width = row.size() / 4;
    for (int y = 0; y < upright->height(); ++y) {
        const std::uint32_t* pixels = upright->data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const RGBA8 c = unpack(pixels[x]);
            std::copy(c.begin(), c.end(), row.begin() + static_cast<std::ptrdiff_t>(4 * x));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what the stream still buffers, so a write that fails only now still shows in
    // the result.
    out.close();
    return bool(out);
}

std::string UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, CGFloat quality)
{
    if (!image) return {};
    const CGImageRef upright = nw::orientedBitmap(image->CGImage(), image->imageOrientation());
    if (!upright) return {};
    // Premultiplied colour is the colour over black.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(upright->width()) * upright->height() * 3);
    const std::uint32_t* p = upright->data();
    // JPEG has no alpha, so the premultiplied channels are written as they stand: half-transparent
    // white comes out mid-grey.
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        rgb[3 * i] = static_cast<std::uint8_t>((p[i] >> 16) & 0xFF);
        rgb[3 * i + 1] = static_cast<std::uint8_t>((p[i] >> 8) & 0xFF);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(p[i] & 0xFF);
    }
    // Quality runs from 0 to 1 and is mapped to the encoder's 1 to 100: 0.8 gives 80, 0 gives 1
    // and 1.5 gives 100.
    const int q = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    std::string out;
    if (!stbi_write_jpg_to_func(appendBytes, &out, upright->width(), upright->height(), 3, rgb.data(), q)) return {};
    return out;
}
