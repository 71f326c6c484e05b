/*
 * Fills a table of FFmpeg function pointers once and gives the same table, or the same failure, to
 * each caller. Opening, binding and the settings run inside the initialiser of a static, so a
 * second thread arriving meanwhile waits for it to end.
 */
#include "platform/device/ffmpeg_library.hpp"

#include "platform/core/library_names.hpp"

namespace nw {

const FFmpegLibrary* ffmpegLibrary(std::string* error)
{
    struct Loaded {
        FFmpegLibrary table;
        std::string error;
        bool ok = false;
    };
    static const Loaded loaded = [] {
        Loaded l;
        SharedLibrary avutil, avcodec, avformat, swscale, swresample;
        auto& t = l.table;
        std::string& why = l.error;
// Each macro yields one bind call followed by &&, so the entry lists expand into a single
// condition that the closing true completes. The first failure stops the chain, and no name is
// bound before all five libraries are open.
#define NW_BIND_AVUTIL(name) avutil.bind(t.name, #name, &why)&&
#define NW_BIND_AVCODEC(name) avcodec.bind(t.name, #name, &why)&&
#define NW_BIND_AVFORMAT(name) avformat.bind(t.name, #name, &why)&&
#define NW_BIND_SWSCALE(name) swscale.bind(t.name, #name, &why)&&
#define NW_BIND_SWRESAMPLE(name) swresample.bind(t.name, #name, &why)&&
        l.ok = avutil.open(NW_SONAME_AVUTIL, &why) && avcodec.open(NW_SONAME_AVCODEC, &why) &&
               avformat.open(NW_SONAME_AVFORMAT, &why) && swscale.open(NW_SONAME_SWSCALE, &why) &&
               swresample.open(NW_SONAME_SWRESAMPLE, &why) &&
               NW_AVUTIL_ENTRIES(NW_BIND_AVUTIL) NW_AVCODEC_ENTRIES(NW_BIND_AVCODEC)
                   NW_AVFORMAT_ENTRIES(NW_BIND_AVFORMAT) NW_SWSCALE_ENTRIES(NW_BIND_SWSCALE)
                       NW_SWRESAMPLE_ENTRIES(NW_BIND_SWRESAMPLE) true;
#undef NW_BIND_AVUTIL
#undef NW_BIND_AVCODEC
#undef NW_BIND_AVFORMAT
#undef NW_BIND_SWSCALE
#undef NW_BIND_SWRESAMPLE
        // Both calls go through the table itself, so they need its pointers bound.
        if (l.ok) {
            l.table.av_log_set_level(AV_LOG_QUIET);
            l.table.av_max_alloc(kFFmpegLargestAllocation);
        }
        return l;
    }();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace nw
