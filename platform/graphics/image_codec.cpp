// Decoding: PNG through libpng straight into the bitmap's rows, other stills through stb_image,
// GIF frame by frame through giflib (so that one broken frame does not lose the ones before it,
// and only the frames asked for are decoded), the EXIF orientation of JPEG files read by hand. A
// JPEG wanted smaller than it is decodes through libjpeg at the fewest eighths of its size that
// still cover what is wanted.
#include <gif_lib.h>
#include <stb_image.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <jpeglib.h>
#include <png.h>

#include "platform/graphics/image.hpp"
#include "platform/graphics/image_cache.hpp"

namespace {

constexpr int kMaxSide = 16384;
// Pictures past these sizes are refused rather than decoded: one picture (48 M pixels, a 7000 x
// 7000 photograph), and all the frames of one GIF kept together (64 M pixels: 500 frames of a
// 400 x 300 animation); frames past that have no picture.
constexpr long long kMaxDecodedPixels = 48LL * 1024 * 1024;
constexpr long long kMaxAllFramesPixels = 64LL * 1024 * 1024;
// The least a GIF frame counts against that bound, however small its screen.
constexpr long long kMinFrameCost = 4096;
// The largest screen a GIF may have beyond what its frames draw.
constexpr long long kMaxSparseScreen = 1024 * 1024;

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

// A PNG read from memory by libpng, with the transformations that give straight 8-bit RGB or RGBA
// as stb_image gives it: palettes and grey expanded, transparency keys made alpha, 16-bit channels
// cut to their high byte, no gamma applied. libpng reports a broken file by a long jump back to the
// function that set it (each step below sets its own), so those steps touch only plain values.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::string* bytes = nullptr;
    std::size_t at = 0;
    png_uint_32 width = 0, height = 0;
    bool interlaced = false;
    bool opaque = false;          // three bytes a pixel, read into the last three quarters of a row
    std::vector<png_bytep> rows;  // an interlaced picture's rows, made before its read

    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
};

void pngReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > read->bytes->size() - read->at) png_error(png, "truncated");
    std::memcpy(out, read->bytes->data() + read->at, length);
    read->at += length;
}

void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

