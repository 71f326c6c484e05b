/*
 * Implements rectangle arithmetic, 2-D and 4 x 4 transforms and their text forms as functions that
 * take and return values and share no state. Most rectangle functions deal with the null rectangle
 * first, then work on the standardised form or through the edge getters, so negative sizes need no
 * handling of their own. Transforms treat points as row vectors, so in a product the left factor
 * acts first; the Scale, Rotate and Translate variants build on that by putting the new step on
 * the left.
 */
#include "platform/graphics/geometry.hpp"

#include <algorithm>
#include <cstdio>

bool CGRectIsNull(CGRect r)
{
    // One infinite coordinate of either sign is enough, so a rectangle need not equal CGRectNull
    // to count as null.
    return std::isinf(r.origin.x) || std::isinf(r.origin.y);
}

bool CGRectIsEmpty(CGRect r)
{
    // A negative size is not empty: it stands for a real area once standardised.
    return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0;
}

CGRect CGRectStandardize(CGRect r)
{
    if (CGRectIsNull(r)) return r;
    // Moves the origin to the other edge so the covered area stays the same: x 10 with width -4
    // becomes x 6 with width 4.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

CGFloat CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
CGFloat CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
CGFloat CGRectGetWidth(CGRect r) { return std::abs(r.size.width); }
CGFloat CGRectGetHeight(CGRect r) { return std::abs(r.size.height); }
CGFloat CGRectGetMaxX(CGRect r) { return CGRectGetMinX(r) + CGRectGetWidth(r); }
CGFloat CGRectGetMaxY(CGRect r) { return CGRectGetMinY(r) + CGRectGetHeight(r); }
CGFloat CGRectGetMidX(CGRect r) { return CGRectGetMinX(r) + CGRectGetWidth(r) / 2; }
CGFloat CGRectGetMidY(CGRect r) { return CGRectGetMinY(r) + CGRectGetHeight(r) / 2; }

bool CGRectEqualToRect(CGRect a, CGRect b)
{
    // Two nulls are equal whatever their remaining fields hold, which a plain field comparison
    // would not give.
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectIsNull(a) && CGRectIsNull(b);
    return CGRectStandardize(a) == CGRectStandardize(b);
}

CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy)
{
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    CGRect out{{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
    // Zero is still a valid size: a width of 10 inset by 5 gives width 0, inset by 6 gives -2 and
    // so null. Negative insets grow the rectangle.
    if (out.size.width < 0 || out.size.height < 0) return CGRectNull;
    return out;
}

CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy)
{
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

CGRect CGRectIntegral(CGRect r)
{
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    // The edges are rounded outwards, not the size. x 0.5 with width 1 spans 0.5 to 1.5 and
    // becomes x 0 with width 2; rounding the width alone would leave part of it uncovered.
    CGFloat x0 = std::floor(r.origin.x), y0 = std::floor(r.origin.y);
    CGFloat x1 = std::ceil(r.origin.x + r.size.width), y1 = std::ceil(r.origin.y + r.size.height);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

CGRect CGRectUnion(CGRect a, CGRect b)
{
    // Nulls must leave before the edges are compared, since their infinite right or bottom edge
    // would win the max below. An empty rectangle that is not null still stretches the union to
    // its position.
    if (CGRectIsNull(a)) return CGRectStandardize(b);
    if (CGRectIsNull(b)) return CGRectStandardize(a);
    CGFloat x0 = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

CGRect CGRectIntersection(CGRect a, CGRect b)
{
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectNull;
    CGFloat x0 = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // The test is strict, so rectangles that merely touch yield one of zero width or height at the
    // shared edge, not null.
    if (x1 < x0 || y1 < y0) return CGRectNull;
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool CGRectIntersectsRect(CGRect a, CGRect b)
{
    CGRect i = CGRectIntersection(a, b);
    // The emptiness test rules out mere touching: 0 to 10 and 10 to 20 meet in a zero-width strip
    // and do not intersect.
    return !CGRectIsNull(i) && !CGRectIsEmpty(i);
}

bool CGRectContainsPoint(CGRect r, CGPoint p)
{
    if (CGRectIsNull(r)) return false;
    // Half-open ranges put a point on the edge shared by two neighbours in just one of them, and a
    // zero-size rectangle holds no point.
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}

bool CGRectContainsRect(CGRect outer, CGRect inner)
{
    // A null inner rectangle leaves the union unchanged, so it counts as contained.
    return CGRectEqualToRect(CGRectUnion(outer, inner), outer);
}

CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets i)
{
    // Works on the raw fields, without standardising or a null result: width 10 with 6 off each
    // side comes out as -2, unlike in CGRectInset.
    r.origin.x += i.left;
    r.origin.y += i.top;
    r.size.width -= i.left + i.right;
    r.size.height -= i.top + i.bottom;
    return r;
}

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty)
{
    return {a, b, c, d, tx, ty};
}

CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }

CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle)
{
    CGFloat c = std::cos(angle), s = std::sin(angle);
    // A quarter turn takes (1, 0) to (0, 1), which is clockwise where y points down.
    return {c, s, -s, c, 0, 0};
}

CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }

CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2)
{
    // The order matters: scaling by 2 and then moving by 10 takes x = 1 to 12, while the reverse
    // order takes it to 22.
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy)
{
    // The scale acts before t, so a translation already in t is not scaled.
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}

CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle)
{
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty)
{
    // The offset is measured in t's own coordinates: moving by 5 under a scale of 2 shifts the
    // result by 10.
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}

