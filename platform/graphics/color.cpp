/*
 * Builds colours from components, hue, packed numbers or hex text, and converts them back to
 * numbers and text. The components are clamped to 0..1 on their way in, and the byte conversions
 * rely on that. A pattern colour carries an image name over zeroed components, so the component
 * getters refuse it.
 */
#include "platform/graphics/color.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

CGFloat clamp01(CGFloat v)
{
    // std::clamp would pass NaN through, and rgba8() could then not round it to a meaningful byte.
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

UIColor::UIColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a) : r_(clamp01(r)), g_(clamp01(g)), b_(clamp01(b)), a_(clamp01(a))
{
}

UIColor UIColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return UIColor(red, green, blue, alpha);
}

UIColor UIColor::colorWithWhite(CGFloat white, CGFloat alpha) { return UIColor(white, white, white, alpha); }

UIColor UIColor::colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha)
{
    hue = clamp01(hue);
    saturation = clamp01(saturation);
    brightness = clamp01(brightness);
    CGFloat h = hue * 6;
    // Hue 1 is the same red as hue 0; without this it would give sector 6 and fall into the last
    // case.
    if (h >= 6) h = 0;
    int sector = static_cast<int>(std::floor(h));
    CGFloat f = h - sector;
    // `p` is the lowest component, `q` falls across the sector and `t` rises. Hue 0.5 at full
    // saturation and brightness gives sector 3 with f = 0, so p = 0, q = 1 and v = 1: cyan.
    CGFloat p = brightness * (1 - saturation);
    CGFloat q = brightness * (1 - saturation * f);
    CGFloat t = brightness * (1 - saturation * (1 - f));
    CGFloat v = brightness;
    switch (sector) {
    case 0: return UIColor(v, t, p, alpha);
    case 1: return UIColor(q, v, p, alpha);
    case 2: return UIColor(p, v, t, alpha);
    case 3: return UIColor(p, q, v, alpha);
    case 4: return UIColor(t, p, v, alpha);
    default: return UIColor(v, p, q, alpha);
    }
}

UIColor UIColor::colorWithPatternImage(const std::string& imageName)
{
    UIColor c(0, 0, 0, 0);
    c.patternImage_ = imageName;
    return c;
}

UIColor UIColor::colorWithRGB(unsigned rgb, CGFloat alpha)
{
    // Bits above the low 24 are ignored; opacity comes only from `alpha`.
    return UIColor(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// Accepts six hex digits in either case, with blanks around them and an optional 0x or # in front.
// Anything else, short and eight-digit forms included, gives black. "#ff8000" becomes 1, 128/255,
// 0.
UIColor UIColor::colorWithHexString(const std::string& text)
{
    std::string s;
    // The cast matters: passing a negative char to toupper is undefined. Upper case also lets one
    // test find both 0x and 0X.
    for (char ch : text) s += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto notBlank = [](unsigned char ch) { return !std::isspace(ch); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
    s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
    if (s.rfind("0X", 0) == 0) s.erase(0, 2);
    if (s.rfind("#", 0) == 0) s.erase(0, 1);
    // Checking the digits first means stoul below can neither throw nor stop early.
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isxdigit(ch); }))
        return blackColor();
    return colorWithRGB(static_cast<unsigned>(std::stoul(s, nullptr, 16)));
}

UIColor UIColor::blackColor() { return UIColor(0, 0, 0, 1); }
UIColor UIColor::darkGrayColor() { return UIColor(1.0 / 3, 1.0 / 3, 1.0 / 3, 1); }
UIColor UIColor::lightGrayColor() { return UIColor(2.0 / 3, 2.0 / 3, 2.0 / 3, 1); }
UIColor UIColor::whiteColor() { return UIColor(1, 1, 1, 1); }
UIColor UIColor::grayColor() { return UIColor(0.5, 0.5, 0.5, 1); }
UIColor UIColor::redColor() { return UIColor(1, 0, 0, 1); }
UIColor UIColor::greenColor() { return UIColor(0, 1, 0, 1); }
UIColor UIColor::blueColor() { return UIColor(0, 0, 1, 1); }
UIColor UIColor::cyanColor() { return UIColor(0, 1, 1, 1); }
UIColor UIColor::yellowColor() { return UIColor(1, 1, 0, 1); }
UIColor UIColor::magentaColor() { return UIColor(1, 0, 1, 1); }
UIColor UIColor::orangeColor() { return UIColor(1, 0.5, 0, 1); }
UIColor UIColor::purpleColor() { return UIColor(0.5, 0, 0.5, 1); }
UIColor UIColor::brownColor() { return UIColor(0.6, 0.4, 0.2, 1); }
UIColor UIColor::clearColor() { return UIColor(0, 0, 0, 0); }
UIColor UIColor::groupTableViewBackgroundColor() { return UIColor(0xEF / 255.0, 0xEF / 255.0, 0xF4 / 255.0, 1); }

bool UIColor::getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const
{
    // A refusal leaves the outputs untouched, so callers must check the result.
    if (isPattern()) return false;
    if (red) *red = r_;
    if (green) *green = g_;
    if (blue) *blue = b_;
    if (alpha) *alpha = a_;
    return true;
}

bool UIColor::getWhite(CGFloat* white, CGFloat* alpha) const
{
    if (isPattern()) return false;
    // Weighted brightness; the weights add up to 1, so greys keep their value while pure green
    // gives 0.587.
    if (white) *white = 0.299 * r_ + 0.587 * g_ + 0.114 * b_;
    if (alpha) *alpha = a_;
    return true;
}

UIColor UIColor::colorWithAlphaComponent(CGFloat alpha) const
{
    // Copying the whole colour keeps a pattern's image name.
    UIColor c = *this;
    c.a_ = clamp01(alpha);
    return c;
}

unsigned UIColor::rgba8() const
{
    auto ch = [](CGFloat v) { return static_cast<unsigned>(std::lround(v * 255)); };
    // Red is in the highest byte and alpha in the lowest. Orange (1, 0.5, 0, 1) gives 0xFF8000FF,
    // since 127.5 rounds up to 128. Clamped components stay within a byte, so they cannot spill
    // into a neighbour.
    return ch(r_) << 24 | ch(g_) << 16 | ch(b_) << 8 | ch(a_);
}

std::string UIColor::hexString() const
{
    // Exactly enough for #, six digits and the terminator. The shift below drops alpha.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgba8() >> 8);
    return buf;
}

std::string UIColor::description() const
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "UIColor RGBA %g %g %g %g", r_, g_, b_, a_);
    return buf;
}
