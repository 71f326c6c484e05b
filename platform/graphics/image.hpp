#pragma once
// Pictures: CGImage is a bitmap of pixels; UIImage is a bitmap with a scale (pixels per point), an
// orientation (how the bitmap is turned to be seen upright) and, for stretching, cap insets. An
// animated picture holds its frames and the length of one cycle.
//
// Codecs: PNG, JPEG (with its EXIF orientation) and GIF decode from bytes or files; PNG and JPEG
// encode. Bytes are held in std::string. Bad data gives no picture, never a crash.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"

enum UIImageOrientation : int {
    UIImageOrientationUp,
    UIImageOrientationDown,           // turned 180 degrees
    UIImageOrientationLeft,           // the bitmap is turned 90 degrees counter-clockwise to be seen
    UIImageOrientationRight,          // the bitmap is turned 90 degrees clockwise to be seen
    UIImageOrientationUpMirrored,     // mirrored left to right
    UIImageOrientationDownMirrored,   // mirrored top to bottom
    UIImageOrientationLeftMirrored,   // mirrored along the main diagonal
    UIImageOrientationRightMirrored,  // mirrored along the other diagonal
};

// Straight (not premultiplied) 8-bit red, green, blue, alpha.
using RGBA8 = std::array<std::uint8_t, 4>;

class CGImage {
public:
    // A transparent bitmap; none when a side is not positive or the bitmap would be unreasonably big.
    static std::shared_ptr<CGImage> create(int width, int height);
    // The same for a caller that writes every pixel itself (a decoder, a copy): the pixels are not
    // cleared first, so a screenful of fresh memory is written once, not twice.
    static std::shared_ptr<CGImage> createForOverwrite(int width, int height);
    // From straight RGBA rows (width * 4 bytes each).
    static std::shared_ptr<CGImage> fromRGBA(const std::uint8_t* rgba, int width, int height);
    // Packs `count` straight RGBA pixels into premultiplied ones; `out` may be where `rgba` lies (a
    // decoder that writes RGBA into the bitmap's own rows packs them in place).
    static void packRGBA(const std::uint8_t* rgba, std::uint32_t* out, std::size_t count);

    int width() const { return width_; }
    int height() const { return height_; }
    RGBA8 pixelAt(int x, int y) const;  // transparent black outside
    void setPixel(int x, int y, RGBA8 rgba);
    // Straight RGBA rows, top row first.
    std::vector<std::uint8_t> rgba() const;
    bool hasTransparency() const;

    // Premultiplied 32-bit ARGB in native byte order, as Cairo draws them.
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    int stride() const { return width_ * 4; }

private:
    // Leaves pixels made by resize() as they come, for createForOverwrite().
    template <class T> struct PixelAllocator : std::allocator<T> {
        template <class U> struct rebind {
            using other = PixelAllocator<U>;
        };
        PixelAllocator() = default;
        template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
        template <class U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
        template <class U, class V> void construct(U* p, V&& value)
        {
            ::new (static_cast<void*>(p)) U(std::forward<V>(value));
        }
    };

    static std::shared_ptr<CGImage> make(int width, int height);

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels_;
};
using CGImageRef = std::shared_ptr<CGImage>;

inline std::size_t CGImageGetWidth(const CGImageRef& image) { return image ? static_cast<std::size_t>(image->width()) : 0; }
inline std::size_t CGImageGetHeight(const CGImageRef& image) { return image ? static_cast<std::size_t>(image->height()) : 0; }
// The part of the bitmap inside `rect` (in pixels, made integral and cut to the bitmap); none when
// nothing is left.
CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect);

class UIImage {
public:
    static std::shared_ptr<UIImage> imageWithCGImage(const CGImageRef& image, CGFloat scale = 1,
                                                     UIImageOrientation orientation = UIImageOrientationUp);
    // Decodes PNG, JPEG or GIF (the first frame); none when the bytes are no picture.
    static std::shared_ptr<UIImage> imageWithData(const std::string& bytes, CGFloat scale = 1);
    // A file whose name ends in "@2x" or "@3x" (before the extension) has that scale.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // A picture of the app's resources by name (see resources.hpp); none when there is none.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // An animated picture: the frames shown in turn over `duration` seconds; it shows as its first.
    static std::shared_ptr<UIImage> animatedImageWithImages(const std::vector<std::shared_ptr<UIImage>>& images,
                                                            double duration);

