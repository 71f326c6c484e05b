#pragma once
// The numbers of the level page's header: the tag colour by level, and the progress bar from the
// member's points toward the end of the level with the "还有%0.0f分升级" text placed over the end
// of the fill.
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::gold {

// "fd98c2" up to level 5; "ffbc00" for 6-10, 16-20, 26-30; "#2595e3" for 11-15, 21-25 and above 30.
std::string levelTagColour(long level);

struct LevelProgress {
    double ratio = 0;    // points / level-end points, within 0..1 (0 without a level end)
    double missing = 0;  // points still missing, never below 0
    CGFloat fillWidth = 0;
    CGFloat markerX = 0;  // the fill's end (two decimals), moved 20 points in at either edge
    CGFloat textX = 0;    // the left edge of the "还有…分升级" text
};

// `points` and `levelEnd` as the member record holds them ("itegral", "maxintegral").
LevelProgress levelProgress(const Json& points, const Json& levelEnd, CGFloat trackX, CGFloat trackWidth,
                            CGFloat textWidth, CGFloat screenWidth);

// "还有50分升级".
std::string missingPointsText(double missing);

}  // namespace nw::gold
