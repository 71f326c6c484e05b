#pragma once
// Layers: the geometry and look of a view (every view has one and keeps its frame there), or a
// free-standing layer added to another layer. A view's layer reports size changes back to its view.
//
// Animations added to a layer are recorded by key (see animation.hpp); the layer's model values are
// what the client set, at once. What the screen shows at the clock's time is the presentation
// value: the model value, or where the view and layer animations running on the layer have it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/bezier_path.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"

class UIView;
class CAAnimation;
class CGContext;

// A value of an animatable property.
using CAValue = std::variant<std::monostate, double, CGPoint, CGSize, CGRect, CATransform3D, UIColor>;

class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    static std::shared_ptr<CALayer> layer();
    virtual ~CALayer() = default;

    // ---- geometry
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds);
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchor);
    CATransform3D transform() const { return transform_; }
    void setTransform(const CATransform3D& transform);
    CGFloat zPosition = 0;
    // The bounding box of the transformed bounds, in the superlayer's coordinates.
    CGRect frame() const;
    void setFrame(CGRect frame);
    // Key-path setters used by the client ("transform.scale", "transform.rotation.z", "opacity").
    void setValueForKeyPath(const std::string& keyPath, double value);

    // ---- look
    CGFloat opacity() const { return opacity_; }
    void setOpacity(CGFloat opacity);
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    bool masksToBounds = false;
    CGFloat cornerRadius = 0;
    CGFloat borderWidth = 0;
    std::optional<UIColor> borderColor;
    std::optional<UIColor> backgroundColor;
    std::optional<UIColor> shadowColor;
    CGSize shadowOffset{0, -3};
    CGFloat shadowRadius = 3;
    CGFloat shadowOpacity = 0;
    CGFloat contentsScale = 1;
    // A mask layer (only recorded).
    std::shared_ptr<CALayer> mask;
    // An image shown as the layer's contents, by name (drawn by the drawing side).
    std::string contentsImageName;
    std::string name;

    // ---- tree of free-standing sublayers (a view's subviews are not listed here)
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // ---- animations, by key; an empty key gets a unique one
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // Every animation ever added, in order, for tests to inspect.
    const std::vector<std::shared_ptr<CAAnimation>>& animationLog() const { return animationLog_; }

    // ---- values by key path: "opacity", "position" (".x", ".y"), "bounds" (".size"), "transform"
    // (".scale", ".scale.x", ".scale.y", ".rotation", ".rotation.z", ".translation.x",
    // ".translation.y"), "backgroundColor", "cornerRadius", and a shape layer's "strokeStart",
    // "strokeEnd" and "lineWidth"; none for any other.
    virtual CAValue valueForKeyPath(const std::string& keyPath) const;
    // What the screen shows of the property now (see animation.hpp).
    CAValue presentationValueForKeyPath(const std::string& keyPath) const;
    // Whether an animation or a view's move is on the layer: without one, the screen shows the
    // layer's own values.
    bool hasPresentationChanges() const;

    // The view this layer belongs to, if any.
    std::shared_ptr<UIView> delegateView() const { return view_.lock(); }

    void setNeedsDisplay() { ++displayRequests; }
    // Draws the layer and everything above it (its sublayers, its view's subviews) into the
    // context, in the layer's own coordinates (see platform/ui/render.hpp).
    void renderInContext(CGContext* context);
    int displayRequests = 0;

protected:
    CALayer() = default;

private:
    friend class UIView;

    CGRect bounds_{};
    CGPoint position_{};
    CGPoint anchorPoint_{0.5, 0.5};
    CATransform3D transform_{};
    CGFloat opacity_ = 1;
    bool hidden_ = false;
    std::weak_ptr<UIView> view_;
    std::weak_ptr<CALayer> superlayer_;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    std::map<std::string, std::shared_ptr<CAAnimation>> animations_;
    std::vector<std::string> animationOrder_;
    std::vector<std::shared_ptr<CAAnimation>> animationLog_;
    int nextAnimationKey_ = 0;
};

// A layer that strokes and fills a path; the path is kept as a list of points for the drawing side.
class CAShapeLayer : public CALayer {
public:
    static std::shared_ptr<CAShapeLayer> layer();
    std::optional<UIColor> strokeColor;
    std::optional<UIColor> fillColor;
    CGFloat lineWidth = 1;
    CGFloat strokeStart = 0;
    CGFloat strokeEnd = 1;
    CAValue valueForKeyPath(const std::string& keyPath) const override;
    std::string lineCap = "butt";
    std::string lineJoin = "miter";
    std::vector<CGFloat> lineDashPattern;
    // The path drawn; when empty, the points of pathPoints joined by lines.
    CGPath path;
    std::vector<CGPoint> pathPoints;

protected:
    CAShapeLayer() = default;
};

// A layer filled with a linear gradient between its colours.
class CAGradientLayer : public CALayer {
public:
    static std::shared_ptr<CAGradientLayer> layer();
    std::vector<UIColor> colors;
    std::vector<CGFloat> locations;
    CGPoint startPoint{0.5, 0};
    CGPoint endPoint{0.5, 1};

protected:
    CAGradientLayer() = default;
};
