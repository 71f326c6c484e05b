/*
 * Records paths as element lists, measures and hit-tests them, and hands them to the current
 * drawing context. The drawing calls append elements and keep the current point, which decides
 * whether the next call must first start a subpath. Measuring and hit testing work on the
 * polylines from flattened(), each with a tolerance of its own, so their results are
 * approximations for curves and arcs. The UIBezierPath factories build their shapes from these
 * same calls, and fill(), stroke() and addClip() replay the stored elements into the context,
 * doing nothing when there is none.
 */
#include "platform/graphics/bezier_path.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/context.hpp"

namespace {

constexpr CGFloat kTwoPi = 2 * std::numbers::pi;

// The signed sweep of an arc, as Cairo draws it: growing arcs turn the end angle up until it is
// past the start, shrinking arcs the other way.
CGFloat arcSweep(const CGPathElement& e)
{
    // Growing from 3π/2 to 0 starts at -3π/2, and one added turn makes it π/2. A sweep that
    // already has the right sign is kept whole, so 0 to 2π stays a full circle and equal angles
    // give 0.
    CGFloat sweep = e.endAngle - e.startAngle;
    if (e.increasing) {
        while (sweep < 0) sweep += kTwoPi;
    } else {
        while (sweep > 0) sweep -= kTwoPi;
    }
    return sweep;
}

// With y down, growing angles run clockwise on screen: 0 is right, π/2 is bottom.
CGPoint onCircle(CGPoint c, CGFloat r, CGFloat a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

}  // namespace

void CGPath::moveTo(CGPoint p)
{
    CGPathElement e;
    e.type = CGPathElement::moveTo;
    e.points[0] = p;
    elements_.push_back(e);
    // The start is remembered so that close() can return to it.
    current_ = start_ = p;
    hasCurrent_ = true;
}

void CGPath::lineTo(CGPoint p)
{
    // Without a current point there is nothing to draw from, so the first line only places the pen
    // at its end point.
    if (!hasCurrent_) return moveTo(p);
    CGPathElement e;
    e.type = CGPathElement::lineTo;
    e.points[0] = p;
    elements_.push_back(e);
    current_ = p;
}

void CGPath::quadTo(CGPoint control, CGPoint p)
{
    // With no current point the curve starts at its own control point; curveTo() does the same
    // with its first one.
    if (!hasCurrent_) moveTo(control);
    CGPathElement e;
    e.type = CGPathElement::quadTo;
    e.points[0] = control;
    e.points[1] = p;
    elements_.push_back(e);
    current_ = p;
}

void CGPath::curveTo(CGPoint c1, CGPoint c2, CGPoint p)
{
    if (!hasCurrent_) moveTo(c1);
    CGPathElement e;
    e.type = CGPathElement::curveTo;
    e.points[0] = c1;
    e.points[1] = c2;
    e.points[2] = p;
    elements_.push_back(e);
    current_ = p;
}

void CGPath::arc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool increasing)
{
    const CGPoint first = onCircle(center, radius, startAngle);
    if (!hasCurrent_) {
        moveTo(first);
    } else if (std::hypot(first.x - current_.x, first.y - current_.y) > 1e-9) {
        lineTo(first);
    }
    CGPathElement e;
    e.type = CGPathElement::arc;
    e.points[0] = center;
    e.radius = radius;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.increasing = increasing;
    elements_.push_back(e);
    // The end comes from the normalised sweep, so it matches where flattened() and transform() end
    // the same arc.
    current_ = onCircle(center, radius, startAngle + arcSweep(e));
}

void CGPath::close()
{
    if (!hasCurrent_) return;
    CGPathElement e;
    e.type = CGPathElement::close;
    elements_.push_back(e);
    // The current point stays valid after closing, so a following lineTo() draws on from the
    // subpath's start.
    current_ = start_;
}

void CGPath::addRect(CGRect r)
{
    // Standardizing first turns negative sizes into positive ones, so the corners are visited in
    // the same direction for any input: clockwise on screen from the top left. That direction
    // matters to the non-zero winding rule.
    r = CGRectStandardize(r);
    moveTo({CGRectGetMinX(r), CGRectGetMinY(r)});
    lineTo({CGRectGetMaxX(r), CGRectGetMinY(r)});
    lineTo({CGRectGetMaxX(r), CGRectGetMaxY(r)});
    lineTo({CGRectGetMinX(r), CGRectGetMaxY(r)});
    close();
}

