/*
 * Turns a live's class, state and screen size into header, texts, stream and layout numbers,
 * without any state of its own. Class and state are doubles compared exactly, so a video live in
 * state 2.5 gets no header. stripY() and pagerHeight() share the header heights and must stay in
 * step, or strip and pages would overlap or leave a gap.
 */
#include "live/room/live_room_rules.hpp"

#include <cmath>
#include <cstdio>

#include "live/views/speak_look.hpp"

namespace nw::live {

namespace {

constexpr CGFloat kPictureHeader = 150;
constexpr CGFloat kCoverHeader = 100;
constexpr CGFloat kStatusBar = 20;
constexpr CGFloat kCommentBar = 49;
// Equal to kStatusBar plus kCommentBar, 20 + 49, so it has to follow a change of either.
constexpr CGFloat kBelowVideo = 69;

}  // namespace

RoomHeader roomHeaderFor(double liveclass, double livestate)
{
    if (liveclass == 0) return RoomHeader::Picture;
    if (livestate == 2) return RoomHeader::Video;
    if (livestate == 0) return RoomHeader::CoverNotStarted;
    if (livestate == 4) return RoomHeader::CoverEnded;
    return RoomHeader::None;
}

std::string participantText(double onlinepeople)
{
    // NaN and infinity count as 0 and show 1; 12.7 shows 13.
    const double whole = std::isfinite(onlinepeople) ? std::trunc(onlinepeople) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.0f人参与", whole + 1);
    return text;
}

std::string startText(const RQLiveTopDetail& detail)
{
    // "05/12 09:30" of the row time tool carries the hour and minute at its end.
    const std::string shown = speakTimeText(detail.livestarttime);
    const std::string time = shown.size() >= 5 ? shown.substr(shown.size() - 5) : "";
    return detail.dayinfo + " " + time;
}

std::string streamAddress(const RQLiveTopDetail& detail)
{
    std::string chosen;
    for (const std::string* address : {&detail.livevideourl, &detail.livevideourl2, &detail.livevideourl3})
        if (!address->empty() && address->find(".m3u8") != std::string::npos) chosen = *address;
    return chosen;
}

CGFloat scaledByHeight(CGFloat size, CGFloat screenHeight)
{
    // 150 stays 150 at a height of 568 and becomes about 176 at 667.
    return screenHeight > 480 ? size * screenHeight / 568 : size;
}

CGFloat stripY(double liveclass, bool isShowVideo, CGSize screen)
{
    if (liveclass == 0) return scaledByHeight(kPictureHeader, screen.height) + kStatusBar;
    if (isShowVideo) return screen.width / 2 + kStatusBar;
    return scaledByHeight(kCoverHeader, screen.height);
}

std::optional<CGFloat> pagerHeight(double liveclass, double livestate, bool isShowVideo, CGSize screen, CGFloat T)
{
    const CGFloat W = screen.width, H = screen.height;
    // With H 568 and T 40 this gives 309: the strip starts at 170, the pages run from 210 to 519,
    // and 49 points stay for the comment bar.
    if (liveclass == 0) return H - scaledByHeight(kPictureHeader, H) - T - kBelowVideo;
    const CGFloat cover = H - scaledByHeight(kCoverHeader, H) - kCommentBar - T;
    if (livestate == 0) return cover;
    if (livestate == 2 || livestate == 4) return isShowVideo ? H - W / 2 - T - kBelowVideo : cover;
    return std::nullopt;
}

RowSheet rowSheetFor(bool hasPinned, bool pinnedRow, bool entitled, bool author)
{
    // The right to act is tested first, so a member without it gets the reply sheet even on an own
    // row. Authorship counts only once something is pinned.
    if (!entitled) return RowSheet::Reply;
    if (!hasPinned) return RowSheet::DeleteAndPin;
    if (!author) return RowSheet::None;
    return pinnedRow ? RowSheet::Delete : RowSheet::DeleteAndPin;
}

}  // namespace nw::live
