// Decoding: PNG and JPEG through stb_image, GIF frame by frame through giflib (so that one broken
// frame does not lose the ones before it), the EXIF orientation of JPEG files read by hand.
#include <gif_lib.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/image.hpp"

namespace {

constexpr int kMaxSide = 16384;
// Pictures past these sizes are refused rather than decoded: one picture, and all the frames of
// one GIF together.
constexpr long long kMaxDecodedPixels = 48LL * 1024 * 1024;
constexpr long long kMaxFramePixels = 192LL * 1024 * 1024;

bool startsWith(const std::string& bytes, const char* magic, std::size_t n)
{
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

std::string typeOf(const std::string& bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return kUTTypePNG;
    if (startsWith(bytes, "\xFF\xD8\xFF", 3)) return kUTTypeJPEG;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6)) return kUTTypeGIF;
    return {};
}

// EXIF orientation 1..8 of a JPEG file, mapped to the picture's orientation.
UIImageOrientation jpegOrientation(const std::string& b)
{
    auto u16 = [&](std::size_t at, bool little) -> unsigned {
        if (at + 2 > b.size()) return 0;
        const unsigned a = static_cast<unsigned char>(b[at]), c = static_cast<unsigned char>(b[at + 1]);
        return little ? a | (c << 8) : (a << 8) | c;
    };
    auto u32 = [&](std::size_t at, bool little) -> unsigned long {
        if (at + 4 > b.size()) return 0;
        unsigned long v = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned long byte = static_cast<unsigned char>(b[at + static_cast<std::size_t>(little ? 3 - i : i)]);
            v = (v << 8) | byte;
        }
        return v;
    };
    std::size_t at = 2;
    while (at + 4 <= b.size() && static_cast<unsigned char>(b[at]) == 0xFF) {
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        const unsigned length = u16(at + 2, false);
        if (marker == 0xDA || length < 2) break;  // image data starts: no EXIF before it
        if (marker == 0xE1 && at + 10 <= b.size() && b.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0) {
            const std::size_t tiff = at + 10;
            if (tiff + 8 > b.size()) break;
            const bool little = b[tiff] == 'I';
            const std::size_t ifd = tiff + u32(tiff + 4, little);
            const unsigned entries = u16(ifd, little);
            for (unsigned i = 0; i < entries; ++i) {
                const std::size_t e = ifd + 2 + 12 * i;
                if (e + 12 > b.size()) break;
                if (u16(e, little) == 0x0112) {
                    switch (u16(e + 8, little)) {
                    case 2: return UIImageOrientationUpMirrored;
                    case 3: return UIImageOrientationDown;
                    case 4: return UIImageOrientationDownMirrored;
                    case 5: return UIImageOrientationLeftMirrored;
                    case 6: return UIImageOrientationRight;
                    case 7: return UIImageOrientationRightMirrored;
                    case 8: return UIImageOrientationLeft;
                    default: return UIImageOrientationUp;
                    }
                }
            }
            break;
        }
        at += 2 + length;
    }
    return UIImageOrientationUp;
}

CGImageRef decodeStill(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n))
        return nullptr;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxDecodedPixels) return nullptr;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!pixels) return nullptr;
    CGImageRef image = CGImage::fromRGBA(pixels, w, h);
    stbi_image_free(pixels);
    return image;
}

struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
};

int readGif(GifFileType* gif, GifByteType* out, int n)
{
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t take = std::min(static_cast<std::size_t>(std::max(n, 0)), r->bytes->size() - r->at);
    std::memcpy(out, r->bytes->data() + r->at, take);
    r->at += take;
    return static_cast<int>(take);
}

struct GifFrame {
    CGImageRef image;
    double delay = 0;
};