std::vector<std::vector<CGPoint>> CGPath::flattened(CGFloat tolerance) const
{
    std::vector<std::vector<CGPoint>> out;
    CGPoint cur{}, start{};
    auto push = [&](CGPoint p) {
        // Drawing that comes before any moveTo starts its polyline at `cur`, which is the origin
        // at first.
        if (out.empty()) out.push_back({cur});
        out.back().push_back(p);
        cur = p;
    };
    // Piece count for a curve, from the length of its control polygon: the square root of length
    // over tolerance, rounded up. A length of 100 at tolerance 0.1 gives sqrt(1000) = 31.6, so 32
    // pieces. The floor on the tolerance prevents division by zero, and the limits keep the count
    // between 1 and 256.
    auto steps = [&](CGFloat extent) {
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(extent, 0.0) / std::max(tolerance, 1e-3)))), 1,
                          256);
    };
    for (const auto& e : elements_) {
        switch (e.type) {
        case CGPathElement::moveTo:
            out.push_back({e.points[0]});
            cur = start = e.points[0];
            break;
        case CGPathElement::lineTo:
            push(e.points[0]);
            break;
        case CGPathElement::quadTo: {
            const CGPoint p0 = cur, c = e.points[0], p1 = e.points[1];
            const int n = steps(std::hypot(c.x - p0.x, c.y - p0.y) + std::hypot(p1.x - c.x, p1.y - c.y));
            // Starts at 1 because p0 already ends the polyline. At i = n, t is exactly 1 and the
            // curve lands on p1 without rounding drift.
            for (int i = 1; i <= n; ++i) {
                const CGFloat t = CGFloat(i) / n, u = 1 - t;
                push({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
            }
            break;
        }
        case CGPathElement::curveTo: {
            const CGPoint p0 = cur, c1 = e.points[0], c2 = e.points[1], p1 = e.points[2];
            const int n = steps(std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                                std::hypot(p1.x - c2.x, p1.y - c2.y));
            for (int i = 1; i <= n; ++i) {
                const CGFloat t = CGFloat(i) / n, u = 1 - t;
                // The cubic Bernstein weights; they add up to 1 for every t.
                const CGFloat a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
                push({a * p0.x + b * c1.x + cc * c2.x + d * p1.x, a * p0.y + b * c1.y + cc * c2.y + d * p1.y});
            }
            break;
        }
        case CGPathElement::arc: {
            const CGFloat sweep = arcSweep(e);
            // Pieces grow with the arc's length. A full circle of radius 10 at tolerance 0.1 gives
            // 62.8 / 0.8 = 78.5, so 79 pieces. Radii below 1 count as 1, so small circles still
            // get several sides.
            const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * std::max(e.radius, 1.0) /
                                                                 std::max(tolerance * 8, 0.05))));
            const int segments = std::min(n, 720);
            for (int i = 1; i <= segments; ++i)
                push(onCircle(e.points[0], e.radius, e.startAngle + sweep * i / segments));
            break;
        }
        case CGPathElement::close:
            push(start);
            break;
        }
    }
    return out;
}

CGRect CGPath::boundingBox() const
{
    // Starting from the null rectangle rather than a zero one keeps the origin out of the box; an
    // empty path returns it unchanged.
    CGRect box = CGRectNull;
    for (const auto& poly : flattened(0.5))
        for (const auto& p : poly) box = CGRectUnion(box, CGRectMake(p.x, p.y, 0, 0));
    return CGRectIsNull(box) ? CGRectNull : box;
}

CGFloat CGPath::length() const
{
    CGFloat total = 0;
    // Each polyline is summed on its own, so the jump from one subpath to the next adds nothing.
    // Chords cut corners, so a curve measures slightly short.
    for (const auto& poly : flattened())
        for (std::size_t i = 1; i < poly.size(); ++i)
            total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
    return total;
}

