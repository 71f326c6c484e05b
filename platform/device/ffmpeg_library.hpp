#pragma once
// FFmpeg's entry points, opened on first use (platform/core/shared_library.hpp): the media
// decoder and the speaker's resampling call FFmpeg only through this table, so a program that
// plays nothing never maps FFmpeg's libraries and their fifty-odd dependencies. Only the device
// and window folders' sources include it (FFmpeg's headers stay out of public headers).
#include <cstddef>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/core/shared_library.hpp"

// clang-format off
#define NW_AVUTIL_ENTRIES(X)                                                                                      \
    X(av_log_set_level) X(av_max_alloc) X(av_dict_set) X(av_dict_free) X(av_strerror) X(av_malloc) X(av_free) X(av_freep)         \
    X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_frame_move_ref) X(av_channel_layout_default)
#define NW_AVCODEC_ENTRIES(X)                                                                                     \
    X(avcodec_find_decoder) X(avcodec_alloc_context3) X(avcodec_free_context) X(avcodec_parameters_to_context)    \
    X(avcodec_open2) X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_flush_buffers) X(av_packet_alloc) \
    X(av_packet_free) X(av_packet_unref)
#define NW_AVFORMAT_ENTRIES(X)                                                                                    \
    X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info) X(avformat_close_input)         \
    X(avio_alloc_context) X(avio_context_free) X(av_find_best_stream) X(av_read_frame) X(av_seek_frame)
#define NW_SWSCALE_ENTRIES(X) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)
#define NW_SWRESAMPLE_ENTRIES(X) \
    X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_get_out_samples) X(swr_convert)
// clang-format on

namespace nw {

struct FFmpegLibrary {
    NW_AVUTIL_ENTRIES(NW_LIBRARY_ENTRY)
    NW_AVCODEC_ENTRIES(NW_LIBRARY_ENTRY)
    NW_AVFORMAT_ENTRIES(NW_LIBRARY_ENTRY)
    NW_SWSCALE_ENTRIES(NW_LIBRARY_ENTRY)
    NW_SWRESAMPLE_ENTRIES(NW_LIBRARY_ENTRY)
};

// The largest single block FFmpeg may allocate, set when its libraries are opened. The players' own
// needs stay far below it (a picture plane at the largest frame size the decoder accepts, about
// 10 MB; the sample tables of a two-hour clip, a few MB), while a container whose tables claim
// millions of entries more than it holds has its allocation refused and fails to open.
inline constexpr std::size_t kFFmpegLargestAllocation = 32 * 1024 * 1024;

// The table, its libraries opened by the first call (from any thread); null when one of them is
// missing, and `error` then says which (the same answer on every later call).
const FFmpegLibrary* ffmpegLibrary(std::string* error = nullptr);

}  // namespace nw
