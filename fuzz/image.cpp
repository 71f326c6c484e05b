// Pictures from outside: PNG, JPEG (with its orientation) and GIF, as a still picture, as picture
// sources with every frame, and as an animated picture. Oversized pictures must be refused, not
// decoded.
#include "fuzz/support.hpp"
#include "platform/graphics/image.hpp"

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    if (auto image = UIImage::imageWithData(bytes, 2)) {
        (void)image->size();
        (void)image->pixelAt(0, 0);
        if (image->CGImage()) (void)nw::orientedBitmap(image->CGImage(), UIImageOrientationLeftMirrored);
    }
    if (auto source = CGImageSourceCreateWithData(bytes)) {
        (void)source->type();
        if (source->count() > 0) {
            (void)source->imageAtIndex(0);
            (void)source->propertiesAtIndex(source->count() - 1);
        }
    }
    if (auto animated = nw::animatedImageWithGIFData(bytes)) (void)animated->images().size();
    return 0;
}