    // In points, with the orientation applied (a turned picture swaps width and height).
    CGSize size() const;
    CGFloat scale() const { return scale_; }
    UIImageOrientation imageOrientation() const { return orientation_; }
    const CGImageRef& CGImage() const { return bitmap_; }
    const std::vector<std::shared_ptr<UIImage>>& images() const { return images_; }
    double duration() const { return duration_; }

    // Stretching: the caps keep their size, the middle stretches.
    UIEdgeInsets capInsets() const { return capInsets_; }
    long leftCapWidth() const { return static_cast<long>(capInsets_.left); }
    long topCapHeight() const { return static_cast<long>(capInsets_.top); }
    // The right cap is width - left - 1 and the bottom cap height - top - 1, as the phone does it
    // (a zero cap stretches the whole side).
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(long leftCapWidth, long topCapHeight) const;
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets) const;

    // Drawing into the current context (see context.hpp), upright, stretched to the rectangle.
    void drawInRect(CGRect rect) const;
    void drawInRect(CGRect rect, int blendMode, CGFloat alpha) const;
    void drawAtPoint(CGPoint point) const;

    // The pixel seen at (x, y) of the upright picture, in pixels (straight RGBA).
    RGBA8 pixelAt(int x, int y) const;
    // The name it was loaded by, for the console.
    std::string name;

private:
    CGImageRef bitmap_;
    CGFloat scale_ = 1;
    UIImageOrientation orientation_ = UIImageOrientationUp;
    UIEdgeInsets capInsets_{};
    std::vector<std::shared_ptr<UIImage>> images_;
    double duration_ = 0;
};

// Encoders; empty bytes for no picture. JPEG quality runs from 0 to 1; transparent parts come out
// black. Both write the picture upright.
std::string UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
std::string UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, CGFloat quality);

// ---- Picture sources: the frames of a file (all of a GIF's) with their properties

inline const std::string kUTTypeGIF = "com.compuserve.gif";
inline const std::string kUTTypePNG = "public.png";
inline const std::string kUTTypeJPEG = "public.jpeg";

struct CGImageFrameProperties {
    int pixelWidth = 0;
    int pixelHeight = 0;
    // GIF frames: the delay as stored, and as players use it (under 0.011 s reads as 0.1 s).
    double gifUnclampedDelayTime = 0;
    double gifDelayTime = 0;
    UIImageOrientation orientation = UIImageOrientationUp;
};

class CGImageSource {
public:
    const std::string& type() const { return type_; }  // empty when the bytes are no known picture
    std::size_t count() const { return frames_.size(); }
    // The frame's picture; none when that frame cannot be decoded.
    CGImageRef imageAtIndex(std::size_t index) const;
    std::optional<CGImageFrameProperties> propertiesAtIndex(std::size_t index) const;

    // A GIF's frames are decoded when first asked for (in order, each composed on the ones before).
    struct GifFrames;

private:
    friend std::shared_ptr<CGImageSource> CGImageSourceCreateWithData(const std::string& bytes);
    struct Frame {
        CGImageRef image;
        CGImageFrameProperties properties;
    };
    std::string type_;
    mutable std::vector<Frame> frames_;
    std::shared_ptr<GifFrames> gif_;
};
using CGImageSourceRef = std::shared_ptr<CGImageSource>;

// None for empty bytes; bytes that are no picture give a source of no type and no frames. A GIF
// whose frames at its screen's size pass the bound of all frames together while they draw on a
// small part of it is refused the same way (type GIF, no frames).
CGImageSourceRef CGImageSourceCreateWithData(const std::string& bytes);
inline std::string CGImageSourceGetType(const CGImageSourceRef& s) { return s ? s->type() : std::string(); }
inline std::size_t CGImageSourceGetCount(const CGImageSourceRef& s) { return s ? s->count() : 0; }
inline CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& s, std::size_t i)
{
    return s ? s->imageAtIndex(i) : nullptr;
}
inline std::optional<CGImageFrameProperties> CGImageSourceCopyPropertiesAtIndex(const CGImageSourceRef& s, std::size_t i)
{
    return s ? s->propertiesAtIndex(i) : std::nullopt;
}

namespace nw {

// The pixels seen upright, for a bitmap shown in an orientation.
CGImageRef orientedBitmap(const CGImageRef& bitmap, UIImageOrientation orientation);
// An animated picture of a GIF's frames (undecodable frames left out, their delays still counted),
// or the still picture of other data; none for no picture.
std::shared_ptr<UIImage> animatedImageWithGIFData(const std::string& bytes);

}  // namespace nw
