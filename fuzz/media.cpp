// Media bytes from outside: what the players read around FFmpeg when they open a clip or a
// playlist (container probing, the HLS playlist, the stream and frame-size checks). Bytes in memory
// open nothing else: a playlist's segments are not fetched.
#include "fuzz/support.hpp"
#include "platform/device/media_decoder.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nw::fuzz::headless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto result = nw::probeMediaBytes(bytes);
    if (result.info) {
        (void)result.info->duration;
        (void)result.info->width;
    }
    return 0;
}
