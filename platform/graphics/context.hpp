#pragma once
// Drawing into bitmaps through Cairo.
//
// CGContext is a canvas over a bitmap of pixels. Its user space is in points with the origin at the
// top left and y growing downwards (as the views draw); `scale` pixels make one point. It keeps a
// graphics state (transform, colours, line style, alpha, blend mode, clip) that saveGState and
// restoreGState push and pop, and a current path.
//
// `drawImage` follows Core Graphics: the bitmap's first row lands at the rectangle's maximum y, so
// in this y-down space it comes out upside down unless the caller flips the transform first.
// UIImage::drawInRect draws upright.
//
// The current context of UIKit drawing is a stack per thread: UIGraphicsBeginImageContextWithOptions
// pushes a new bitmap, UIGraphicsPushContext an existing canvas.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/graphics/image.hpp"

typedef struct _cairo cairo_t;

enum CGBlendMode {
    kCGBlendModeNormal,
    kCGBlendModeMultiply,
    kCGBlendModeScreen,
    kCGBlendModeOverlay,
    kCGBlendModeDarken,
    kCGBlendModeLighten,
    kCGBlendModeColorDodge,
    kCGBlendModeColorBurn,
    kCGBlendModeSoftLight,
    kCGBlendModeHardLight,
    kCGBlendModeDifference,
    kCGBlendModeExclusion,
    kCGBlendModeHue,
    kCGBlendModeSaturation,
    kCGBlendModeColor,
    kCGBlendModeLuminosity,
    kCGBlendModeClear,
    kCGBlendModeCopy,
    kCGBlendModeSourceIn,
    kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop,
    kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn,
    kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop,
    kCGBlendModeXOR,
    kCGBlendModePlusDarker,
    kCGBlendModePlusLighter,
};

enum CGGradientDrawingOptions : unsigned {
    kCGGradientDrawsBeforeStartLocation = 1 << 0,
    kCGGradientDrawsAfterEndLocation = 1 << 1,
};

// Colours at locations from 0 to 1 (evenly spread when no locations are given).
struct CGGradient {
    std::vector<UIColor> colors;
    std::vector<CGFloat> locations;
};
using CGGradientRef = std::shared_ptr<CGGradient>;
CGGradientRef CGGradientCreateWithColors(const std::vector<UIColor>& colors, const std::vector<CGFloat>& locations = {});

class CGContext {
public:
    // A transparent (or, when opaque, black) bitmap of the given pixels; user space in points of
    // `scale` pixels. None when a side is not positive or too big.
    static std::shared_ptr<CGContext> createBitmap(int pixelWidth, int pixelHeight, CGFloat scale = 1);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    int pixelWidth() const { return bitmap_->width(); }
    int pixelHeight() const { return bitmap_->height(); }
    CGFloat scale() const { return scale_; }
    // A copy of the bitmap as it stands.
    CGImageRef makeImage() const;
    // The bitmap itself as it stands (no copy); it changes as the context draws on.
    const CGImage& bitmap() const;
    // The bitmap itself, shared: whoever takes it must not draw on through this context while the
    // bitmap is still held elsewhere (see `bitmapHeldElsewhere`).
    CGImageRef sharedBitmap() const;
    bool bitmapHeldElsewhere() const { return bitmap_.use_count() > 1; }
    // The pixel at (x, y) in pixels, straight RGBA.
    RGBA8 pixelAt(int x, int y) const;

    // ---- state
    void saveGState();
    void restoreGState();
    // How many saved states restoreGState() can return to.
    std::size_t savedGStateCount() const { return saved_.size(); }
    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat angle);
    void concatCTM(CGAffineTransform transform);
    // User space to pixels.
    CGAffineTransform getCTM() const;
    void setFillColor(const UIColor& color);
    void setStrokeColor(const UIColor& color);
    UIColor fillColor() const;
    void setLineWidth(CGFloat width);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setMiterLimit(CGFloat limit);
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);
    void setAlpha(CGFloat alpha);
    void setBlendMode(CGBlendMode mode);
    void setShouldAntialias(bool antialias);

    // ---- path
    void beginPath();
    void moveToPoint(CGFloat x, CGFloat y);
    void addLineToPoint(CGFloat x, CGFloat y);
    void addCurveToPoint(CGFloat c1x, CGFloat c1y, CGFloat c2x, CGFloat c2y, CGFloat x, CGFloat y);
    void addQuadCurveToPoint(CGFloat cx, CGFloat cy, CGFloat x, CGFloat y);
    // `clockwise` as Core Graphics means it in its own y-up space: in this y-down space a clockwise
    // arc runs to decreasing angles.
    void addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise);
    void addRect(CGRect rect);
    void addEllipseInRect(CGRect rect);
    void addPath(const CGPath& path);
    void closePath();
    bool isPathEmpty() const;

    // ---- painting
    void fillPath();
    void eoFillPath();
    void strokePath();
    void clip();
    void eoClip();
    void clipToRect(CGRect rect);
    void fillRect(CGRect rect);
    void strokeRect(CGRect rect);
    void strokeRectWithWidth(CGRect rect, CGFloat width);
    void clearRect(CGRect rect);
    void fillEllipseInRect(CGRect rect);
    void strokeEllipseInRect(CGRect rect);
    void drawImage(CGRect rect, const CGImageRef& image);
    void drawLinearGradient(const CGGradientRef& gradient, CGPoint start, CGPoint end, unsigned options);
    // Strokes only the part of the path between the fractions `start` and `end` of its length.
    void strokePathPart(const CGPath& path, CGFloat start, CGFloat end);

    cairo_t* cairo() const { return cr_; }
    // Draws a picture upright, stretched to `rect` (cap insets kept), in the context's state.
    void drawUIImage(const UIImage& image, CGRect rect);
    // The same on any Cairo context, in its current user space.
    static void drawImageOnCairo(cairo_t* cr, const UIImage& image, CGRect rect, CGFloat alpha = 1,
                                 CGBlendMode mode = kCGBlendModeNormal);