bool pngHeader(PngRead& r)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, pngReadBytes);
    // Checksums are not checked, as stb_image never checked them.
    png_set_crc_action(r.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(r.png, kMaxSide, kMaxSide);
    png_read_info(r.png, r.info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &r.width, &r.height, &depth, &colour, &interlace, nullptr, nullptr);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
    if (depth == 16) png_set_strip_16(r.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    r.opaque = !(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    r.interlaced = png_set_interlace_handling(r.png) > 1;
    png_read_update_info(r.png, r.info);
    return png_get_rowbytes(r.png, r.info) == static_cast<png_size_t>(r.width) * (r.opaque ? 3 : 4);
}

// Where a row's pixels are read to: an opaque picture's three bytes a pixel lie at the row's end,
// so that packing them from the front never writes over one not yet read.
png_bytep pngTarget(const PngRead& r, std::uint32_t* row)
{
    return reinterpret_cast<png_bytep>(row) + (r.opaque ? r.width : 0);
}

void pngPack(const PngRead& r, std::uint32_t* row)
{
    if (!r.opaque) {
        CGImage::packRGBA(reinterpret_cast<const std::uint8_t*>(row), row, r.width);
        return;
    }
    const std::uint8_t* rgb = pngTarget(r, row);
    for (png_uint_32 x = 0; x < r.width; ++x, rgb += 3)
        row[x] = 0xFF000000u | (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
}

bool pngRows(PngRead& r, std::uint32_t* pixels)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    const std::size_t width = r.width;
    if (r.interlaced) {
        // The passes come back to every row: the picture is read whole, then packed.
        png_read_image(r.png, r.rows.data());
        for (png_uint_32 y = 0; y < r.height; ++y) pngPack(r, pixels + y * width);
        return true;
    }
    for (png_uint_32 y = 0; y < r.height; ++y) {
        std::uint32_t* row = pixels + y * width;
        png_read_row(r.png, pngTarget(r, row), nullptr);
        pngPack(r, row);
    }
    return true;
}

CGImageRef decodePng(const std::string& bytes)
{
    PngRead r;
    r.bytes = &bytes;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (!r.png) return nullptr;
    r.info = png_create_info_struct(r.png);
    if (!r.info || !pngHeader(r)) return nullptr;
    if (static_cast<long long>(r.width) * r.height > kMaxDecodedPixels) return nullptr;
    CGImageRef image = CGImage::createForOverwrite(static_cast<int>(r.width), static_cast<int>(r.height));
    if (!image) return nullptr;
    if (r.interlaced) {
        r.rows.resize(r.height);
        for (png_uint_32 y = 0; y < r.height; ++y) r.rows[y] = pngTarget(r, image->data() + y * std::size_t{r.width});
    }
    if (!pngRows(r, image->data())) return nullptr;
    return image;
}

CGImageRef decodeStill(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    if (typeOf(bytes) == kUTTypePNG) return decodePng(bytes);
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

// Reads the next frame's descriptor into gif->Image. giflib also keeps a copy of every descriptor
// read so far, in an array it grows by one frame each time (a copy of the whole array per frame:
// quadratic in the frames, minutes for a flood of tiny frames under the sanitizers). Nothing here
// reads those copies, so each is dropped at once.
bool readImageDesc(GifFileType* gif)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    GifFreeSavedImages(gif);
    gif->ImageCount = 0;
    return true;
}

int readGif(GifFileType* gif, GifByteType* out, int n)
{
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t take = std::min(static_cast<std::size_t>(std::max(n, 0)), r->bytes->size() - r->at);
    std::memcpy(out, r->bytes->data() + r->at, take);
    r->at += take;
    return static_cast<int>(take);
}

// What a first reading of a GIF finds out without decoding any picture.
struct GifFrameInfo {
    double delay = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool drawable = false;  // its data and a colour map are there, and its size is allowed
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
};

struct GifLayout {
    int width = 0, height = 0;  // the logical screen
    std::vector<GifFrameInfo> frames;
};

// Reads the records of a GIF, skipping the image data. A frame whose data breaks off is kept
// without a picture and reading stops there, as do frames past the size bounds.
GifLayout scanGif(const std::string& bytes)
{
    GifLayout layout;
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readGif, &error);
    if (!gif) return layout;
    layout.width = gif->SWidth;
    layout.height = gif->SHeight;
    GraphicsControlBlock gcb{};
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
                gcb = GraphicsControlBlock{};
                gcb.TransparentColor = NO_TRANSPARENT_COLOR;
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
            GifFrameInfo frame;
            frame.delay = haveGcb ? gcb.DelayTime / 100.0 : 0;
            if (haveGcb) {
                frame.disposal = gcb.DisposalMode;
                frame.transparent = gcb.TransparentColor;
            }
            haveGcb = false;
            if (!readImageDesc(gif)) {
                layout.frames.push_back(frame);
                done = true;
                break;
            }
            const GifImageDesc& d = gif->Image;
            frame.left = d.Left;
            frame.top = d.Top;
            frame.width = d.Width;
            frame.height = d.Height;
            if (layout.width <= 0 || layout.height <= 0) layout.width = d.Width, layout.height = d.Height;
            const long long W = layout.width, H = layout.height;
            if (W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide || W * H > kMaxDecodedPixels || d.Width <= 0 ||
                d.Height <= 0 || static_cast<long long>(d.Width) * d.Height > kMaxDecodedPixels) {
                layout.frames.push_back(frame);
                done = true;
                break;
            }
            // The compressed data, skipped block by block.
            int codeSize = 0;
            GifByteType* block = nullptr;
            bool ok = DGifGetCode(gif, &codeSize, &block) != GIF_ERROR;
            while (ok && block) ok = DGifGetCodeNext(gif, &block) != GIF_ERROR;
            frame.drawable = ok && (d.ColorMap || gif->SColorMap);
            layout.frames.push_back(frame);
            if (!ok) done = true;
            break;
        }
        case TERMINATE_RECORD_TYPE:
        default:
            done = true;
            break;
        }
    }
    DGifCloseFile(gif, &error);
    return layout;
}

// How many frames of a screen of `pixels` fit in the bound of all frames together. Every frame is
// counted at least at kMinFrameCost, so that a flood of tiny frames is bounded too.
std::size_t framesWithinBound(long long pixels)
{
    return static_cast<std::size_t>(kMaxAllFramesPixels / std::max(pixels, kMinFrameCost));
}

