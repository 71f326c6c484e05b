/*
 * Turns PNG bytes into 8-bit grey and back through libpng, in memory; the file functions only load
 * or save the bytes around that. Reading brings each kind of picture to RGBA first, then weighs it
 * down to one grey byte a pixel. libpng reaches the buffers through callbacks, and its errors jump
 * back to the setjmp in decodeInto or encodePng, which frees the libpng structures and reports
 * failure.
 */
#include "platform/device/gray_image.hpp"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace nw {
namespace {

// A read position in a buffer it doesn't own; the vector has to outlive the decoding.
struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error doesn't return, so the copy below never runs past the end of the buffer.
    if (r->offset + length > r->bytes->size()) png_error(png, "truncated");
    std::memcpy(out, r->bytes->data() + r->offset, length);
    r->offset += length;
}

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor lives between setjmp and the calls.
bool decodeInto(const std::vector<std::uint8_t>& bytes, GrayImage& image, std::string& error)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes, 0};
    // Declared ahead of setjmp, so that a jump back skips no destructor and both are released on
    // the ordinary return.
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "broken PNG";
        return false;
    }
    png_set_read_fn(png, &reader, readBytes);
    // A width or height above 16384 is an error in png_read_info, before the pixel buffer is
    // sized.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // These turn palette, low-depth, 16-bit and grey pictures alike into four bytes a pixel, with
    // alpha 255 where the picture has none. They have to precede png_read_update_info, which
    // applies them to the row layout; the buffer size of w * h * 4 relies on it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    rgba.resize(std::size_t(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + std::size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    image.width = int(w);
    image.height = int(h);
    image.pixels.resize(std::size_t(w) * h);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Opaque red gives 0.299 * 255 = 76.2, stored as 76; black with alpha 128 gives 255 - 128
        // = 127. The 0.5 makes the cast round to the nearest value.
        const double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        const double a = p[3] / 255.0;
        image.pixels[i] = std::uint8_t(grey * a + 255.0 * (1 - a) + 0.5);
    }
    return true;
}

}  // namespace

std::optional<GrayImage> decodePng(const std::vector<std::uint8_t>& bytes, std::string* error)
{
    GrayImage image;
    std::string why;
    if (!decodeInto(bytes, image, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    return image;
}

std::optional<GrayImage> readPng(const std::filesystem::path& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the file";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, error);
}

std::vector<std::uint8_t> encodePng(const GrayImage& image)
{
    std::vector<std::uint8_t> out;
    // A pixel count that doesn't match the dimensions gives an empty result, since the row
    // pointers below could reach outside the pixels.
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(image.pixels.data() + std::size_t(y) * std::size_t(image.width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Drops the part already written, so that a failure reads as empty, which writePng checks.
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool writePng(const GrayImage& image, const std::filesystem::path& path)
{
    const auto bytes = encodePng(image);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace nw
