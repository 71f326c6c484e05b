/*
 * Makes QR pictures with libqrencode and reads them with zbar, both opened at run time on first
 * use. A macro list names the entry points of each library and is expanded twice: into a table of
 * function pointers and into the code that binds them. generate() and decode() fetch their table
 * first and return an empty result when it is null. The tables are function-local statics, so a
 * failed open is logged once and not tried again.
 */
#include "platform/device/qr_code.hpp"

#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <memory>

#include "platform/core/library_names.hpp"
#include "platform/core/log.hpp"
#include "platform/core/shared_library.hpp"

namespace nw {
namespace {

// libqrencode and zbar, each opened when a code is first made or read
// (platform/core/shared_library.hpp). zbar's C++ header puts its C interface in a namespace.
// clang-format off
#define NW_QRENCODE_ENTRIES(X) X(QRcode_encodeData) X(QRcode_free)
// A function used through the table has to be listed here, which gives it both its field and its
// binding.
#define NW_ZBAR_ENTRIES(X)                                                                                          \
    X(zbar_image_scanner_create) X(zbar_image_scanner_destroy) X(zbar_image_scanner_set_config) X(zbar_image_create) \
    X(zbar_image_destroy) X(zbar_image_set_format) X(zbar_image_set_size) X(zbar_image_set_data) X(zbar_scan_image) \
    X(zbar_image_first_symbol) X(zbar_symbol_next) X(zbar_symbol_get_type) X(zbar_symbol_get_data)                 \
    X(zbar_symbol_get_data_length)
// clang-format on
#define NW_ZBAR_ENTRY(name) decltype(&zbar::name) name = nullptr;

struct QrencodeLibrary {
    NW_QRENCODE_ENTRIES(NW_LIBRARY_ENTRY)
};
struct ZbarLibrary {
    NW_ZBAR_ENTRIES(NW_ZBAR_ENTRY)
};

// The table filled from `soname`, or null (with a console line) when it cannot be opened.
template <class Table, class Bind> std::unique_ptr<Table> openTable(const char* soname, Bind bind)
{
    auto table = std::make_unique<Table>();
    SharedLibrary library;
    std::string error;
    // Binding is tried only after a successful open; if either fails the half-filled table is
    // discarded.
    if (library.open(soname, &error) && bind(library, *table, error)) return table;
    NSLog("QR codes: %s", error.c_str());
    return nullptr;
}

const QrencodeLibrary* qrencode()
{
    static const auto loaded = openTable<QrencodeLibrary>(
        NW_SONAME_QRENCODE, [](const SharedLibrary& lib, QrencodeLibrary& t, std::string& error) {
            // Once one bind fails, `ok &&` skips the rest, so a single missing entry makes the
            // whole library unavailable.
            bool ok = true;
#define NW_BIND_QRENCODE(name) ok = ok && lib.bind(t.name, #name, &error);
            NW_QRENCODE_ENTRIES(NW_BIND_QRENCODE)
#undef NW_BIND_QRENCODE
            return ok;
        });
    return loaded.get();
}

const ZbarLibrary* zbarLibrary()
{
    static const auto loaded =
        openTable<ZbarLibrary>(NW_SONAME_ZBAR, [](const SharedLibrary& lib, ZbarLibrary& t, std::string& error) {
            bool ok = true;
#define NW_BIND_ZBAR(name) ok = ok && lib.bind(t.name, #name, &error);
            NW_ZBAR_ENTRIES(NW_BIND_ZBAR)
#undef NW_BIND_ZBAR
            return ok;
        });
    return loaded.get();
}

}  // namespace

GrayImage QRCode::generate(const std::string& text, int moduleSize, int margin, Level level)
{
    GrayImage image;
    if (text.empty() || moduleSize < 1 || margin < 0) return image;
    const QrencodeLibrary* qr = qrencode();
    if (!qr) return image;
    const QRecLevel lv = level == Level::L ? QR_ECLEVEL_L
                         : level == Level::M ? QR_ECLEVEL_M
                         : level == Level::Q ? QR_ECLEVEL_Q
                                             : QR_ECLEVEL_H;
    // The library allocates the code, so its own free function releases it. Version 0 lets
    // libqrencode choose the smallest version that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        qr->QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, lv),
        qr->QRcode_free);
    if (!code) return image;
    // The margin counts on both sides: 21 modules with margin 4 and module size 8 give 29 modules,
    // or 232 pixels a side.
    const int modules = code->width + 2 * margin;
    image.width = image.height = modules * moduleSize;
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), 255);
    for (int my = 0; my < code->width; ++my) {
        for (int mx = 0; mx < code->width; ++mx) {
            // Only the lowest bit tells black from white; the other bits describe the module's
            // role.
            if (!(code->data[my * code->width + mx] & 1)) continue;
            for (int y = 0; y < moduleSize; ++y) {
                // With margin 4 and module size 8, module (0, 0) starts at row 32, column 32.
                auto* row = &image.pixels[std::size_t((my + margin) * moduleSize + y) * std::size_t(image.width)];
                std::fill_n(row + (mx + margin) * moduleSize, moduleSize, std::uint8_t(0));
            }
        }
    }
    return image;
}

std::vector<std::string> QRCode::decode(const GrayImage& image)
{
    using namespace zbar;  // the C++ build of zbar.h puts its C interface in a namespace
    std::vector<std::string> texts;
    // zbar gets a raw pointer and the dimensions, so the buffer has to match them exactly or it
    // would read the wrong extent.
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) return texts;
    const ZbarLibrary* zbarTable = zbarLibrary();
    if (!zbarTable) return texts;
    const ZbarLibrary& z = *zbarTable;
    std::unique_ptr<zbar_image_scanner_t, decltype(z.zbar_image_scanner_destroy)> scanner(z.zbar_image_scanner_create(),
                                                                                          z.zbar_image_scanner_destroy);
    // Order matters: every symbology is switched off, then QR on. Reversed, the general switch
    // would turn QR off too.
    z.zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    z.zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // Keep the bytes as they are: the texts are UTF-8, not guessed code pages.
    z.zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);

    std::unique_ptr<zbar_image_t, decltype(z.zbar_image_destroy)> zimage(z.zbar_image_create(), z.zbar_image_destroy);
    // Y800 is one brightness byte per pixel.
    z.zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
    z.zbar_image_set_size(zimage.get(), unsigned(image.width), unsigned(image.height));
    // zbar does not copy the pixels, and the null handler leaves them to `image`, which outlives
    // `zimage` here.
    z.zbar_image_set_data(zimage.get(), image.pixels.data(), image.pixels.size(), nullptr);
    // Zero means nothing was found and a negative value means an error; both give an empty list.
    if (z.zbar_scan_image(scanner.get(), zimage.get()) <= 0) return texts;
    for (const zbar_symbol_t* s = z.zbar_image_first_symbol(zimage.get()); s; s = z.zbar_symbol_next(s)) {
        if (z.zbar_symbol_get_type(s) != ZBAR_QRCODE) continue;
        // The length is passed explicitly because binary data may contain zero bytes.
        texts.emplace_back(z.zbar_symbol_get_data(s), z.zbar_symbol_get_data_length(s));
    }
    return texts;
}

}  // namespace nw
