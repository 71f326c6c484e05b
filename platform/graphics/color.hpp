#pragma once
// Colours: red, green, blue and alpha in 0...1, or a pattern made of a named image that the
// drawing side tiles. A colour is a value; a property that may have none (a view without a
// background) holds a std::optional<UIColor>.
#include <array>
#include <optional>
#include <string>

#include "platform/graphics/geometry.hpp"

class UIColor {
public:
    UIColor() = default;  // opaque black

    static UIColor colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static UIColor colorWithWhite(CGFloat white, CGFloat alpha);
    static UIColor colorWithHue(CGFloat hue, CGFloat saturation, CGFloat brightness, CGFloat alpha);
    // A colour that tiles the image of that name; its components read as transparent black.
    static UIColor colorWithPatternImage(const std::string& imageName);
    // 0xRRGGBB with the given alpha.
    static UIColor colorWithRGB(unsigned rgb, CGFloat alpha = 1);
    // Six hex digits "RRGGBB": surrounding blanks trimmed, case ignored, a leading "0X" and/or "#"
    // dropped. Anything else gives opaque black.
    static UIColor colorWithHexString(const std::string& text);

    static UIColor blackColor();
    static UIColor darkGrayColor();
    static UIColor lightGrayColor();
    static UIColor whiteColor();
    static UIColor grayColor();
    static UIColor redColor();
    static UIColor greenColor();
    static UIColor blueColor();
    static UIColor cyanColor();
    static UIColor yellowColor();
    static UIColor magentaColor();
    static UIColor orangeColor();
    static UIColor purpleColor();
    static UIColor brownColor();
    static UIColor clearColor();
    static UIColor groupTableViewBackgroundColor();

    CGFloat red() const { return r_; }
    CGFloat green() const { return g_; }
    CGFloat blue() const { return b_; }
    CGFloat alpha() const { return a_; }
    // `getRed:green:blue:alpha:`: false for a pattern colour.
    bool getRed(CGFloat* red, CGFloat* green, CGFloat* blue, CGFloat* alpha) const;
    bool getWhite(CGFloat* white, CGFloat* alpha) const;
    // `CGColorGetComponents` in the RGB space.
    std::array<CGFloat, 4> components() const { return {r_, g_, b_, a_}; }
    UIColor colorWithAlphaComponent(CGFloat alpha) const;

    bool isPattern() const { return !patternImage_.empty(); }
    const std::string& patternImageName() const { return patternImage_; }

    // 8-bit channels, rounded to nearest.
    unsigned rgba8() const;
    // "#RRGGBB" of the 8-bit channels.
    std::string hexString() const;
    // The console form: "UIColor RGBA r g b a" with up to six significant digits.
    std::string description() const;

    bool operator==(const UIColor&) const = default;

private:
    UIColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a);
    CGFloat r_ = 0, g_ = 0, b_ = 0, a_ = 1;
    std::string patternImage_;
};