// Every frame of a GIF composed on its logical screen, with the frame's delay. A frame whose data
// breaks off is kept without a picture, and reading stops there.
std::vector<GifFrame> decodeGif(const std::string& bytes, int* widthOut, int* heightOut)
{
    std::vector<GifFrame> frames;
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readGif, &error);
    if (!gif) return frames;
    int W = gif->SWidth, H = gif->SHeight;
    std::vector<RGBA8> canvas, saved;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    bool haveGcb = false;
    bool done = false;
    while (!done) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
        switch (type) {
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
                done = true;
                break;
            }
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                DGifExtensionToGCB(ext[0], ext + 1, &gcb);
                haveGcb = true;
            }
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    done = true;
                    break;
                }
            }
            break;
        }
        case IMAGE_DESC_RECORD_TYPE: {
            GifFrame frame;
            frame.delay = haveGcb ? gcb.DelayTime / 100.0 : 0;
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                frames.push_back(frame);
                done = true;
                break;
            }
            const GifImageDesc& d = gif->Image;
            if (W <= 0 || H <= 0) W = d.Width, H = d.Height;
            const long long pixels = static_cast<long long>(W) * H;
            if (W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide || pixels > kMaxDecodedPixels || d.Width <= 0 ||
                d.Height <= 0 || static_cast<long long>(d.Width) * d.Height > kMaxDecodedPixels ||
                static_cast<long long>(frames.size() + 1) * pixels > kMaxFramePixels) {
                frames.push_back(frame);
                done = true;
                break;
            }
            if (canvas.empty()) canvas.assign(static_cast<std::size_t>(W) * H, RGBA8{0, 0, 0, 0});
            std::vector<GifPixelType> raster(static_cast<std::size_t>(d.Width) * d.Height);
            bool ok = true;
            if (d.Interlace) {
                const int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4 && ok; ++pass)
                    for (int y = offsets[pass]; y < d.Height && ok; y += steps[pass])
                        ok = DGifGetLine(gif, raster.data() + static_cast<std::ptrdiff_t>(y) * d.Width, d.Width) != GIF_ERROR;
            } else {
                for (int y = 0; y < d.Height && ok; ++y)
                    ok = DGifGetLine(gif, raster.data() + static_cast<std::ptrdiff_t>(y) * d.Width, d.Width) != GIF_ERROR;
            }
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!ok || !map) {
                frames.push_back(frame);
                if (!ok) done = true;
                haveGcb = false;
                break;
            }
            const int disposal = haveGcb ? gcb.DisposalMode : DISPOSAL_UNSPECIFIED;
            if (disposal == DISPOSE_PREVIOUS) saved = canvas;
            const int transparent = haveGcb ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int cx = d.Left + x, cy = d.Top + y;
                    if (cx < 0 || cy < 0 || cx >= W || cy >= H) continue;
                    const int index = raster[static_cast<std::size_t>(y) * d.Width + x];
                    if (index == transparent || index >= map->ColorCount) continue;
                    const GifColorType c = map->Colors[index];
                    canvas[static_cast<std::size_t>(cy) * W + cx] = {c.Red, c.Green, c.Blue, 255};
                }
            std::vector<std::uint8_t> rgba(canvas.size() * 4);
            for (std::size_t i = 0; i < canvas.size(); ++i) std::copy(canvas[i].begin(), canvas[i].end(), rgba.begin() + 4 * static_cast<std::ptrdiff_t>(i));
            frame.image = CGImage::fromRGBA(rgba.data(), W, H);
            frames.push_back(frame);
            if (disposal == DISPOSE_BACKGROUND) {
                for (int y = std::max(0, d.Top); y < std::min(H, d.Top + d.Height); ++y)
                    for (int x = std::max(0, d.Left); x < std::min(W, d.Left + d.Width); ++x)
                        canvas[static_cast<std::size_t>(y) * W + x] = {0, 0, 0, 0};
            } else if (disposal == DISPOSE_PREVIOUS && !saved.empty()) {
                canvas = saved;
            }
            haveGcb = false;
            break;
        }
        case TERMINATE_RECORD_TYPE:
        default:
            done = true;
            break;
        }
    }
    DGifCloseFile(gif, &error);
    *widthOut = W;
    *heightOut = H;
    return frames;
}

}  // namespace

std::shared_ptr<UIImage> UIImage::imageWithData(const std::string& bytes, CGFloat scale)
{
    auto source = CGImageSourceCreateWithData(bytes);
    if (!source || source->count() == 0) return nullptr;
    for (std::size_t i = 0; i < source->count(); ++i)
        if (CGImageRef image = source->imageAtIndex(i)) {
            const auto props = source->propertiesAtIndex(i);
            return imageWithCGImage(image, scale, props ? props->orientation : UIImageOrientationUp);
        }
    return nullptr;
}

CGImageSourceRef CGImageSourceCreateWithData(const std::string& bytes)
{
    if (bytes.empty()) return nullptr;
    auto source = std::make_shared<CGImageSource>();
    const std::string type = typeOf(bytes);
    if (type == kUTTypeGIF) {
        int w = 0, h = 0;
        for (auto& f : decodeGif(bytes, &w, &h)) {
            CGImageFrameProperties p;
            p.pixelWidth = w;
            p.pixelHeight = h;
            p.gifUnclampedDelayTime = f.delay;
            p.gifDelayTime = f.delay < 0.011 ? 0.1 : f.delay;
            source->frames_.push_back({f.image, p});
        }
        source->type_ = type;
        return source;
    }
    CGImageRef still = decodeStill(bytes);
    if (!still) {
        // A known format whose data is broken still names its type, with no frames.
        source->type_ = type;
        return source;
    }
    source->type_ = type;
    CGImageFrameProperties p;
    p.pixelWidth = still->width();
    p.pixelHeight = still->height();
    if (type == kUTTypeJPEG) p.orientation = jpegOrientation(bytes);
    source->frames_.push_back({still, p});
    return source;
}

CGImageRef CGImageSource::imageAtIndex(std::size_t index) const
{
    return index < frames_.size() ? frames_[index].image : nullptr;
}

std::optional<CGImageFrameProperties> CGImageSource::propertiesAtIndex(std::size_t index) const
{
    if (index >= frames_.size()) return std::nullopt;
    return frames_[index].properties;
}

namespace nw {

std::shared_ptr<UIImage> animatedImageWithGIFData(const std::string& bytes)
{
    auto source = CGImageSourceCreateWithData(bytes);
    if (!source) return nullptr;
    if (source->type() != kUTTypeGIF) return UIImage::imageWithData(bytes);
    std::vector<std::shared_ptr<UIImage>> frames;
    double total = 0;
    for (std::size_t i = 0; i < source->count(); ++i) {
        total += source->propertiesAtIndex(i)->gifDelayTime;
        if (auto image = source->imageAtIndex(i)) frames.push_back(UIImage::imageWithCGImage(image));
    }
    if (frames.empty()) return nullptr;
    if (frames.size() == 1) return frames.front();
    return UIImage::animatedImageWithImages(frames, total);
}

}  // namespace nw
