/*
 * Draws paths, rectangles, images and gradients into in-memory bitmaps through Cairo, and keeps
 * the stack of current contexts. The graphics state is split: transform, line style, dash and clip
 * live in the Cairo context, while colours, alpha and blend mode live in state_, so saving and
 * restoring must move both together. The state_ values reach Cairo at the moment of painting,
 * through applySource and applyOperator. Path calls collect a path inside Cairo, and filling,
 * stroking or clipping consumes it. The UIRect functions draw on the context at the top of the
 * stack and do nothing when there is none.
 */
#include "platform/graphics/context.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

cairo_operator_t cairoOperator(CGBlendMode mode)
{
    switch (mode) {
    case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
    case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
    case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
    case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
    // In Cairo the IN, OUT, DEST_IN and DEST_ATOP operators are unbounded: they also change what
    // lies outside the painted shape, up to the clip. Set a clip first to confine them.
    case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
    case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
    case kCGBlendModePlusDarker: return CAIRO_OPERATOR_DARKEN;
    // Sums source and destination, so overlapping light areas grow brighter until they saturate.
    case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // Reached for a value outside the enumeration, which then paints as normal blending.
    return CAIRO_OPERATOR_OVER;
}

// A Cairo surface over a bitmap's own pixels (no copy).
cairo_surface_t* surfaceOf(const CGImage& image)
{
    // The surface points into the image's memory, so the image must outlive it. The const_cast is
    // there because Cairo takes a mutable pointer; image drawing uses the surface as a source,
    // while createBitmap uses it as the target and does write through it.
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.data())), CAIRO_FORMAT_ARGB32, image.width(),
        image.height(), image.stride());
}

// Appends to the path already in the Cairo context and does not start a new one; callers that want
// a fresh path call cairo_new_path first. Points are taken in the user space in force at the time
// of the call.
void addPathToCairo(cairo_t* cr, const CGPath& path)
{
    for (const auto& e : path.elements()) {
        switch (e.type) {
        case CGPathElement::moveTo: cairo_move_to(cr, e.points[0].x, e.points[0].y); break;
        case CGPathElement::lineTo: cairo_line_to(cr, e.points[0].x, e.points[0].y); break;
        // Cairo has cubic curves but no quadratic ones, so the curve is raised to a cubic whose
        // control points lie two thirds of the way from each end to the quadratic control point.
        // From (0,0) with control (3,3) to (6,0) they are (2,2) and (4,2). The start is the
        // current point, so an earlier element must have set one.
        case CGPathElement::quadTo: {
            double x0 = 0, y0 = 0;
            cairo_get_current_point(cr, &x0, &y0);
            const CGPoint c = e.points[0], p = e.points[1];
            cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), p.x + 2.0 / 3 * (c.x - p.x),
                           p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
            break;
        }
        case CGPathElement::curveTo:
            cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                           e.points[2].y);
            break;
        case CGPathElement::arc:
            // An arc without a positive radius adds nothing, not even the line that Cairo would
            // draw to its start.
            if (e.radius <= 0) break;
            if (e.increasing)
                cairo_arc(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
            else
                cairo_arc_negative(cr, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
            break;
        case CGPathElement::close: cairo_close_path(cr); break;
        }
    }
}

struct ContextStack {
    std::mutex mutex;
    // Contexts made by UIGraphicsBeginImageContext are owned here; pushed ones are not.
    struct Entry {
        // Null when the bitmap could not be made; UIGraphicsGetCurrentContext then returns null
        // until the matching end call.
        CGContext* context;
        // Keeps the bitmap context alive until its entry is popped. For a pushed canvas it is
        // empty, so the caller must keep that canvas alive while it is on the stack.
        std::shared_ptr<CGContext> owned;
    };
    std::vector<Entry> entries;
};

// Each thread has its own stack, so pictures drawn on a background queue do not mix with the
// main thread's drawing.
ContextStack& stack()
{
    thread_local ContextStack s;
    return s;
}

