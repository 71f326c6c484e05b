#pragma once
// QR codes: made from a text (libqrencode) and read from a picture (zbar). Texts are UTF-8 and
// are stored as bytes, so Chinese round-trips unchanged.
#include <string>
#include <vector>

#include "platform/device/gray_image.hpp"

namespace nw {

class QRCode {
public:
    enum class Level { L, M, Q, H };

    // A black-on-white picture with `moduleSize` pixels per module and a quiet zone of `margin`
    // modules. Empty for an empty text or one too long for any QR version.
    static GrayImage generate(const std::string& text, int moduleSize = 8, int margin = 4, Level level = Level::M);
    // The texts of every QR code found in the picture, in the order zbar reports them.
    static std::vector<std::string> decode(const GrayImage& image);
};

}  // namespace nw
