#include "platform/device/qr_code.hpp"

#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <memory>

namespace nw {

GrayImage QRCode::generate(const std::string& text, int moduleSize, int margin, Level level)
{
    GrayImage image;
    if (text.empty() || moduleSize < 1 || margin < 0) return image;
    const QRecLevel lv = level == Level::L ? QR_ECLEVEL_L
                         : level == Level::M ? QR_ECLEVEL_M
                         : level == Level::Q ? QR_ECLEVEL_Q
                                             : QR_ECLEVEL_H;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, lv), QRcode_free);
    if (!code) return image;
    const int modules = code->width + 2 * margin;
    image.width = image.height = modules * moduleSize;
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), 255);
    for (int my = 0; my < code->width; ++my) {
        for (int mx = 0; mx < code->width; ++mx) {
            if (!(code->data[my * code->width + mx] & 1)) continue;
            for (int y = 0; y < moduleSize; ++y) {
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
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) return texts;
    std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> scanner(zbar_image_scanner_create(),
                                                                                      zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // Keep the bytes as they are: the texts are UTF-8, not guessed code pages.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);

    std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> zimage(zbar_image_create(), zbar_image_destroy);
    zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage.get(), unsigned(image.width), unsigned(image.height));
    zbar_image_set_data(zimage.get(), image.pixels.data(), image.pixels.size(), nullptr);
    if (zbar_scan_image(scanner.get(), zimage.get()) <= 0) return texts;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage.get()); s; s = zbar_symbol_next(s)) {
        if (zbar_symbol_get_type(s) != ZBAR_QRCODE) continue;
        texts.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    }
    return texts;
}

}  // namespace nw
