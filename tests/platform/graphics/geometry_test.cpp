/*
 * Checks the Core Graphics style rectangle, point and transform functions, and UIColor, against
 * values worked out by hand. Rectangle results outside the rotation test are compared exactly,
 * while results that pass through sines, cosines or an inverse get a small tolerance. The tests
 * share no state and can run in any order. The colour tests build a UIColor from text or
 * components and read it back as packed RGBA, components or hex text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"

namespace {
namespace NW_UNITY_ID {

// Compares the four fields one by one, so a failure tells which of them is off. The tolerance is
// needed because the cosine of a rounded pi / 2 is about 6e-17, not 0.
void expectRectNear(CGRect got, CGRect want)
{
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-9);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-9);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-9);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-9);
}

TEST(GeometryTest, ContainsPointTakesLeftAndTopEdgesButNotRightAndBottom)
{
    // Spans x from 10 to 110 and y from 20 to 70. Points at x = 110 or y = 70 must be outside, so
    // that of two rectangles sharing an edge only one holds a point on it.
    const CGRect r = CGRectMake(10, 20, 100, 50);
    struct Case {
        CGPoint p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{109.999, 69.999}, true}, {{110, 30}, false}, {{50, 70}, false},
        {{9.999, 30}, false}, {{50, 19.999}, false},  {{60, 45}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRectContainsPoint(r, c.p), c.inside) << NSStringFromCGPoint(c.p);
    EXPECT_FALSE(CGRectContainsPoint(CGRectNull, CGPointZero));
}

TEST(GeometryTest, ContainsRectIsUnionEqualityIncludingTheZeroRect)
{
    EXPECT_TRUE(CGRectContainsRect(CGRectMake(0, 0, 320, 568), CGRectZero));
    EXPECT_FALSE(CGRectContainsRect(CGRectMake(10, 10, 100, 100), CGRectZero));  // the union grows to the origin
    EXPECT_TRUE(CGRectContainsRect(CGRectMake(0, 0, 100, 100), CGRectMake(0, 0, 100, 100)));
    EXPECT_FALSE(CGRectContainsRect(CGRectMake(0, 0, 100, 100), CGRectMake(50, 50, 51, 10)));
    EXPECT_TRUE(CGRectContainsRect(CGRectMake(0, 0, 100, 100), CGRectNull));
}

TEST(GeometryTest, RectOperationsStandardiseAndHandleNull)
{
    // A negative size runs back from the origin, so 10 - 4 = 6 and 10 - 6 = 4 become the new
    // origin.
    EXPECT_EQ(CGRectStandardize(CGRectMake(10, 10, -4, -6)), CGRectMake(6, 4, 4, 6));
    EXPECT_EQ(CGRectGetMaxX(CGRectMake(10, 0, -4, 1)), 10);
    EXPECT_EQ(CGRectUnion(CGRectNull, CGRectMake(1, 2, 3, 4)), CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(CGRectUnion(CGRectMake(0, 0, 10, 10), CGRectMake(20, 5, 5, 10)), CGRectMake(0, 0, 25, 15));
    EXPECT_TRUE(CGRectIsNull(CGRectIntersection(CGRectMake(0, 0, 10, 10), CGRectMake(11, 0, 5, 5))));
    EXPECT_EQ(CGRectIntersection(CGRectMake(0, 0, 10, 10), CGRectMake(5, 5, 10, 10)), CGRectMake(5, 5, 5, 5));
    EXPECT_FALSE(CGRectIntersectsRect(CGRectMake(0, 0, 10, 10), CGRectMake(10, 0, 5, 5)));  // touching edges
    EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 100, 40), 10, 5), CGRectMake(10, 5, 80, 30));
    EXPECT_TRUE(CGRectIsNull(CGRectInset(CGRectMake(0, 0, 10, 10), 6, 0)));
    // The edges are rounded outwards, not the size: the right edge 10.7 goes to 11 and the bottom
    // 4.3 to 5, so the height is 5 - 1 = 4.
    EXPECT_EQ(CGRectIntegral(CGRectMake(0.5, 1.2, 10.2, 3.1)), CGRectMake(0, 1, 11, 4));
    // Insets come as top, left, bottom, right: the width is 100 - 2 - 4 = 94 and the height 100 -
    // 1 - 3 = 96.
    EXPECT_EQ(UIEdgeInsetsInsetRect(CGRectMake(0, 0, 100, 100), UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(2, 1, 94, 96));
    EXPECT_EQ(NSStringFromCGRect(CGRectMake(0, 20.5, 320, 44)), "{{0, 20.5}, {320, 44}}");
}

TEST(GeometryTest, RotatedRectBoundingBox)
{
    const CGRect r = CGRectMake(-50, -10, 100, 20);  // bounds centred on the origin
    const double pi = std::numbers::pi;
    expectRectNear(CGRectApplyAffineTransform(r, CGAffineTransformMakeRotation(pi / 2)), CGRectMake(-10, -50, 20, 100));
    expectRectNear(CGRectApplyAffineTransform(r, CGAffineTransformMakeRotation(-pi / 2)), CGRectMake(-10, -50, 20, 100));
    // At 45 degrees the box around a w x h rectangle is a square of side (w + h) / sqrt(2), here
    // about 84.85.
    const double half = (100 + 20) / std::sqrt(2.0) / 2;
    expectRectNear(CGRectApplyAffineTransform(r, CGAffineTransformMakeRotation(pi / 4)),
                   CGRectMake(-half, -half, 2 * half, 2 * half));
    // Positive angles turn clockwise on a y-down screen: (1, 0) goes to (0, 1).
    CGPoint p = CGPointApplyAffineTransform({1, 0}, CGAffineTransformMakeRotation(pi / 2));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

TEST(GeometryTest, TransformConcatOrderAndInverse)
{
    // Scale then translate: (1, 1) -> (2, 3) -> (12, 3).
    auto t = CGAffineTransformConcat(CGAffineTransformMakeScale(2, 3), CGAffineTransformMakeTranslation(10, 0));
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, t), CGPointMake(12, 3));
    // The builder forms apply their new step first: translate, then the scale already there.
    auto u = CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 3), 10, 0);
    // The translation comes before the scale: (1 + 10) * 2 = 22, and 1 * 3 = 3.
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, u), CGPointMake(22, 3));
    CGPoint back = CGPointApplyAffineTransform(CGPointApplyAffineTransform({7, -4}, u), CGAffineTransformInvert(u));
    EXPECT_NEAR(back.x, 7, 1e-12);
    EXPECT_NEAR(back.y, -4, 1e-12);
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformConcat(u, CGAffineTransformInvert(u))));

    auto s3 = CATransform3DMakeScale(1.2, 1.2, 1);
    EXPECT_TRUE(CATransform3DIsAffine(s3));
    EXPECT_EQ(CATransform3DGetAffineTransform(s3), CGAffineTransformMakeScale(1.2, 1.2));
    auto moved = CATransform3DTranslate(s3, 5, 0, 0);
    EXPECT_DOUBLE_EQ(moved.m41, 6);  // translation is scaled by the existing scale
}

TEST(ColorTest, HexStringsAcceptedAndRejected)
{
    struct Case {
        const char* text;
        unsigned rgb;
    } cases[] = {
        {"b6292f", 0xB6292F},  {"#B6292F", 0xB6292F}, {"  0x00a0e9 ", 0x00A0E9}, {"0X#00A0E9", 0x00A0E9},
        {"#12345", 0x000000},  {"#1234567", 0x000000}, {"#GG0000", 0x000000},     {"", 0x000000},
    };
    for (const auto& c : cases) {
        UIColor col = UIColor::colorWithHexString(c.text);
        // The shift makes room for an alpha of 0xFF, so 0xB6292F is expected as 0xB6292FFF.
        // Rejected text must therefore give opaque black, not a clear colour.
        EXPECT_EQ(col.rgba8(), c.rgb << 8 | 0xFF) << c.text;
    }
}

TEST(ColorTest, ComponentsPatternAndAlpha)
{
    CGFloat r, g, b, a;
    // Stops the test on failure, since the four variables have no value until getRed fills them.
    ASSERT_TRUE(UIColor::colorWithWhite(0.5, 0.25).getRed(&r, &g, &b, &a));
    EXPECT_EQ(r, 0.5);
    EXPECT_EQ(a, 0.25);
    EXPECT_EQ(UIColor::colorWithRed(2, -1, 0.5, 1).components(), (std::array<CGFloat, 4>{1, 0, 0.5, 1}));
    UIColor pattern = UIColor::colorWithPatternImage("bg_canyu");
    EXPECT_TRUE(pattern.isPattern());
    EXPECT_EQ(pattern.patternImageName(), "bg_canyu");
    EXPECT_FALSE(pattern.getRed(&r, &g, &b, &a));
    EXPECT_EQ(UIColor::redColor().colorWithAlphaComponent(0.5).alpha(), 0.5);
    EXPECT_EQ(UIColor::colorWithRGB(0x00A0E9).hexString(), "#00A0E9");
    EXPECT_EQ(UIColor::colorWithHue(0, 1, 1, 1), UIColor::redColor());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