// Casts a ray from `p` to growing x and counts the edges it meets. In a clockwise square from 0 to
// 10, the point (5, 5) meets only the right edge: one crossing and a winding of 1, so it is inside
// under both rules.
bool CGPath::containsPoint(CGPoint p, bool evenOdd) const
{
    int winding = 0, crossings = 0;
    for (auto poly : flattened(0.25)) {
        if (poly.size() < 2) continue;
        // Open subpaths are closed for the test, as filling does. `poly` is a copy, so it can be
        // extended here.
        if (poly.front().x != poly.back().x || poly.front().y != poly.back().y) poly.push_back(poly.front());
        for (std::size_t i = 1; i < poly.size(); ++i) {
            const CGPoint a = poly[i - 1], b = poly[i];
            // An end exactly at p.y counts to one side only, so a ray through a vertex where the
            // outline passes on is counted once, not twice. Horizontal edges never pass this test,
            // which also keeps the division below from being by zero.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const CGFloat x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    }
    return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

void CGPath::transform(const CGAffineTransform& t)
{
    // Arcs become curves so that any transform keeps their shape.
    std::vector<CGPathElement> out;
    CGPoint cur{};
    for (const auto& e : elements_) {
        if (e.type != CGPathElement::arc) {
            out.push_back(e);
            if (e.type == CGPathElement::moveTo || e.type == CGPathElement::lineTo) cur = e.points[0];
            if (e.type == CGPathElement::quadTo) cur = e.points[1];
            if (e.type == CGPathElement::curveTo) cur = e.points[2];
            continue;
        }
        const CGFloat sweep = arcSweep(e);
        // Pieces of at most a quarter turn keep the cubic very close to the circle. A zero sweep
        // still yields one curve, so the element is not lost.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2))));
        const CGFloat step = sweep / pieces;
        // Control distance as a share of the radius: about 0.5523 for a quarter turn. It takes the
        // sign of `step`, so shrinking arcs get control points on the correct side without a
        // separate case.
        const CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i) {
            const CGFloat a0 = e.startAngle + step * i, a1 = a0 + step;
            const CGPoint p0 = onCircle(e.points[0], e.radius, a0), p1 = onCircle(e.points[0], e.radius, a1);
            CGPathElement c;
            // Only the end points and controls are stored; the curve's start is the current point,
            // which arc() has already brought to the arc's first point.
            c.type = CGPathElement::curveTo;
            c.points[0] = {p0.x - k * e.radius * std::sin(a0), p0.y + k * e.radius * std::cos(a0)};
            c.points[1] = {p1.x + k * e.radius * std::sin(a1), p1.y - k * e.radius * std::cos(a1)};
            c.points[2] = p1;
            out.push_back(c);
            cur = p1;
        }
    }
    // Unused points are mapped too, which has no effect because no reader looks at them.
    for (auto& e : out)
        for (auto& p : e.points) p = CGPointApplyAffineTransform(p, t);
    elements_ = std::move(out);
    // The pen moves with the path, so later calls continue from the transformed position and
    // close() returns to the transformed start.
    current_ = CGPointApplyAffineTransform(current_, t);
    start_ = CGPointApplyAffineTransform(start_, t);
    (void)cur;
}

// ---- UIBezierPath

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPath() { return std::make_shared<UIBezierPath>(); }

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRect(CGRect rect)
{
    auto p = bezierPath();
    p->path_.addRect(rect);
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithOvalInRect(CGRect rect)
{
    auto p = bezierPath();
    rect = CGRectStandardize(rect);
    const CGFloat rx = rect.size.width / 2, ry = rect.size.height / 2;
    // A rectangle without width or height gives an empty path.
    if (rx <= 0 || ry <= 0) return p;
    ::CGPath circle;
    circle.arc({0, 0}, 1, 0, kTwoPi, true);
    circle.close();
    // A unit circle is scaled to the half sizes and moved to the middle. A 40 by 20 rectangle at
    // the origin gives scales 20 and 10 and the centre (20, 10).
    circle.transform(CGAffineTransformMake(rx, 0, 0, ry, CGRectGetMidX(rect), CGRectGetMidY(rect)));
    p->path_.addPath(circle);
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(CGRect rect, CGFloat cornerRadius)
{
    return bezierPathWithRoundedRect(rect, UIRectCornerAllCorners, {cornerRadius, cornerRadius});
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(CGRect rect, unsigned corners, CGSize radii)
{
    auto p = bezierPath();
    rect = CGRectStandardize(rect);
    // One radius serves every rounded corner, taken from radii.width and limited to half the
    // shorter side so that neighbouring corners cannot overlap: 20 on a 100 by 30 rectangle
    // becomes 15. A negative radius becomes 0.
    const CGFloat r = std::max(0.0, std::min({radii.width, rect.size.width / 2, rect.size.height / 2}));
    const CGFloat x0 = CGRectGetMinX(rect), y0 = CGRectGetMinY(rect), x1 = CGRectGetMaxX(rect), y1 = CGRectGetMaxY(rect);
    const CGFloat pi = std::numbers::pi;
    // Zero for a square corner, so the straight sides run right up to it and its arc is skipped.
    auto rad = [&](unsigned corner) { return (corners & corner) ? r : 0.0; };
    ::CGPath& path = p->path_;
    // Goes clockwise from the end of the top left corner. Each side stops where the next arc
    // begins, so arc() finds no gap to bridge.
    path.moveTo({x0 + rad(UIRectCornerTopLeft), y0});
    path.lineTo({x1 - rad(UIRectCornerTopRight), y0});
    if (rad(UIRectCornerTopRight) > 0) path.arc({x1 - r, y0 + r}, r, -pi / 2, 0, true);
    path.lineTo({x1, y1 - rad(UIRectCornerBottomRight)});
    if (rad(UIRectCornerBottomRight) > 0) path.arc({x1 - r, y1 - r}, r, 0, pi / 2, true);
    path.lineTo({x0 + rad(UIRectCornerBottomLeft), y1});
    if (rad(UIRectCornerBottomLeft) > 0) path.arc({x0 + r, y1 - r}, r, pi / 2, pi, true);
    path.lineTo({x0, y0 + rad(UIRectCornerTopLeft)});
    if (rad(UIRectCornerTopLeft) > 0) path.arc({x0 + r, y0 + r}, r, pi, 3 * pi / 2, true);
    path.close();
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                                    CGFloat endAngle, bool clockwise)
{
    auto p = bezierPath();
    p->path_.arc(center, radius, startAngle, endAngle, clockwise);
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithCGPath(const ::CGPath& path)
{
    auto p = bezierPath();
    // A copy: later edits to the new path do not reach the caller's.
    p->path_ = path;
    return p;
}

namespace {

// Sets every stroke property, so nothing of the context's earlier line style shows through.
// Callers must save the state first.
void applyStyle(CGContext& c, const UIBezierPath& p)
{
    c.setLineWidth(p.lineWidth);
    c.setLineCap(p.lineCapStyle);
    c.setLineJoin(p.lineJoinStyle);
    c.setMiterLimit(p.miterLimit);
    c.setLineDash(p.dashPhase, p.dashPattern);
}

}  // namespace

void UIBezierPath::fill() const
{
    CGContext* c = UIGraphicsGetCurrentContext();
    if (!c) return;
    // Drops whatever path the context was still building, which would otherwise be filled along
    // with this one.
    c->beginPath();
    c->addPath(path_);
    usesEvenOddFillRule ? c->eoFillPath() : c->fillPath();
}

void UIBezierPath::stroke() const
{
    CGContext* c = UIGraphicsGetCurrentContext();
    if (!c) return;
    // The line style is local to this stroke; saving and restoring keeps it from leaking into the
    // caller's later drawing.
    c->saveGState();
    applyStyle(*c, *this);
    c->beginPath();
    c->addPath(path_);
    c->strokePath();
    c->restoreGState();
}

// Nothing is saved here, so ending the clip is up to the caller, who must save the state
// beforehand.
void UIBezierPath::addClip() const
{
    CGContext* c = UIGraphicsGetCurrentContext();
    if (!c) return;
    c->beginPath();
    c->addPath(path_);
    usesEvenOddFillRule ? c->eoClip() : c->clip();
}