// Whether a GIF is refused whole: its screen is far larger than anything its frames draw (a real
// GIF's frames cover its screen, and a frame costs the file almost nothing), and decoding it
// would take more than a small picture or its frames at the screen's size pass the bound.
bool refusedGif(const GifLayout& layout)
{
    const long long screen = static_cast<long long>(layout.width) * layout.height;
    if (screen <= kMaxSparseScreen && layout.frames.size() <= framesWithinBound(screen)) return false;
    // What the frames can draw: their areas within the screen, added up (frames far apart or
    // outside the screen do not make a sparse screen look covered).
    long long drawn = 0;
    for (const auto& f : layout.frames) {
        if (!f.drawable) continue;
        const long long x0 = std::max(0, f.left), y0 = std::max(0, f.top);
        const long long x1 = std::min<long long>(layout.width, static_cast<long long>(f.left) + f.width);
        const long long y1 = std::min<long long>(layout.height, static_cast<long long>(f.top) + f.height);
        if (x1 > x0 && y1 > y0) drawn = std::min(screen, drawn + (x1 - x0) * (y1 - y0));
    }
    return screen > 4 * drawn;
}

}  // namespace

// The decoding state of a GIF source: frames are composed in order on the logical screen, each
// only when it is first asked for, and only as many as the bound of all frames together allows.
struct CGImageSource::GifFrames {
    std::mutex mutex;
    std::string bytes;
    GifLayout layout;
    std::size_t allowed = 0;  // frames that may have a picture
    Reader reader{nullptr};
    GifFileType* gif = nullptr;
    bool finished = false;
    std::size_t next = 0;  // the next frame to decode
    std::vector<RGBA8> canvas, saved;

    ~GifFrames()
    {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }

    void finish()
    {
        finished = true;
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
        gif = nullptr;
        canvas = {};
        saved = {};
    }

    // Decodes the frames up to `index` into `frames`.
    void decodeThrough(std::size_t index, std::vector<CGImageSource::Frame>& frames)
    {
        if (!finished && !gif && next == 0) {
            reader = Reader{&bytes};
            int error = 0;
            gif = DGifOpen(&reader, readGif, &error);
            if (!gif) finish();
        }
        while (!finished && next <= index) {
            if (next >= allowed || next >= layout.frames.size()) return finish();
            GifRecordType type;
            if (DGifGetRecordType(gif, &type) == GIF_ERROR) return finish();
            if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* ext = nullptr;
                if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return finish();
                while (ext)
                    if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return finish();
                continue;
            }
            if (type != IMAGE_DESC_RECORD_TYPE || !readImageDesc(gif)) return finish();
            const GifFrameInfo& info = layout.frames[next];
            const int W = layout.width, H = layout.height;
            const GifImageDesc& d = gif->Image;
            if (!info.drawable) {
                // No picture for it: its data is skipped, not decoded.
                ++next;
                int codeSize = 0;
                GifByteType* block = nullptr;
                bool ok = DGifGetCode(gif, &codeSize, &block) != GIF_ERROR;
                while (ok && block) ok = DGifGetCodeNext(gif, &block) != GIF_ERROR;
                if (!ok) return finish();
                continue;
            }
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
            const std::size_t at = next++;
            if (!ok) return finish();
            if (!map) continue;
            if (canvas.empty()) canvas.assign(static_cast<std::size_t>(W) * H, RGBA8{0, 0, 0, 0});
            if (info.disposal == DISPOSE_PREVIOUS) saved = canvas;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int cx = d.Left + x, cy = d.Top + y;
                    if (cx < 0 || cy < 0 || cx >= W || cy >= H) continue;
                    const int colour = raster[static_cast<std::size_t>(y) * d.Width + x];
                    if (colour == info.transparent || colour >= map->ColorCount) continue;
                    const GifColorType c = map->Colors[colour];
                    canvas[static_cast<std::size_t>(cy) * W + cx] = {c.Red, c.Green, c.Blue, 255};
                }
            static_assert(sizeof(RGBA8) == 4, "the canvas is packed RGBA rows");
            frames[at].image = CGImage::fromRGBA(canvas.front().data(), W, H);
            if (info.disposal == DISPOSE_BACKGROUND) {
                for (int y = std::max(0, d.Top); y < std::min(H, d.Top + d.Height); ++y)
                    for (int x = std::max(0, d.Left); x < std::min(W, d.Left + d.Width); ++x)
                        canvas[static_cast<std::size_t>(y) * W + x] = {0, 0, 0, 0};
            } else if (info.disposal == DISPOSE_PREVIOUS && !saved.empty()) {
                canvas = saved;
            }
        }
        if (next >= layout.frames.size()) finish();
    }
};

