// Scanned QR texts: the draw-code chain (lenient hex, DES with the request key, URL decoding,
// strict JSON, the "DrawId" rules) and the texts the unreadable-code alert shows and offers.
#include "activities/draws/draw_code.hpp"
#include "fuzz/support.hpp"

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    nw::fuzz::Input input(data, size);
    const std::string text(input.rest());
    if (auto id = nw::draws::drawIdOfScannedText(text, "abcd1234"); id && *id < 1) __builtin_trap();
    if (auto id = nw::draws::drawIdOfCodeObject(text); id && *id < 1) __builtin_trap();
    (void)nw::draws::shownScannedText(text);
    (void)nw::draws::isOfferedLink(text);
    return 0;
}