// Returns a reference so that nw::setScreenScale can write through it. The value is one for the
// whole process, unlike the stack of contexts.
CGFloat& screenScaleValue()
{
    static CGFloat scale = 2;
    return scale;
}

}  // namespace

// The two lists may differ in length; drawLinearGradient works out a place for colours that have
// no location.
CGGradientRef CGGradientCreateWithColors(const std::vector<UIColor>& colors, const std::vector<CGFloat>& locations)
{
    auto g = std::make_shared<CGGradient>();
    g->colors = colors;
    g->locations = locations;
    return g;
}

// Returns null when the bitmap cannot be made. A scale that is zero or negative counts as 1.
std::shared_ptr<CGContext> CGContext::createBitmap(int pixelWidth, int pixelHeight, CGFloat scale)
{
    auto bitmap = CGImage::create(pixelWidth, pixelHeight);
    if (!bitmap) return nullptr;
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<CGContext> c(new CGContext());
    c->bitmap_ = bitmap;
    c->scale_ = scale > 0 ? scale : 1;
    cairo_surface_t* surface = surfaceOf(*bitmap);
    c->cr_ = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps it
    // From here on user space is in points: at scale 2, a rectangle of 10 by 10 covers 20 by 20
    // pixels.
    cairo_scale(c->cr_, c->scale_, c->scale_);
    // Cairo starts with a line width of 2, so the default of 1 point has to be set here.
    cairo_set_line_width(c->cr_, 1);
    cairo_set_miter_limit(c->cr_, 10);
    return c;
}

// Runs before the members are destroyed, so Cairo lets go of its surface while bitmap_ still holds
// the pixels.
CGContext::~CGContext()
{
    if (cr_) cairo_destroy(cr_);
}

CGImageRef CGContext::makeImage() const
{
    // Cairo may hold back drawing; the flush makes the pixels current before they are read
    // directly. The other bitmap readers below need it for the same reason.
    cairo_surface_flush(cairo_get_target(cr_));
    auto copy = std::make_shared<CGImage>(*bitmap_);
    return copy;
}

const CGImage& CGContext::bitmap() const
{
    cairo_surface_flush(cairo_get_target(cr_));
    return *bitmap_;
}

CGImageRef CGContext::sharedBitmap() const
{
    cairo_surface_flush(cairo_get_target(cr_));
    return bitmap_;
}

RGBA8 CGContext::pixelAt(int x, int y) const
{
    cairo_surface_flush(cairo_get_target(cr_));
    return bitmap_->pixelAt(x, y);
}

// Pushes on Cairo's stack and on saved_ in step. Code that calls cairo_save directly must balance
// it itself with cairo_restore, or the two stacks drift apart.
void CGContext::saveGState()
{
    cairo_save(cr_);
    saved_.push_back(state_);
}

