#include "platform/ui/render.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/graphics/resources.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"

namespace nw {
namespace {

void addBoundsPath(CGContext& c, CGRect bounds, CGFloat radius)
{
    c.beginPath();
    if (radius > 0)
        c.addPath(UIBezierPath::bezierPathWithRoundedRect(bounds, radius)->CGPath());
    else
        c.addRect(bounds);
}

// A colour fill, or a tiling of the pattern colour's picture.
void fillBounds(CGContext& c, const UIColor& color, CGRect bounds, CGFloat radius)
{
    addBoundsPath(c, bounds, radius);
    if (!color.isPattern()) {
        c.setFillColor(color);
        c.fillPath();
        return;
    }
    auto tile = UIImage::imageNamed(color.patternImageName());
    if (!tile || tile->size().width <= 0 || tile->size().height <= 0) {
        c.beginPath();
        return;
    }
    c.saveGState();
    c.clip();
    const CGSize s = tile->size();
    for (CGFloat y = bounds.origin.y; y < CGRectGetMaxY(bounds); y += s.height)
        for (CGFloat x = bounds.origin.x; x < CGRectGetMaxX(bounds); x += s.width)
            c.drawUIImage(*tile, CGRectMake(x, y, s.width, s.height));
    c.restoreGState();
}

CGRect rectForContentMode(UIViewContentMode mode, CGSize image, CGRect bounds)
{
    const CGFloat W = bounds.size.width, H = bounds.size.height, w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return bounds;
    const CGFloat x0 = bounds.origin.x, y0 = bounds.origin.y;
    switch (mode) {
    case UIViewContentModeScaleToFill:
    case UIViewContentModeRedraw: return bounds;
    case UIViewContentModeScaleAspectFit:
    case UIViewContentModeScaleAspectFill: {
        const CGFloat f = mode == UIViewContentModeScaleAspectFit ? std::min(W / w, H / h) : std::max(W / w, H / h);
        return CGRectMake(x0 + (W - w * f) / 2, y0 + (H - h * f) / 2, w * f, h * f);
    }
    case UIViewContentModeCenter: return CGRectMake(x0 + (W - w) / 2, y0 + (H - h) / 2, w, h);
    case UIViewContentModeTop: return CGRectMake(x0 + (W - w) / 2, y0, w, h);
    case UIViewContentModeBottom: return CGRectMake(x0 + (W - w) / 2, y0 + H - h, w, h);
    case UIViewContentModeLeft: return CGRectMake(x0, y0 + (H - h) / 2, w, h);
    case UIViewContentModeRight: return CGRectMake(x0 + W - w, y0 + (H - h) / 2, w, h);
    case UIViewContentModeTopLeft: return CGRectMake(x0, y0, w, h);
    case UIViewContentModeTopRight: return CGRectMake(x0 + W - w, y0, w, h);
    case UIViewContentModeBottomLeft: return CGRectMake(x0, y0 + H - h, w, h);
    case UIViewContentModeBottomRight: return CGRectMake(x0 + W - w, y0 + H - h, w, h);
    }
    return bounds;
}

// The label's text with its font, colour and alignment where the text sets none of its own.
NSAttributedString labelText(const UILabel& label)
{
    NSParagraphStyle paragraph;
    paragraph.alignment = label.textAlignment;
    paragraph.lineBreakMode = label.lineBreakMode;
    const UIColor colour = label.highlighted && label.highlightedTextColor ? *label.highlightedTextColor : label.textColor;
    const NSAttributes defaults{{NSFontAttributeName, label.font},
                                {NSForegroundColorAttributeName, label.enabled ? colour : colour.colorWithAlphaComponent(0.5)},
                                {NSParagraphStyleAttributeName, paragraph}};
    if (!label.attributedText()) return NSAttributedString(label.text(), defaults);
    NSMutableAttributedString text(label.attributedText()->string(), defaults);
    label.attributedText()->enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& a, NSRange r, bool*) {
        text.addAttributes(a, r);
    });
    return text;
}