CGAffineTransform CGAffineTransformInvert(CGAffineTransform t)
{
    CGFloat det = t.a * t.d - t.b * t.c;
    // Only an exactly zero determinant is caught, and the caller gets no other sign that the
    // inversion failed.
    if (det == 0) return t;
    CGAffineTransform r{t.d / det, -t.b / det, -t.c / det, t.a / det, 0, 0};
    // Uses the inverted linear part, so r.a to r.d must be filled first. For scale 2 and tx 10,
    // r.a is 0.5 and r.tx is -5, which takes 12 back to 1.
    r.tx = -(t.tx * r.a + t.ty * r.c);
    r.ty = -(t.tx * r.b + t.ty * r.d);
    return r;
}

// Exact comparison: a rotation by a full turn leaves a tiny sine behind and is not reported as
// identity.
bool CGAffineTransformIsIdentity(CGAffineTransform t) { return t == CGAffineTransformIdentity; }

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t)
{
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t)
{
    // The translation is left out because a size has no position; a rotation can make the result
    // negative.
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t)
{
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    CGPoint corners[4] = {
        CGPointApplyAffineTransform({r.origin.x, r.origin.y}, t),
        CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y}, t),
        CGPointApplyAffineTransform({r.origin.x, r.origin.y + r.size.height}, t),
        CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y + r.size.height}, t),
    };
    // Starting from a real corner keeps the point (0, 0) out of the box unless it belongs there. A
    // quarter turn of a 10 by 4 rectangle at the origin gives x -4, y 0, width 4, height 10.
    CGFloat x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

namespace {

CATransform3D multiply(const CATransform3D& a, const CATransform3D& b)
{
    // Reads the matrix as a flat row-major array, which depends on CATransform3D declaring its
    // sixteen fields row by row, all of type CGFloat.
    const CGFloat* x = &a.m11;
    const CGFloat* y = &b.m11;
    CATransform3D out;
    CGFloat* o = &out.m11;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            CGFloat sum = 0;
            for (int k = 0; k < 4; ++k) sum += x[r * 4 + k] * y[k * 4 + c];
            o[r * 4 + c] = sum;
        }
    return out;
}

}  // namespace

CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz)
{
    CATransform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz)
{
    CATransform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z)
{
    CGFloat len = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction and would divide by zero below.
    if (len == 0) return CATransform3DIdentity;
    x /= len;
    y /= len;
    z /= len;
    // Axis-angle rotation, valid only for the unit axis made above. For the axis (0, 0, 1) it
    // reduces to the cosine and sine layout of the 2-D rotation.
    CGFloat c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    CATransform3D t;
    t.m11 = c + x * x * k;
    t.m12 = x * y * k + z * s;
    t.m13 = x * z * k - y * s;
    t.m21 = x * y * k - z * s;
    t.m22 = c + y * y * k;
    t.m23 = y * z * k + x * s;
    t.m31 = x * z * k + y * s;
    t.m32 = y * z * k - x * s;
    t.m33 = c + z * z * k;
    return t;
}

CATransform3D CATransform3DConcat(CATransform3D a, CATransform3D b) { return multiply(a, b); }

CATransform3D CATransform3DScale(CATransform3D t, CGFloat sx, CGFloat sy, CGFloat sz)
{
    // As in the 2-D variants, the new step is the left factor and acts before t.
    return multiply(CATransform3DMakeScale(sx, sy, sz), t);
}

CATransform3D CATransform3DRotate(CATransform3D t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z)
{
    return multiply(CATransform3DMakeRotation(angle, x, y, z), t);
}

CATransform3D CATransform3DTranslate(CATransform3D t, CGFloat tx, CGFloat ty, CGFloat tz)
{
    return multiply(CATransform3DMakeTranslation(tx, ty, tz), t);
}

bool CATransform3DIsIdentity(CATransform3D t) { return t == CATransform3DIdentity; }

CATransform3D CATransform3DMakeAffineTransform(CGAffineTransform a)
{
    // Starts as identity, so z passes through and the result satisfies CATransform3DIsAffine.
    CATransform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

bool CATransform3DIsAffine(CATransform3D t)
{
    // Tests exactly the ten elements that a CGAffineTransform cannot hold.
    return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 && t.m33 == 1 &&
           t.m34 == 0 && t.m43 == 0 && t.m44 == 1;
}

CGAffineTransform CATransform3DGetAffineTransform(CATransform3D t)
{
    // Drops those ten elements without checking them; call CATransform3DIsAffine first where the
    // loss would matter.
    return {t.m11, t.m12, t.m21, t.m22, t.m41, t.m42};
}

namespace {

std::string num(CGFloat v)
{
    char buf[64];
    // Six significant digits without trailing zeros: 10 prints as 10, but 1234567 as 1.23457e+06,
    // so the strings cannot restore exact values.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

std::string NSStringFromCGPoint(CGPoint p) { return "{" + num(p.x) + ", " + num(p.y) + "}"; }
std::string NSStringFromCGSize(CGSize s) { return "{" + num(s.width) + ", " + num(s.height) + "}"; }
std::string NSStringFromCGRect(CGRect r)
{
    return "{" + NSStringFromCGPoint(r.origin) + ", " + NSStringFromCGSize(r.size) + "}";
}
std::string NSStringFromUIEdgeInsets(UIEdgeInsets i)
{
    return "{" + num(i.top) + ", " + num(i.left) + ", " + num(i.bottom) + ", " + num(i.right) + "}";
}
