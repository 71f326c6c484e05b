#pragma once
// Paths: CGPath is a list of drawing elements in points (y down); UIBezierPath adds the line style
// it is stroked with and the shapes the views build (rectangles, ovals, rounded rectangles, arcs).
#include <memory>
#include <vector>

#include "platform/graphics/geometry.hpp"

enum CGLineCap { kCGLineCapButt, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin { kCGLineJoinMiter, kCGLineJoinRound, kCGLineJoinBevel };

enum UIRectCorner : unsigned {
    UIRectCornerTopLeft = 1 << 0,
    UIRectCornerTopRight = 1 << 1,
    UIRectCornerBottomLeft = 1 << 2,
    UIRectCornerBottomRight = 1 << 3,
    UIRectCornerAllCorners = 0xF,
};

struct CGPathElement {
    enum Type { moveTo, lineTo, quadTo, curveTo, arc, close } type = moveTo;
    CGPoint points[3]{};  // end point last for lines and curves; the centre for arcs
    CGFloat radius = 0, startAngle = 0, endAngle = 0;
    bool increasing = true;  // an arc's direction: to growing angles (clockwise on screen)
};

class CGPath {
public:
    void moveTo(CGPoint p);
    void lineTo(CGPoint p);
    void quadTo(CGPoint control, CGPoint p);
    void curveTo(CGPoint c1, CGPoint c2, CGPoint p);
    // An arc on the circle; a line joins it to the current point when there is one.
    void arc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool increasing);
    void close();
    void addRect(CGRect r);
    void addPath(const CGPath& other) { elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end()); }

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<CGPathElement>& elements() const { return elements_; }
    CGPoint currentPoint() const { return current_; }
    // The box of every point the path passes through (control points included for curves).
    CGRect boundingBox() const;
    // The path flattened to polylines, one per subpath (closed subpaths end on their first point).
    std::vector<std::vector<CGPoint>> flattened(CGFloat tolerance = 0.1) const;
    CGFloat length() const;
    bool containsPoint(CGPoint p, bool evenOdd = false) const;
    void transform(const CGAffineTransform& t);

private:
    std::vector<CGPathElement> elements_;
    CGPoint current_{};
    CGPoint start_{};
    bool hasCurrent_ = false;
};
using CGPathRef = std::shared_ptr<const CGPath>;
using CGMutablePathRef = std::shared_ptr<CGPath>;

class UIBezierPath {
public:
    static std::shared_ptr<UIBezierPath> bezierPath();
    static std::shared_ptr<UIBezierPath> bezierPathWithRect(CGRect rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithOvalInRect(CGRect rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(CGRect rect, CGFloat cornerRadius);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(CGRect rect, unsigned corners, CGSize radii);
    static std::shared_ptr<UIBezierPath> bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                                 CGFloat endAngle, bool clockwise);
    static std::shared_ptr<UIBezierPath> bezierPathWithCGPath(const ::CGPath& path);

    void moveToPoint(CGPoint p) { path_.moveTo(p); }
    void addLineToPoint(CGPoint p) { path_.lineTo(p); }
    void addQuadCurveToPoint(CGPoint p, CGPoint control) { path_.quadTo(control, p); }
    void addCurveToPoint(CGPoint p, CGPoint control1, CGPoint control2) { path_.curveTo(control1, control2, p); }
    // Clockwise on screen runs to growing angles.
    void addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise)
    {
        path_.arc(center, radius, startAngle, endAngle, clockwise);
    }
    void closePath() { path_.close(); }
    void appendPath(const UIBezierPath& other) { path_.addPath(other.path_); }
    void removeAllPoints() { path_ = ::CGPath(); }
    void applyTransform(const CGAffineTransform& t) { path_.transform(t); }

    const ::CGPath& CGPath() const { return path_; }
    CGRect bounds() const { return path_.boundingBox(); }
    CGPoint currentPoint() const { return path_.currentPoint(); }
    bool isEmpty() const { return path_.isEmpty(); }
    bool containsPoint(CGPoint p) const { return path_.containsPoint(p, usesEvenOddFillRule); }

    CGFloat lineWidth = 1;
    CGLineCap lineCapStyle = kCGLineCapButt;
    CGLineJoin lineJoinStyle = kCGLineJoinMiter;
    CGFloat miterLimit = 10;
    bool usesEvenOddFillRule = false;
    std::vector<CGFloat> dashPattern;
    CGFloat dashPhase = 0;
    void setLineDash(const std::vector<CGFloat>& pattern, CGFloat phase)
    {
        dashPattern = pattern;
        dashPhase = phase;
    }

    // Fills or strokes into the current context with its colours and this path's line style.
    void fill() const;
    void stroke() const;
    void addClip() const;

private:
    ::CGPath path_;
};