void drawLabel(CGContext& c, const UILabel& label, CGRect bounds)
{
    if (label.text().empty()) return;
    const NSAttributedString text = labelText(label);
    TextLayoutOptions o;
    o.font = label.font;
    o.maxLines = label.numberOfLines;
    o.lineBreakMode = label.lineBreakMode;
    o.alignment = label.textAlignment;
    o.width = bounds.size.width;
    o.height = bounds.size.height;
    const TextLayoutResult laid = realTextEngine().layout(text, o);
    // Vertically centred in the bounds, as labels show their text.
    const CGFloat h = std::min(laid.size.height, bounds.size.height);
    drawText(c, text, CGRectMake(bounds.origin.x, bounds.origin.y + (bounds.size.height - h) / 2, bounds.size.width, h), o);
}

CGLineCap capOf(const std::string& s)
{
    return s == "round" ? kCGLineCapRound : s == "square" ? kCGLineCapSquare : kCGLineCapButt;
}

CGLineJoin joinOf(const std::string& s)
{
    return s == "round" ? kCGLineJoinRound : s == "bevel" ? kCGLineJoinBevel : kCGLineJoinMiter;
}

void drawShape(CGContext& c, const CAShapeLayer& shape)
{
    CGPath path = shape.path;
    if (path.isEmpty())
        for (std::size_t i = 0; i < shape.pathPoints.size(); ++i)
            i == 0 ? path.moveTo(shape.pathPoints[i]) : path.lineTo(shape.pathPoints[i]);
    if (path.isEmpty()) return;
    if (shape.fillColor) {
        c.beginPath();
        c.addPath(path);
        c.setFillColor(*shape.fillColor);
        c.fillPath();
    }
    if (shape.strokeColor && shape.lineWidth > 0) {
        c.saveGState();
        c.setLineWidth(shape.lineWidth);
        c.setLineCap(capOf(shape.lineCap));
        c.setLineJoin(joinOf(shape.lineJoin));
        c.setLineDash(0, shape.lineDashPattern);
        c.setStrokeColor(*shape.strokeColor);
        c.strokePathPart(path, shape.strokeStart, shape.strokeEnd);
        c.restoreGState();
    }
}

