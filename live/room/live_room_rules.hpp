#pragma once
// What the live detail decides in the room, as plain functions the screen and its tests share:
// which header a live gets, the header texts, the stream the player plays, where the tab strip and
// the paged area go, and which row sheet a tap offers.
#include <optional>
#include <string>

#include "live/models/rq_live_top_detail.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::live {

// The header by `liveclass` (0: a picture live) and `livestate` (0 not started, 2 running, 4
// ended): the picture header for every picture live; the player for a running video live; the
// cover "直播未开始" / "直播已结束"; nothing (no strip, no pages) for a video live in another state.
enum class RoomHeader { Picture, Video, CoverNotStarted, CoverEnded, None };
RoomHeader roomHeaderFor(double liveclass, double livestate);

// "13人参与" for 12 online: the integer part of `onlinepeople` plus one.
std::string participantText(double onlinepeople);
// `dayinfo`, a space and the start's "HH:mm" ("明天 09:30"); the time part is "" when
// `livestarttime` is not "yyyy-MM-dd HH:mm:ss".
std::string startText(const RQLiveTopDetail& detail);

// The last of `livevideourl`, `livevideourl2`, `livevideourl3` that holds ".m3u8"; "" for none.
std::string streamAddress(const RQLiveTopDetail& detail);

// Sizes designed for the 320 x 568 screen, scaled by H / 568 on screens taller than 480 points.
CGFloat scaledByHeight(CGFloat size, CGFloat screenHeight);

// The tab strip's y: a picture live below its 150-point header (+ 20), a video live below the
// player (W / 2 + 20) or at the cover's 100 points.
CGFloat stripY(double liveclass, bool isShowVideo, CGSize screen);
// The paged area's height under a strip T high; none for a video live that is neither running,
// ended nor announced.
std::optional<CGFloat> pagerHeight(double liveclass, double livestate, bool isShowVideo, CGSize screen, CGFloat T);

// What a tap on a timeline or pinned row offers: the pin and delete sheet, delete alone, the reply
// sheet, or nothing. `entitled`: the speak is a host's or a guest's and the member may speak as a
// host here; `author`: the speak is the member's own.
enum class RowSheet { None, DeleteAndPin, Delete, Reply };
RowSheet rowSheetFor(bool hasPinned, bool pinnedRow, bool entitled, bool author);

}  // namespace nw::live
