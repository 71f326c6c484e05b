/*
 * Turns the member's points and the level's end into the bar's sizes and positions. Nothing is
 * stored between calls, so the level page can run `levelProgress` twice, first just for `missing`.
 */
#include "gold/levels/level_progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/values.hpp"

namespace nw::gold {

namespace {

// Numeric text counts up to its first foreign character ("120a" is 120); text without a leading
// number, infinities and other types give 0.
double decimalOf(const Json& value)
{
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return 0;
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(number) ? 0 : number;
}

}  // namespace

std::string levelTagColour(long level)
{
    if (level <= 5) return "fd98c2";
    if ((level >= 6 && level <= 10) || (level >= 16 && level <= 20) || (level >= 26 && level <= 30)) return "ffbc00";
    return "#2595e3";
}

LevelProgress levelProgress(const Json& points, const Json& levelEnd, CGFloat trackX, CGFloat trackWidth,
                            CGFloat textWidth, CGFloat screenWidth)
{
    LevelProgress progress;
    const double have = decimalOf(points);
    const double end = decimalOf(levelEnd);
    progress.ratio = end > 0 ? std::clamp(have / end, 0.0, 1.0) : 0;
    progress.missing = std::max(0.0, end - have);
    progress.fillWidth = trackWidth * progress.ratio;
    // With 50 of 200 points, track 40 + 295 and text 100 wide, the ratio is 0.25, the marker
    // stands at 113.75 and the text starts at 28.75.
    double pos = std::round((trackX + progress.ratio * trackWidth) * 100) / 100;
    if (pos < textWidth / 2) pos += 20;
    else if (pos + textWidth / 2 > screenWidth) pos -= 20;
    progress.markerX = pos;
    progress.textX = pos - 35 - textWidth / 2;
    if (progress.textX < 0) progress.textX = 50;
    return progress;
}

std::string missingPointsText(double missing)
{
    char text[64];
    std::snprintf(text, sizeof text, "还有%0.0f分升级", std::max(0.0, missing));
    return text;
}

}  // namespace nw::gold