void drawGradient(CGContext& c, const CAGradientLayer& g, CGRect bounds)
{
    if (g.colors.empty()) return;
    c.saveGState();
    c.clipToRect(bounds);
    const CGPoint start{bounds.origin.x + g.startPoint.x * bounds.size.width,
                        bounds.origin.y + g.startPoint.y * bounds.size.height};
    const CGPoint end{bounds.origin.x + g.endPoint.x * bounds.size.width, bounds.origin.y + g.endPoint.y * bounds.size.height};
    c.drawLinearGradient(CGGradientCreateWithColors(g.colors, g.locations), start, end,
                         kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    c.restoreGState();
}

void drawViewContent(CGContext& c, UIView& view, CGRect bounds)
{
    if (auto* label = dynamic_cast<UILabel*>(&view)) drawLabel(c, *label, bounds);
    if (auto* imageView = dynamic_cast<UIImageView*>(&view)) {
        const std::shared_ptr<UIImage> image = imageView->displayedImage();
        if (image) c.drawUIImage(*image, rectForContentMode(view.contentMode, image->size(), bounds));
    }
    if (auto* button = dynamic_cast<UIButton*>(&view))
        if (auto background = button->currentBackgroundImage()) c.drawUIImage(*background, bounds);
    UIGraphicsPushContext(&c);
    view.drawRect(bounds);
    UIGraphicsPopContext();
}

// Moves the context from the superlayer's coordinates into the layer's.
void enterLayer(CGContext& c, const CALayer& layer)
{
    const CGRect b = layer.bounds();
    const CGPoint p = layer.position(), a = layer.anchorPoint();
    c.translateCTM(p.x, p.y);
    const CATransform3D t = layer.transform();
    if (!CATransform3DIsIdentity(t)) c.concatCTM(CATransform3DGetAffineTransform(t));
    c.translateCTM(-(b.origin.x + a.x * b.size.width), -(b.origin.y + a.y * b.size.height));
}

void renderInto(CGContext& c, CALayer& layer)
{
    if (layer.hidden() || layer.opacity() <= 0) return;
    const CGRect bounds = layer.bounds();
    const auto view = layer.delegateView();
    cairo_t* cr = c.cairo();
    const bool group = layer.opacity() < 1;
    if (group) cairo_push_group(cr);
    c.saveGState();

    const std::optional<UIColor>& background = view ? view->backgroundColor() : layer.backgroundColor;
    if (background && background->alpha() > 0) fillBounds(c, *background, bounds, layer.cornerRadius);
    if (layer.masksToBounds) {
        addBoundsPath(c, bounds, layer.cornerRadius);
        c.clip();
    }
    if (!layer.contentsImageName.empty())
        if (auto picture = UIImage::imageNamed(layer.contentsImageName)) c.drawUIImage(*picture, bounds);
    if (auto* shape = dynamic_cast<CAShapeLayer*>(&layer)) drawShape(c, *shape);
    if (auto* gradient = dynamic_cast<CAGradientLayer*>(&layer)) drawGradient(c, *gradient, bounds);
    if (view) drawViewContent(c, *view, bounds);

    for (const auto& sub : layer.sublayers()) {
        c.saveGState();
        enterLayer(c, *sub);
        renderInto(c, *sub);
        c.restoreGState();
    }
    if (view)
        for (const auto& subview : view->subviews()) {
            c.saveGState();
            enterLayer(c, *subview->layer());
            renderInto(c, *subview->layer());
            c.restoreGState();
        }
    c.restoreGState();

    if (layer.borderWidth > 0 && layer.borderColor && layer.borderColor->alpha() > 0) {
        c.saveGState();
        const CGFloat w = layer.borderWidth;
        // Drawn inside the bounds: the outer rounded edge minus the inner one.
        c.beginPath();
        c.addPath(UIBezierPath::bezierPathWithRoundedRect(bounds, layer.cornerRadius)->CGPath());
        const CGRect inner = CGRectInset(bounds, w, w);
        if (!CGRectIsNull(inner) && !CGRectIsEmpty(inner))
            c.addPath(UIBezierPath::bezierPathWithRoundedRect(inner, std::max(0.0, layer.cornerRadius - w))->CGPath());
        c.setFillColor(*layer.borderColor);
        c.eoFillPath();
        c.restoreGState();
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, layer.opacity());
    }
}

}  // namespace

void renderLayer(CGContext& context, CALayer& layer) { renderInto(context, layer); }

std::shared_ptr<UIImage> snapshotView(const std::shared_ptr<UIView>& view, CGFloat scale)
{
    if (!view) return nullptr;
    const CGRect b = view->bounds();
    UIGraphicsBeginImageContextWithOptions(b.size, false, scale);
    CGContext* c = UIGraphicsGetCurrentContext();
    std::shared_ptr<UIImage> image;
    if (c) {
        c->translateCTM(-b.origin.x, -b.origin.y);
        view->layer()->renderInContext(c);
        image = UIGraphicsGetImageFromCurrentImageContext();
    }
    UIGraphicsEndImageContext();
    return image;
}

std::shared_ptr<UIImage> screenshot(bool keyWindowOnly)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    UIGraphicsBeginImageContextWithOptions(screen.size, true, UIScreen::mainScreen()->scale());
    CGContext* c = UIGraphicsGetCurrentContext();
    std::shared_ptr<UIImage> image;
    if (c) {
        c->setFillColor(UIColor::whiteColor());
        c->fillRect(screen);
        std::vector<std::shared_ptr<UIWindow>> windows;
        if (keyWindowOnly) {
            if (auto key = UIWindow::keyWindow()) windows.push_back(key);
        } else {
            windows = UIWindow::windows();
        }
        for (const auto& window : windows) {
            c->saveGState();
            enterLayer(*c, *window->layer());
            renderInto(*c, *window->layer());
            c->restoreGState();
        }
        image = UIGraphicsGetImageFromCurrentImageContext();
    }
    UIGraphicsEndImageContext();
    return image;
}

bool writeScreenshot(const std::filesystem::path& path)
{
    const std::string png = UIImagePNGRepresentation(screenshot());
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace nw

void CALayer::renderInContext(CGContext* context)
{
    if (context) nw::renderLayer(*context, *this);
}
