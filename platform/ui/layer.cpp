/*
 * Keeps a layer's geometry as bounds, position, anchor point and transform, and derives the frame
 * from them on demand. The geometry setters take the old frame first, store the new value, then
 * tell the owning view, which can compare the two. Where layerValueWillChange() is called, it runs
 * before the value is stored, while the old one can still be read. Key-path access and the
 * sublayer tree build on the same state.
 */
#include "platform/ui/layer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation.hpp"
#include "platform/ui/view.hpp"

// The constructors are protected, so make_shared cannot reach them. Layers must be owned by a
// shared_ptr, because insertSublayer() takes a weak pointer to the parent.
std::shared_ptr<CALayer> CALayer::layer() { return std::shared_ptr<CALayer>(new CALayer()); }
std::shared_ptr<CAShapeLayer> CAShapeLayer::layer() { return std::shared_ptr<CAShapeLayer>(new CAShapeLayer()); }
std::shared_ptr<CAGradientLayer> CAGradientLayer::layer()
{
    return std::shared_ptr<CAGradientLayer>(new CAGradientLayer());
}

CGRect CALayer::frame() const
{
    // The box is laid around the anchor point, then moved to the position. Bounds of 100 by 50
    // with anchor (0.5, 0.5) start at (-50, -25); position (60, 40) puts the frame at (10, 15).
    // The bounds' origin plays no part.
    CGRect local{{-anchorPoint_.x * bounds_.size.width, -anchorPoint_.y * bounds_.size.height}, bounds_.size};
    CGRect box = CATransform3DIsIdentity(transform_)
                     ? local
                     : CGRectApplyAffineTransform(local, CATransform3DGetAffineTransform(transform_));
    return CGRectOffset(box, position_.x, position_.y);
}

void CALayer::setFrame(CGRect frame)
{
    frame = CGRectStandardize(frame);
    CGRect oldFrame = this->frame();
    CGSize oldSize = bounds_.size;
    nw::layerValueWillChange(*this, "bounds");
    nw::layerValueWillChange(*this, "position");
    // Under a transform the frame is a bounding box and not the layer's own size, so the bounds
    // are left alone and only the position moves.
    if (CATransform3DIsIdentity(transform_)) bounds_.size = frame.size;
    position_ = {frame.origin.x + anchorPoint_.x * frame.size.width, frame.origin.y + anchorPoint_.y * frame.size.height};
    if (auto view = view_.lock()) {
        view->frameChanged(oldFrame);
        view->boundsSizeChanged(oldSize);
    }
}

void CALayer::setBounds(CGRect bounds)
{
    CGRect oldFrame = frame();
    CGSize oldSize = bounds_.size;
    nw::layerValueWillChange(*this, "bounds");
    // The position stays, so the frame grows around the anchor: from 100 to 200 wide at anchor
    // 0.5, its left edge moves 50 to the left.
    bounds_ = bounds;
    if (auto view = view_.lock()) {
        view->frameChanged(oldFrame);
        view->boundsSizeChanged(oldSize);
    }
}

void CALayer::setPosition(CGPoint position)
{
    CGRect oldFrame = frame();
    nw::layerValueWillChange(*this, "position");
    position_ = position;
    if (auto view = view_.lock()) view->frameChanged(oldFrame);
}

void CALayer::setAnchorPoint(CGPoint anchor)
{
    CGRect oldFrame = frame();
    // The position stays, so the frame shifts: at 100 wide, going from anchor 0.5 to 0 moves it 50
    // to the right.
    anchorPoint_ = anchor;
    if (auto view = view_.lock()) view->frameChanged(oldFrame);
}

void CALayer::setTransform(const CATransform3D& transform)
{
    CGRect oldFrame = frame();
    nw::layerValueWillChange(*this, "transform");
    transform_ = transform;
    if (auto view = view_.lock()) view->frameChanged(oldFrame);
}

void CALayer::setOpacity(CGFloat opacity)
{
    nw::layerValueWillChange(*this, "opacity");
    opacity_ = opacity;
}

CAValue CALayer::valueForKeyPath(const std::string& keyPath) const
{
    const CGAffineTransform t = CATransform3DGetAffineTransform(transform_);
    if (keyPath == "opacity") return double(opacity_);
    if (keyPath == "position") return position_;
    if (keyPath == "position.x") return double(position_.x);
    if (keyPath == "position.y") return double(position_.y);
    if (keyPath == "bounds") return bounds_;
    if (keyPath == "bounds.size") return bounds_.size;
    if (keyPath == "transform") return transform_;
    // The length of the transformed x axis, which rotation does not alter: scaled by 2 and turned
    // a quarter, a is 0 and b is 2, so the scale still reads 2.
    if (keyPath == "transform.scale" || keyPath == "transform.scale.x") return double(std::hypot(t.a, t.b));
    if (keyPath == "transform.scale.y") return double(std::hypot(t.c, t.d));
    if (keyPath == "transform.rotation" || keyPath == "transform.rotation.z") return double(std::atan2(t.b, t.a));
    if (keyPath == "transform.translation.x") return double(t.tx);
    if (keyPath == "transform.translation.y") return double(t.ty);
    if (keyPath == "backgroundColor") return backgroundColor ? CAValue(*backgroundColor) : CAValue(UIColor::clearColor());
    if (keyPath == "cornerRadius") return double(cornerRadius);
    return std::monostate{};
}

CAValue CAShapeLayer::valueForKeyPath(const std::string& keyPath) const
{
    if (keyPath == "strokeStart") return double(strokeStart);
    if (keyPath == "strokeEnd") return double(strokeEnd);
    if (keyPath == "lineWidth") return double(lineWidth);
    return CALayer::valueForKeyPath(keyPath);
}

void CALayer::setValueForKeyPath(const std::string& keyPath, double value)
{
    if (keyPath == "transform.scale") {
        setTransform(CATransform3DMakeScale(value, value, 1));
    } else if (keyPath == "transform.scale.x") {
        auto t = transform_;
        t.m11 = value;
        setTransform(t);
    } else if (keyPath == "transform.scale.y") {
        auto t = transform_;
        t.m22 = value;
        setTransform(t);
    } else if (keyPath == "transform.rotation" || keyPath == "transform.rotation.z") {
        setTransform(CATransform3DMakeRotation(value, 0, 0, 1));
    } else if (keyPath == "opacity") {
        setOpacity(value);
    } else if (keyPath == "cornerRadius") {
        cornerRadius = value;
    } else if (keyPath == "position.x") {
        setPosition({value, position_.y});
    } else if (keyPath == "position.y") {
        setPosition({position_.x, value});
    } else if (auto* shape = dynamic_cast<CAShapeLayer*>(this)) {
        if (keyPath == "strokeEnd") shape->strokeEnd = value;
        else if (keyPath == "strokeStart") shape->strokeStart = value;
    }
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayer(layer, sublayers_.size()); }

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index)
{
    if (!layer || layer.get() == this) return;
    // The argument may refer to an element of the very list that the removal shortens, so a copy
    // keeps the layer alive and the pointer valid.
    auto keep = layer;
    keep->removeFromSuperlayer();
    // Clamped after the removal, which may have shortened this list: moving a to index 3 in [a, b,
    // c] leaves two layers, so it goes in at 2, giving [b, c, a].
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = weak_from_this();
}

void CALayer::removeFromSuperlayer()
{
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) return;
    auto& list = parent->sublayers_;
    // The list may hold the last reference to this layer, so erasing can destroy it; no member may
    // be used after this line.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& l) { return l.get() == this; }), list.end());
}