private:
    CGContext() = default;
    void applySource(const UIColor& color);
    void applyOperator();

    CGImageRef bitmap_;
    cairo_t* cr_ = nullptr;
    CGFloat scale_ = 1;
    struct State {
        UIColor fill = UIColor::blackColor();
        UIColor stroke = UIColor::blackColor();
        CGFloat alpha = 1;
        CGBlendMode blend = kCGBlendModeNormal;
    };
    State state_;
    std::vector<State> saved_;
};
using CGContextRef = CGContext*;

// ---- The current context of UIKit drawing

// The bitmap is `size` points at `scale` pixels each (0: the screen's scale), rounded up to whole
// pixels; transparent unless opaque.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
inline void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1); }
CGContextRef UIGraphicsGetCurrentContext();
// A picture of the current bitmap context at its scale; none without one.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();
void UIGraphicsPushContext(CGContextRef context);
void UIGraphicsPopContext();
// Fills with the current context's fill colour.
void UIRectFill(CGRect rect);
void UIRectFillUsingBlendMode(CGRect rect, CGBlendMode mode);
void UIRectFrame(CGRect rect);

namespace nw {
// The screen's scale, for contexts of scale 0 (the screen sets it; 2 until then).
void setScreenScale(CGFloat scale);
CGFloat screenScale();
}  // namespace nw

// ---- Core Graphics calls as the client writes them
inline void CGContextSaveGState(CGContextRef c) { c->saveGState(); }
inline void CGContextRestoreGState(CGContextRef c) { c->restoreGState(); }
inline void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty) { c->translateCTM(tx, ty); }
inline void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy) { c->scaleCTM(sx, sy); }
inline void CGContextRotateCTM(CGContextRef c, CGFloat angle) { c->rotateCTM(angle); }
inline void CGContextConcatCTM(CGContextRef c, CGAffineTransform t) { c->concatCTM(t); }
inline void CGContextSetFillColorWithColor(CGContextRef c, const UIColor& color) { c->setFillColor(color); }
inline void CGContextSetStrokeColorWithColor(CGContextRef c, const UIColor& color) { c->setStrokeColor(color); }
inline void CGContextSetLineWidth(CGContextRef c, CGFloat w) { c->setLineWidth(w); }
inline void CGContextSetLineCap(CGContextRef c, CGLineCap cap) { c->setLineCap(cap); }
inline void CGContextSetLineJoin(CGContextRef c, CGLineJoin join) { c->setLineJoin(join); }
inline void CGContextSetLineDash(CGContextRef c, CGFloat phase, const std::vector<CGFloat>& lengths)
{
    c->setLineDash(phase, lengths);
}
inline void CGContextSetAlpha(CGContextRef c, CGFloat a) { c->setAlpha(a); }
inline void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode) { c->setBlendMode(mode); }
inline void CGContextBeginPath(CGContextRef c) { c->beginPath(); }
inline void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y) { c->moveToPoint(x, y); }
inline void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y) { c->addLineToPoint(x, y); }
inline void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat r, CGFloat a0, CGFloat a1, int cw)
{
    c->addArc(x, y, r, a0, a1, cw);
}
inline void CGContextAddRect(CGContextRef c, CGRect r) { c->addRect(r); }
inline void CGContextAddPath(CGContextRef c, const CGPath& p) { c->addPath(p); }
inline void CGContextClosePath(CGContextRef c) { c->closePath(); }
inline void CGContextFillPath(CGContextRef c) { c->fillPath(); }
inline void CGContextStrokePath(CGContextRef c) { c->strokePath(); }
inline void CGContextClip(CGContextRef c) { c->clip(); }
inline void CGContextClipToRect(CGContextRef c, CGRect r) { c->clipToRect(r); }
inline void CGContextFillRect(CGContextRef c, CGRect r) { c->fillRect(r); }
inline void CGContextStrokeRect(CGContextRef c, CGRect r) { c->strokeRect(r); }
inline void CGContextClearRect(CGContextRef c, CGRect r) { c->clearRect(r); }
inline void CGContextFillEllipseInRect(CGContextRef c, CGRect r) { c->fillEllipseInRect(r); }
inline void CGContextDrawImage(CGContextRef c, CGRect r, const CGImageRef& image) { c->drawImage(r, image); }
inline void CGContextDrawLinearGradient(CGContextRef c, const CGGradientRef& g, CGPoint s, CGPoint e, unsigned o)
{
    c->drawLinearGradient(g, s, e, o);
}
// A bitmap context of whole pixels at scale 1 (`CGBitmapContextCreate` with RGBA8).
inline std::shared_ptr<CGContext> CGBitmapContextCreate(int width, int height)
{
    return CGContext::createBitmap(width, height, 1);
}
inline CGImageRef CGBitmapContextCreateImage(CGContextRef c) { return c ? c->makeImage() : nullptr; }