void CGContext::restoreGState()
{
    // A restore without a matching save is ignored. Passing it to Cairo would put the context into
    // an error state in which later drawing has no effect.
    if (saved_.empty()) return;
    cairo_restore(cr_);
    state_ = saved_.back();
    saved_.pop_back();
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { cairo_translate(cr_, tx, ty); }
// A zero on either axis shrinks both axes to almost nothing, so what is drawn next practically
// vanishes while the matrix stays invertible.
void CGContext::scaleCTM(CGFloat sx, CGFloat sy)
{
    if (sx == 0 || sy == 0) sx = sy = 1e-9;  // Cairo refuses a singular matrix
    cairo_scale(cr_, sx, sy);
}
void CGContext::rotateCTM(CGFloat angle) { cairo_rotate(cr_, angle); }

void CGContext::concatCTM(CGAffineTransform t)
{
    // A transform whose determinant is nearly zero cannot be inverted and Cairo would reject it,
    // so the current matrix is left as it was.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

// Includes the bitmap's scale: a fresh context of scale 2 gives a = d = 2. The fields map as a =
// xx, b = yx, c = xy, d = yy, the same order in which concatCTM passes them.
CGAffineTransform CGContext::getCTM() const
{
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return CGAffineTransformMake(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
}

// Stored only; Cairo learns of the colour when something is filled or stroked, so changing it
// between building a path and painting it still counts.
void CGContext::setFillColor(const UIColor& color) { state_.fill = color; }
void CGContext::setStrokeColor(const UIColor& color) { state_.stroke = color; }
UIColor CGContext::fillColor() const { return state_.fill; }
// Negative widths become 0. The width is in user space, so a scaled transform scales the line too.
void CGContext::setLineWidth(CGFloat width) { cairo_set_line_width(cr_, std::max(0.0, width)); }
void CGContext::setLineCap(CGLineCap cap)
{
    cairo_set_line_cap(cr_, cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                            : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_BUTT);
}
void CGContext::setLineJoin(CGLineJoin join)
{
    cairo_set_line_join(cr_, join == kCGLineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                             : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
}
void CGContext::setMiterLimit(CGFloat limit) { cairo_set_miter_limit(cr_, limit); }

void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths)
{
    bool anyPositive = false;
    for (CGFloat l : lengths) {
        // A negative length makes the whole call void and leaves the earlier dash in place, since
        // Cairo treats negative lengths as an error.
        if (l < 0) return;
        anyPositive = anyPositive || l > 0;
    }
    // An empty list or one of zeros gives a solid line. Cairo accepts the empty list as "no dash"
    // but reports an error for a list that is all zeros.
    if (!anyPositive) {
        cairo_set_dash(cr_, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CGContext::setAlpha(CGFloat alpha) { state_.alpha = std::clamp(alpha, 0.0, 1.0); }
void CGContext::setBlendMode(CGBlendMode mode) { state_.blend = mode; }
void CGContext::setShouldAntialias(bool antialias)
{
    cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// The context's alpha multiplies the colour's own: a colour of alpha 0.5 under setAlpha(0.5) is
// painted at 0.25.
void CGContext::applySource(const UIColor& c)
{
    cairo_set_source_rgba(cr_, c.red(), c.green(), c.blue(), c.alpha() * state_.alpha);
    applyOperator();
}

void CGContext::applyOperator() { cairo_set_operator(cr_, cairoOperator(state_.blend)); }

void CGContext::beginPath() { cairo_new_path(cr_); }
void CGContext::moveToPoint(CGFloat x, CGFloat y) { cairo_move_to(cr_, x, y); }
void CGContext::addLineToPoint(CGFloat x, CGFloat y)
{
    // Without a current point the line begins at its own end, so the next segment continues from
    // there.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, x, y);
    cairo_line_to(cr_, x, y);
}
void CGContext::addCurveToPoint(CGFloat c1x, CGFloat c1y, CGFloat c2x, CGFloat c2y, CGFloat x, CGFloat y)
{
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c1x, c1y);
    cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
}
void CGContext::addQuadCurveToPoint(CGFloat cx, CGFloat cy, CGFloat x, CGFloat y)
{
    // The move has to come before the current point is read, because Cairo reports (0,0) when
    // there is none and the curve would start at the origin.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cx, cy);
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr_, &x0, &y0);
    // The same raising to a cubic as in addPathToCairo.
    cairo_curve_to(cr_, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}
// Cairo joins an existing current point to the arc's start with a straight line. Angles are in
// radians: from 0 to pi/2, clockwise 0 draws the quarter with rising angles, while clockwise 1
// runs down from 0 to -3pi/2 and draws the other three quarters.
void CGContext::addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise)
{
    if (radius <= 0) return;
    if (clockwise)
        cairo_arc_negative(cr_, x, y, radius, startAngle, endAngle);
    else
        cairo_arc(cr_, x, y, radius, startAngle, endAngle);
}
void CGContext::addRect(CGRect r)
{
    // A rectangle with negative width or height is turned into the same area with positive sizes.
    r = CGRectStandardize(r);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
}
void CGContext::addEllipseInRect(CGRect rect)
{
    // When no oval path is returned, nothing is added to the current path.
    if (auto p = UIBezierPath::bezierPathWithOvalInRect(rect)) addPath(p->CGPath());
}
void CGContext::addPath(const CGPath& path) { addPathToCairo(cr_, path); }
void CGContext::closePath() { cairo_close_path(cr_); }
// Judges by the current point, which is gone after beginPath and after a fill, stroke or clip.
bool CGContext::isPathEmpty() const { return !cairo_has_current_point(cr_); }

// Cairo drops the path once it is filled, so filling and then stroking the same shape means
// building it twice.
void CGContext::fillPath()
{
    applySource(state_.fill);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

// With the even-odd rule an inner rectangle cuts a hole in an outer one whichever way the two run;
// the winding rule would fill it when both run the same way.
void CGContext::eoFillPath()
{
    applySource(state_.fill);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CGContext::strokePath()
{
    applySource(state_.stroke);
    cairo_stroke(cr_);
}

// Intersects with the clip already in force, so a clip can shrink but not grow. To get the larger
// area back, call saveGState before and restoreGState after.
void CGContext::clip()
{
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void CGContext::eoClip()
{
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CGContext::clipToRect(CGRect rect)
{
    cairo_new_path(cr_);
    addRect(rect);
    clip();
}

// Discards a path under construction, as do the other calls here that begin with cairo_new_path.
void CGContext::fillRect(CGRect rect)
{
    cairo_new_path(cr_);
    addRect(rect);
    fillPath();
}

void CGContext::strokeRect(CGRect rect)
{
    cairo_new_path(cr_);
    addRect(rect);
    strokePath();
}

void CGContext::strokeRectWithWidth(CGRect rect, CGFloat width)
{
    // Cairo's own save is enough, since the line width is held by Cairo and state_ does not
    // change.
    cairo_save(cr_);
    setLineWidth(width);
    strokeRect(rect);
    cairo_restore(cr_);
}

// Makes the area fully transparent, whatever the fill colour, alpha and blend mode are. The
// operator is set inside a save and restore so that it does not leak into later drawing.
void CGContext::clearRect(CGRect rect)
{
    cairo_save(cr_);
    cairo_new_path(cr_);
    addRect(rect);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CGContext::fillEllipseInRect(CGRect rect)
{
    cairo_new_path(cr_);
    addEllipseInRect(rect);
    fillPath();
}

void CGContext::strokeEllipseInRect(CGRect rect)
{
    cairo_new_path(cr_);
    addEllipseInRect(rect);
    strokePath();
}

void CGContext::drawImage(CGRect rect, const CGImageRef& image)
{
    if (!image || image->width() <= 0 || image->height() <= 0) return;
    rect = CGRectStandardize(rect);
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_save(cr_);
    // Cairo's save does not cover the path, so a path under construction is lost when an image is
    // drawn.
    cairo_new_path(cr_);
    // The bitmap's first row at the rectangle's maximum y.
    cairo_translate(cr_, rect.origin.x, rect.origin.y + rect.size.height);
    // The negative height flips the rows. A bitmap of 10 by 20 pixels in the rectangle (5,5,20,10)
    // is scaled by 2 and -0.5 from (5,15): row 0 lies at y = 15 and the last row ends at y = 5.
    cairo_scale(cr_, rect.size.width / image->width(), -rect.size.height / image->height());
    cairo_surface_t* s = surfaceOf(*image);
    cairo_set_source_surface(cr_, s, 0, 0);
    // Repeats the border pixels outwards, so smoothing at the edges does not mix in transparency.
    // The clip below keeps the repeated pixels from showing.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, image->width(), image->height());
    cairo_clip(cr_);
    applyOperator();
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_surface_destroy(s);
    cairo_restore(cr_);
}

// Paints the whole clip area, not a path, so callers clip to the shape they want first. Locations
// must be in ascending order.
void CGContext::drawLinearGradient(const CGGradientRef& gradient, CGPoint start, CGPoint end, unsigned options)
{
    // The steps below read the first and last stop, so there must be at least one colour.
    if (!gradient || gradient->colors.empty()) return;
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    const std::size_t n = gradient->colors.size();
    struct Stop {
        CGFloat at;
        UIColor color;
    };
    std::vector<Stop> stops;
    for (std::size_t i = 0; i < n; ++i) {
        // A colour without a location is placed by its index: three colours and no locations give
        // 0, 0.5 and 1, and a single colour sits at 0.
        const CGFloat at = i < gradient->locations.size() ? gradient->locations[i]
                           : n > 1                        ? CGFloat(i) / CGFloat(n - 1)
                                                          : 0;
        stops.push_back({at, gradient->colors[i]});
    }
    // A stop outside 0...1 still shapes the colours between 0 and 1 (a stop at 2.5 makes the line
    // reach 40 % of the way to its colour at 1), where cairo would move it to the end. Such stops
    // become the colours the line has at 0 and at 1.
    if (stops.front().at < 0 || stops.back().at > 1) {
        // Gives the colour of the line at t by mixing the two stops around it. With stops at 0,
        // 0.5 and 2, t = 1 falls in the second pair, and f = (1 - 0.5) / (2 - 0.5) is one third of
        // the way to the last colour.
        const auto colorAt = [&stops](CGFloat t) {
            if (t <= stops.front().at) return stops.front().color;
            for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
                const Stop &a = stops[i], &b = stops[i + 1];
                if (t > b.at) continue;
                // Two stops at the same place would divide by zero; the later colour wins.
                const CGFloat f = b.at > a.at ? (t - a.at) / (b.at - a.at) : 1;
                const auto mix = [f](CGFloat x, CGFloat y) { return x + (y - x) * f; };
                return UIColor::colorWithRed(mix(a.color.red(), b.color.red()), mix(a.color.green(), b.color.green()),
                                             mix(a.color.blue(), b.color.blue()), mix(a.color.alpha(), b.color.alpha()));
            }
            return stops.back().color;
        };
        // The ends are computed for 0 and 1, and the loop keeps the stops strictly between them,
        // so none appears twice.
        std::vector<Stop> inside{{0, colorAt(0)}};
        for (const Stop& stop : stops)
            if (stop.at > 0 && stop.at < 1) inside.push_back(stop);
        inside.push_back({1, colorAt(1)});
        stops = std::move(inside);
    }
    for (const Stop& stop : stops)
        cairo_pattern_add_color_stop_rgba(p, stop.at, stop.color.red(), stop.color.green(), stop.color.blue(),
                                          stop.color.alpha());
    // Cairo extends both ends or neither.
    const bool extend = (options & (kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation)) != 0;
    // Without extension, what lies before the start and beyond the end is transparent; with it,
    // the end colours carry on. Either option flag alone extends both sides.
    cairo_pattern_set_extend(p, extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr_);
    cairo_set_source(cr_, p);
    applyOperator();
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
}

// Fractions are clamped to 0...1, and an empty or reversed range draws nothing. The length runs
// over all subpaths in order, without the gaps between them.
void CGContext::strokePathPart(const CGPath& path, CGFloat start, CGFloat end)
{
    start = std::clamp(start, 0.0, 1.0);
    end = std::clamp(end, 0.0, 1.0);
    if (end <= start) return;
    // The whole path is stroked from its real curves, so the flattening below is needed only for a
    // part.
    if (start <= 0 && end >= 1) {
        cairo_new_path(cr_);
        addPath(path);
        strokePath();
        return;
    }
    const auto polys = path.flattened(0.05);
    CGFloat total = 0;
    for (const auto& poly : polys)
        for (std::size_t i = 1; i < poly.size(); ++i) total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
    // For two joined segments of 10 each, 0.25 to 0.75 means from 5 to 15: the first is drawn from
    // its middle to its end, the second from its start to its middle.
    const CGFloat from = start * total, to = end * total;
    cairo_new_path(cr_);
    CGFloat walked = 0;
    for (const auto& poly : polys) {
        // Reset for each subpath, so its first visible piece starts with a move and is not joined
        // to the previous subpath.
        bool open = false;
        for (std::size_t i = 1; i < poly.size(); ++i) {
            const CGPoint a = poly[i - 1], b = poly[i];
            const CGFloat len = std::hypot(b.x - a.x, b.y - a.y);
            // The overlap of this segment with the wanted range, as distances along the path; s <
            // e means that there is one.
            const CGFloat s = std::max(from, walked), e = std::min(to, walked + len);
            if (len > 0 && s < e) {
                const CGFloat t0 = (s - walked) / len, t1 = (e - walked) / len;
                if (!open) cairo_move_to(cr_, a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0);
                cairo_line_to(cr_, a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1);
                open = true;
            } else {
                open = false;
            }
            walked += len;
        }
    }
    strokePath();
}

void CGContext::drawUIImage(const UIImage& image, CGRect rect)
{
    // The static function has no access to state_, so alpha and blend mode are handed over here.
    drawImageOnCairo(cr_, image, rect, state_.alpha, state_.blend);
}

// Leaves the Cairo state as it was but clears the current path. Draws nothing when there is no
// bitmap or the rectangle is empty.
void CGContext::drawImageOnCairo(cairo_t* cr, const UIImage& image, CGRect rect, CGFloat alpha, CGBlendMode mode)
{
    const CGImageRef upright = nw::orientedBitmap(image.CGImage(), image.imageOrientation());
    if (!upright) return;
    rect = CGRectStandardize(rect);
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    const UIEdgeInsets caps = image.capInsets();
    const bool stretches = caps.left > 0 || caps.top > 0 || caps.right > 0 || caps.bottom > 0;
    cairo_surface_t* s = surfaceOf(*upright);
    // Draws one part of the picture. Parts without a positive size are skipped, as when the caps
    // on two sides take up the whole width.
    auto blit = [&](CGRect src, CGRect dst) {  // src in pixels, dst in user space
        if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
        // Clipping comes before the move and scaling because dst is in the caller's user space.
        cairo_clip(cr);
        cairo_translate(cr, dst.origin.x, dst.origin.y);
        cairo_scale(cr, dst.size.width / src.size.width, dst.size.height / src.size.height);
        // Sampling stays inside the part, so a stretched middle takes no colour from the caps. The
        // whole picture is drawn from the bitmap itself, which the quick paths of Pixman take.
        if (stretches) {
            cairo_surface_t* part = cairo_surface_create_for_rectangle(s, src.origin.x, src.origin.y, src.size.width,
                                                                       src.size.height);
            cairo_set_source_surface(cr, part, 0, 0);
            // The source keeps its own reference to the part, so this one can be dropped at once.
            cairo_surface_destroy(part);
        } else {
            // Here src.origin is not used: this branch is right only for the whole picture, which
            // starts at (0,0).
            cairo_set_source_surface(cr, s, 0, 0);
        }
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, cairoOperator(mode));
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    const CGFloat pw = upright->width(), ph = upright->height();
    if (!stretches) {
        blit(CGRectMake(0, 0, pw, ph), rect);
    } else {
        // Nine parts: the caps keep their size (in points), the middle stretches.
        const CGFloat sc = image.scale();
        // Source edges are in pixels, so the caps are multiplied by the image's scale; target
        // edges are in points. For 40 by 40 pixels at scale 2 with caps of 5 and a target 100 wide
        // at x = 0, xs is 0, 10, 30, 40 and dx is 0, 5, 95, 100: the middle 20 pixels stretch over
        // 90 points.
        const CGFloat xs[4] = {0, caps.left * sc, pw - caps.right * sc, pw};
        const CGFloat ys[4] = {0, caps.top * sc, ph - caps.bottom * sc, ph};
        const CGFloat dx[4] = {rect.origin.x, rect.origin.x + caps.left, CGRectGetMaxX(rect) - caps.right, CGRectGetMaxX(rect)};
        const CGFloat dy[4] = {rect.origin.y, rect.origin.y + caps.top, CGRectGetMaxY(rect) - caps.bottom, CGRectGetMaxY(rect)};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                blit(CGRectMake(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]),
                     CGRectMake(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]));
    }
    cairo_surface_destroy(s);
}

// ---- UIKit's current context

namespace nw {
void setScreenScale(CGFloat scale)
{
    // Zero and negative scales are ignored and the earlier one stays.
    if (scale > 0) screenScaleValue() = scale;
}
CGFloat screenScale() { return screenScaleValue(); }
}  // namespace nw

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale)
{
    if (scale <= 0) scale = nw::screenScale();
    // The small subtraction absorbs rounding noise: a product of 20.0000000001 gives 20 pixels,
    // not 21, while 20.5 still gives 21.
    const int w = static_cast<int>(std::ceil(size.width * scale - 1e-6));
    const int h = static_cast<int>(std::ceil(size.height * scale - 1e-6));
    auto c = CGContext::createBitmap(w, h, scale);
    // Opaque means just this first black fill; the bitmap keeps its alpha channel, so clearRect
    // can still make parts transparent.
    if (c && opaque) {
        c->setFillColor(UIColor::blackColor());
        c->fillRect(CGRectMake(0, 0, size.width, size.height));
        c->setFillColor(UIColor::blackColor());
    }
    std::lock_guard lock(stack().mutex);
    // A failed context still takes a place so that the matching end call balances it.
    stack().entries.push_back({c.get(), c});
}

CGContextRef UIGraphicsGetCurrentContext()
{
    std::lock_guard lock(stack().mutex);
    return stack().entries.empty() ? nullptr : stack().entries.back().context;
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    CGContext* c = nullptr;
    {
        std::lock_guard lock(stack().mutex);
        // Looks from the top down for a context owned by the stack, passing over canvases pushed
        // on top of it.
        for (auto it = stack().entries.rbegin(); it != stack().entries.rend(); ++it)
            if (it->owned) {
                c = it->context;
                break;
            }
    }
    if (!c) return nullptr;
    // makeImage copies the pixels, so further drawing does not alter the returned picture.
    return UIImage::imageWithCGImage(c->makeImage(), c->scale());
}

void UIGraphicsEndImageContext()
{
    std::lock_guard lock(stack().mutex);
    // Removes the top entry of either kind, and does nothing on an empty stack. Begin, push, pop
    // and end calls must therefore nest properly, or the wrong context is dropped.
    if (!stack().entries.empty()) stack().entries.pop_back();
}

void UIGraphicsPushContext(CGContextRef context)
{
    std::lock_guard lock(stack().mutex);
    stack().entries.push_back({context, nullptr});
}

void UIGraphicsPopContext() { UIGraphicsEndImageContext(); }

void UIRectFill(CGRect rect)
{
    if (CGContext* c = UIGraphicsGetCurrentContext()) c->fillRect(rect);
}

void UIRectFillUsingBlendMode(CGRect rect, CGBlendMode mode)
{
    if (CGContext* c = UIGraphicsGetCurrentContext()) {
        // Saving and restoring around the fill keeps the blend mode from staying with the context.
        c->saveGState();
        c->setBlendMode(mode);
        c->fillRect(rect);
        c->restoreGState();
    }
}

void UIRectFrame(CGRect rect)
{
    if (CGContext* c = UIGraphicsGetCurrentContext()) {
        c->saveGState();
        // The frame takes the fill colour, not the stroke colour.
        c->setStrokeColor(c->fillColor());
        c->setLineWidth(1);
        // A stroke is centred on its path, so the inset of half the line width keeps it inside:
        // for (0,0,10,10) the path runs from 0.5 to 9.5 and the line covers 0 to 10.
        c->strokeRect(CGRectInset(rect, 0.5, 0.5));
        c->restoreGState();
    }
}