namespace {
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
        source->type_ = type;
        auto gif = std::make_shared<CGImageSource::GifFrames>();
        gif->layout = scanGif(bytes);
        if (refusedGif(gif->layout)) return source;
        gif->bytes = bytes;
        gif->allowed = framesWithinBound(static_cast<long long>(gif->layout.width) * gif->layout.height);
        for (const auto& f : gif->layout.frames) {
            CGImageFrameProperties p;
            p.pixelWidth = gif->layout.width;
            p.pixelHeight = gif->layout.height;
            p.gifUnclampedDelayTime = f.delay;
            p.gifDelayTime = f.delay < 0.011 ? 0.1 : f.delay;
            source->frames_.push_back({nullptr, p});
        }
        source->gif_ = std::move(gif);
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
    if (index >= frames_.size()) return nullptr;
    if (!gif_) return frames_[index].image;
    std::lock_guard lock(gif_->mutex);
    gif_->decodeThrough(index, frames_);
    return frames_[index].image;
}

std::optional<CGImageFrameProperties> CGImageSource::propertiesAtIndex(std::size_t index) const
{
    if (index >= frames_.size()) return std::nullopt;
    return frames_[index].properties;
}

namespace {

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// The decoder's state, kept outside the function that may jump back into itself: nothing with a
// destructor lives between the jump's mark and the jump.
struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    CGImageRef image;
};

bool decodeJpeg(JpegDecode& d, const std::string& bytes, int wide, int high, bool sideways)
{
    d.info.err = jpeg_std_error(&d.failure.manager);
    d.failure.manager.error_exit = jpegFailed;
    d.failure.manager.emit_message = jpegQuiet;
    if (setjmp(d.failure.jump)) return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    const long long w = d.info.image_width, h = d.info.image_height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxDecodedPixels) return false;
    if (d.info.jpeg_color_space != JCS_GRAYSCALE && d.info.jpeg_color_space != JCS_YCbCr &&
        d.info.jpeg_color_space != JCS_RGB)
        return false;
    // The wanted size in the file's own pixels (the picture is turned after decoding).
    const long long wantW = sideways ? high : wide, wantH = sideways ? wide : high;
    // The decoder scales by eighths as it transforms the blocks (a side of n eighths is ceil(side x
    // n / 8) pixels): the fewest eighths that still cover the wanted pixels.
    unsigned eighths = 8;
    while (eighths > 1 && (w * (eighths - 1) + 7) / 8 >= wantW && (h * (eighths - 1) + 7) / 8 >= wantH) --eighths;
    d.info.scale_num = eighths;
    d.info.scale_denom = 8;
    // A bitmap's pixel is 0xAARRGGBB in memory order: blue, green, red, alpha on this little-endian
    // machine, which libjpeg writes straight into the rows (alpha 0xFF).
    static_assert(std::endian::native == std::endian::little);
    d.info.out_color_space = JCS_EXT_BGRA;
    if (!jpeg_start_decompress(&d.info)) return false;
    const int outW = static_cast<int>(d.info.output_width), outH = static_cast<int>(d.info.output_height);
    d.image = CGImage::createForOverwrite(outW, outH);
    if (!d.image) return false;
    std::uint32_t* out = d.image->data();
    while (d.info.output_scanline < d.info.output_height) {
        const auto y = static_cast<std::size_t>(d.info.output_scanline);
        auto row = reinterpret_cast<JSAMPROW>(out + y * static_cast<std::size_t>(outW));
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

namespace nw {

std::shared_ptr<UIImage> imageWithJPEGDataCoveringPixels(const std::string& bytes, int wide, int high)
{
    if (typeOf(bytes) != kUTTypeJPEG || wide <= 0 || high <= 0) return nullptr;
    const UIImageOrientation orientation = jpegOrientation(bytes);
    const bool sideways = orientation == UIImageOrientationLeft || orientation == UIImageOrientationRight ||
                          orientation == UIImageOrientationLeftMirrored || orientation == UIImageOrientationRightMirrored;
    JpegDecode d;
    const bool ok = decodeJpeg(d, bytes, wide, high, sideways);
    jpeg_destroy_decompress(&d.info);
    if (!ok || !d.image) return nullptr;
    // As many pixels a point as were kept across: the picture keeps the size it has whole.
    const CGFloat kept = static_cast<CGFloat>(d.image->width()) / static_cast<CGFloat>(d.info.image_width);
    return UIImage::imageWithCGImage(d.image, kept, orientation);
}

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
