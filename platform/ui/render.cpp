#include "platform/ui/render.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/core/text.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/text_view.hpp"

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

// As the phone draws a label: the lines that fit its height (and its line count), the last of them
// truncated by the break mode when text was left out, the block centred vertically (a block
// taller than the label overflows equally above and below), everything cut at the bounds.
void drawLabel(CGContext& c, const UILabel& label, CGRect bounds)
{
    if (label.text().empty() || bounds.size.width <= 0 || bounds.size.height <= 0) return;
    const auto frame = label.drawnFrame(bounds.size.width);
    const CGFloat h = frame->size(label.numberOfLines, bounds.size.height).height;
    const CGRect rect = CGRectMake(bounds.origin.x, bounds.origin.y + (bounds.size.height - h) / 2, bounds.size.width,
                                   std::max(h, bounds.size.height));
    c.saveGState();
    c.clipToRect(bounds);
    CGFloat red = 0, green = 0, blue = 0, alpha = 0;
    const bool shadow = label.shadowColor && label.shadowColor->getRed(&red, &green, &blue, &alpha) && alpha > 0 &&
                        (label.shadowOffset.width != 0 || label.shadowOffset.height != 0);
    if (!shadow) {
        drawTextFrame(c, *frame, rect);
        c.restoreGState();
        return;
    }
    // The shadow is the drawn text's own shape in the shadow colour, moved by the offset, under it.
    cairo_t* cr = c.cairo();
    cairo_push_group(cr);
    drawTextFrame(c, *frame, rect);
    cairo_pattern_t* text = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_translate(cr, label.shadowOffset.width, label.shadowOffset.height);
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    cairo_mask(cr, text);
    cairo_restore(cr);
    cairo_set_source(cr, text);
    cairo_paint(cr);
    cairo_pattern_destroy(text);
    c.restoreGState();
}

// ---- text inputs

void drawCaret(CGContext& c, const UIView& view, CGFloat x, CGFloat top, CGFloat height)
{
    c.setFillColor(view.tintColor().value_or(UIColor::blueColor()));
    c.fillRect(CGRectMake(std::round(x * 2) / 2, top, 2, height));
}

// The text a field shows: its text (dots for secure entry) or, when empty, its placeholder.
NSAttributedString fieldText(const UITextField& field)
{
    NSParagraphStyle paragraph;
    paragraph.alignment = field.textAlignment;
    paragraph.lineBreakMode = field.isEditing() ? NSLineBreakByClipping : NSLineBreakByTruncatingTail;
    if (field.text().empty()) {
        const NSAttributes defaults{{NSFontAttributeName, field.font},
                                    {NSForegroundColorAttributeName, field.placeholderColor},
                                    {NSParagraphStyleAttributeName, paragraph}};
        if (field.attributedPlaceholder()) return withDefaultAttributes(*field.attributedPlaceholder(), defaults);
        return NSAttributedString(field.placeholder(), defaults);
    }
    const NSAttributes defaults{{NSFontAttributeName, field.font},
                                {NSForegroundColorAttributeName, field.textColor},
                                {NSParagraphStyleAttributeName, paragraph}};
    if (field.secureTextEntry) {
        std::string dots;
        for (std::size_t i = 0, n = nw::length(field.text()); i < n; ++i) {
            const char16_t u = nw::characterAtIndex(field.text(), i);
            if (!(u >= 0xDC00 && u <= 0xDFFF)) dots += "\u2022";
        }
        return NSAttributedString(dots, defaults);
    }
    if (field.attributedText()) return withDefaultAttributes(*field.attributedText(), defaults);
    return NSAttributedString(field.text(), defaults);
}

void drawTextField(CGContext& c, const UITextField& field, CGRect bounds)
{
    const CGFloat hair = 1 / std::max<CGFloat>(1, c.scale());
    if (field.background) {
        c.drawUIImage(*field.background, bounds);
    } else if (field.borderStyle == UITextBorderStyleRoundedRect) {
        c.beginPath();
        c.addPath(UIBezierPath::bezierPathWithRoundedRect(bounds, 5)->CGPath());
        c.setFillColor(UIColor::whiteColor());
        c.fillPath();
        c.beginPath();
        c.addPath(UIBezierPath::bezierPathWithRoundedRect(CGRectInset(bounds, hair / 2, hair / 2), 5)->CGPath());
        c.setStrokeColor(UIColor::colorWithWhite(0.8, 1));
        c.setLineWidth(hair);
        c.strokePath();
    } else if (field.borderStyle == UITextBorderStyleLine || field.borderStyle == UITextBorderStyleBezel) {
        c.setStrokeColor(field.borderStyle == UITextBorderStyleLine ? UIColor::blackColor() : UIColor::grayColor());
        c.strokeRectWithWidth(CGRectInset(bounds, 0.5, 0.5), 1);
    }
    if (field.clearButtonShown()) {
        const CGRect r = field.clearButtonRectForBounds(bounds);
        c.setFillColor(UIColor::colorWithWhite(0.7, 1));
        c.fillEllipseInRect(r);
        c.setStrokeColor(UIColor::whiteColor());
        c.setLineWidth(1.5);
        const CGRect x = CGRectInset(r, r.size.width * 0.32, r.size.height * 0.32);
        c.beginPath();
        c.moveToPoint(CGRectGetMinX(x), CGRectGetMinY(x));
        c.addLineToPoint(CGRectGetMaxX(x), CGRectGetMaxY(x));
        c.moveToPoint(CGRectGetMaxX(x), CGRectGetMinY(x));
        c.addLineToPoint(CGRectGetMinX(x), CGRectGetMaxY(x));
        c.strokePath();
    }

    const bool editing = field.isEditing();
    const CGRect area = editing ? field.editingRectForBounds(bounds)
                        : field.text().empty() ? field.placeholderRectForBounds(bounds)
                                               : field.textRectForBounds(bounds);
    if (area.size.width <= 0 || area.size.height <= 0) return;
    const NSAttributedString text = fieldText(field);
    TextLayoutOptions o;
    o.font = field.font;
    o.maxLines = 1;
    o.alignment = field.textAlignment;
    o.width = area.size.width;
    const CGFloat lineHeight = realTextEngine().metrics(field.font).lineHeight;
    TextLayoutResult laid;
    if (text.length() > 0) {
        // One line, as wide as it takes: while editing a text wider than the field scrolls to keep
        // the caret in view.
        TextLayoutOptions whole = o;
        whole.wrap = false;
        whole.width = CGFLOAT_MAX;
        laid = realTextEngine().layout(text, whole);
    }
    const CGFloat height = laid.lines.empty() ? lineHeight : laid.size.height;
    const CGFloat top = area.origin.y + (area.size.height - height) / 2;
    const bool overflows = !laid.lines.empty() && laid.size.width > area.size.width;
    CGFloat shift = 0, caretX = 0;
    if (editing && !laid.lines.empty()) {
        // The caret after the selection, in units of what is shown (one dot per character).
        std::size_t at = std::min(field.selectedRange().location + field.selectedRange().length, nw::length(field.text()));
        if (field.secureTextEntry) {
            std::size_t characters = 0;
            for (std::size_t i = 0; i < at; ++i) {
                const char16_t u = nw::characterAtIndex(field.text(), i);
                characters += !(u >= 0xDC00 && u <= 0xDFFF);
            }
            at = characters;
        }
        const auto& carets = laid.lines.front().carets;
        caretX = carets[std::min(at, carets.size() - 1)];
        if (overflows) shift = std::min<CGFloat>(0, area.size.width - 2 - caretX);
    }
    c.saveGState();
    c.clipToRect(area);
    if (text.length() > 0) {
        if (editing && overflows) {
            TextLayoutOptions left = o;
            left.wrap = false;
            left.alignment = NSTextAlignmentLeft;
            NSMutableAttributedString leftText(text);
            NSParagraphStyle paragraph;
            paragraph.lineBreakMode = NSLineBreakByClipping;
            leftText.addAttribute(NSParagraphStyleAttributeName, paragraph, {0, leftText.length()});
            drawText(c, leftText, CGRectMake(area.origin.x + shift, top, laid.size.width + 1, height), left);
        } else {
            drawText(c, text, CGRectMake(area.origin.x, top, area.size.width, height), o);
        }
    }
    if (field.isFirstResponder()) {
        CGFloat x = area.origin.x + shift + caretX;
        if (field.text().empty() || !overflows) {
            // Where the text starts or ends as aligned in the field.
            const CGFloat used = field.text().empty() ? 0 : laid.size.width;
            const CGFloat start = field.textAlignment == NSTextAlignmentCenter  ? (area.size.width - used) / 2
                                  : field.textAlignment == NSTextAlignmentRight ? area.size.width - used
                                                                                : 0;
            x = area.origin.x + start + (field.text().empty() ? 0 : caretX);
        }
        drawCaret(c, field, std::clamp(x, area.origin.x, CGRectGetMaxX(area) - 2), top, height);
    }
    c.restoreGState();
}

void drawTextView(CGContext& c, const UITextView& view, CGRect bounds)
{
    const UIEdgeInsets inset = view.textContainerInset();
    const CGFloat width = bounds.size.width - inset.left - inset.right - 2 * UITextView::kLineFragmentPadding;
    if (width <= 0) return;
    const CGPoint origin{inset.left + UITextView::kLineFragmentPadding, inset.top};
    NSParagraphStyle paragraph;
    paragraph.alignment = view.textAlignment;
    const NSAttributes defaults{{NSFontAttributeName, view.font()},
                                {NSForegroundColorAttributeName, view.textColor},
                                {NSParagraphStyleAttributeName, paragraph}};
    const NSAttributedString text = view.attributedText() ? withDefaultAttributes(*view.attributedText(), defaults)
                                                          : NSAttributedString(view.text(), defaults);
    TextLayoutOptions o;
    o.font = view.font();
    o.alignment = view.textAlignment;
    o.width = width;
    if (text.length() > 0) drawText(c, text, CGRectMake(origin.x, origin.y, width, CGFLOAT_MAX), o);
    if (!view.isFirstResponder() || !view.editable) return;
    const CGFloat lineHeight = realTextEngine().metrics(view.font()).lineHeight;
    CGFloat x = origin.x, top = origin.y, height = lineHeight;
    if (text.length() > 0) {
        const TextLayoutResult laid = realTextEngine().layout(text, o);
        const std::size_t at = std::min(view.selectedRange().location + view.selectedRange().length, text.length());
        // The last line starting at or before the caret.
        const TextLine* line = &laid.lines.front();
        for (const TextLine& l : laid.lines)
            if (l.range.location <= at) line = &l;
        x = origin.x + line->carets[std::min(at - line->range.location, line->carets.size() - 1)];
        top = origin.y + line->rect.origin.y;
        height = line->rect.size.height;
        const std::size_t end = line->range.location + line->range.length;
        if (at == end && end > 0 && text.utf16()[end - 1] == u'\n') {
            // After a final line break: the start of the empty line below.
            x = origin.x;
            top += height;
        }
    }
    drawCaret(c, view, x, top, height);
}

// ---- table rows

// The line under a row (and, in a grouped table, the lines that close a section): the table's
// colour, the cell's inset where it set its own (else the table's), a hairline of the screen.
void drawRowSeparators(CGContext& c, const UITableViewCell& cell, CGRect bounds)
{
    auto table = cell.tableView();
    if (!table || table->separatorStyle == UITableViewCellSeparatorStyleNone || !table->separatorColor) return;
    const auto indexPath = table->indexPathForCell(cell);
    if (!indexPath) return;
    const CGFloat hair = 1 / std::max<CGFloat>(1, c.scale());
    const UIEdgeInsets defaultInset{0, 15, 0, 0};
    const UIEdgeInsets inset = cell.separatorInset != defaultInset ? cell.separatorInset : table->separatorInset;
    const bool grouped = table->style() == UITableViewStyleGrouped;
    const bool last = indexPath->row + 1 >= table->numberOfRowsInSection(indexPath->section);
    const CGFloat left = grouped && last ? 0 : inset.left, right = grouped && last ? 0 : inset.right;
    c.setFillColor(*table->separatorColor);
    c.fillRect(CGRectMake(bounds.origin.x + left, CGRectGetMaxY(bounds) - hair, bounds.size.width - left - right, hair));
    if (grouped && indexPath->row == 0) c.fillRect(CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, hair));
}

// A plain table without a footer view lines the room below its rows as if with empty rows.
void drawFillerSeparators(CGContext& c, UITableView& table, CGRect bounds)
{
    if (table.style() != UITableViewStylePlain || table.tableFooterView() || !table.separatorColor ||
        table.separatorStyle == UITableViewCellSeparatorStyleNone || table.rowHeight <= 1)
        return;
    const CGFloat hair = 1 / std::max<CGFloat>(1, c.scale());
    c.setFillColor(*table.separatorColor);
    const UIEdgeInsets inset = table.separatorInset;
    for (CGFloat y = table.contentSize().height + table.rowHeight; y - table.rowHeight < CGRectGetMaxY(bounds); y += table.rowHeight)
        if (y >= bounds.origin.y)
            c.fillRect(CGRectMake(inset.left, y - hair, bounds.size.width - inset.left - inset.right, hair));
}

CGLineCap capOf(const std::string& s)
{
    return s == "round" ? kCGLineCapRound : s == "square" ? kCGLineCapSquare : kCGLineCapButt;
}

CGLineJoin joinOf(const std::string& s)
{
    return s == "round" ? kCGLineJoinRound : s == "bevel" ? kCGLineJoinBevel : kCGLineJoinMiter;
}

void drawShape(CGContext& c, const CAShapeLayer& shape, bool presented)
{
    auto shown = [&](const char* keyPath, CGFloat model) {
        if (!presented) return model;
        const CAValue v = shape.presentationValueForKeyPath(keyPath);
        const double* n = std::get_if<double>(&v);
        return n ? CGFloat(*n) : model;
    };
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
    if (shape.strokeColor && shown("lineWidth", shape.lineWidth) > 0) {
        c.saveGState();
        c.setLineWidth(shown("lineWidth", shape.lineWidth));
        c.setLineCap(capOf(shape.lineCap));
        c.setLineJoin(joinOf(shape.lineJoin));
        c.setLineDash(0, shape.lineDashPattern);
        c.setStrokeColor(*shape.strokeColor);
        c.strokePathPart(path, shown("strokeStart", shape.strokeStart), shown("strokeEnd", shape.strokeEnd));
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

// A progress bar: the track over the bounds, the done part from the left edge.
void drawProgress(CGContext& c, const UIProgressView& bar, CGRect bounds)
{
    c.setFillColor(bar.trackTintColor.value_or(UIColor::colorWithWhite(0.72, 1)));
    c.fillRect(bounds);
    c.setFillColor(bar.progressTintColor.value_or(UIColor::colorWithRed(0, 122 / 255.0, 1, 1)));
    c.fillRect(CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width * bar.progress(), bounds.size.height));
}

void drawViewContent(CGContext& c, UIView& view, CGRect bounds)
{
    if (auto* bar = dynamic_cast<UIProgressView*>(&view)) drawProgress(c, *bar, bounds);
    if (auto* label = dynamic_cast<UILabel*>(&view)) drawLabel(c, *label, bounds);
    if (auto* imageView = dynamic_cast<UIImageView*>(&view)) {
        const std::shared_ptr<UIImage> image = imageView->displayedImage();
        if (image) c.drawUIImage(*image, rectForContentMode(view.contentMode, image->size(), bounds));
    }
    if (auto* button = dynamic_cast<UIButton*>(&view))
        if (auto background = button->currentBackgroundImage()) c.drawUIImage(*background, bounds);
    if (auto* field = dynamic_cast<UITextField*>(&view)) drawTextField(c, *field, bounds);
    if (auto* textView = dynamic_cast<UITextView*>(&view)) drawTextView(c, *textView, bounds);
    if (auto* table = dynamic_cast<UITableView*>(&view)) drawFillerSeparators(c, *table, bounds);
    UIGraphicsPushContext(&c);
    view.drawRect(bounds);
    UIGraphicsPopContext();
}

// What is drawn above a view's subviews.
void drawViewOverlay(CGContext& c, UIView& view, CGRect bounds)
{
    if (auto* cell = dynamic_cast<UITableViewCell*>(&view)) drawRowSeparators(c, *cell, bounds);
}

// A layer's geometry and opacity as drawn: the model values, or what the screen shows now.
struct Shown {
    CGRect bounds;
    CGPoint position;
    CATransform3D transform;
    CGFloat opacity = 1;
};

Shown shownOf(const CALayer& layer, bool presented)
{
    Shown s{layer.bounds(), layer.position(), layer.transform(), layer.opacity()};
    if (!presented || !layer.hasPresentationChanges()) return s;
    if (auto v = layer.presentationValueForKeyPath("bounds"); auto* r = std::get_if<CGRect>(&v)) s.bounds = *r;
    if (auto v = layer.presentationValueForKeyPath("position"); auto* p = std::get_if<CGPoint>(&v)) s.position = *p;
    if (auto v = layer.presentationValueForKeyPath("transform"); auto* t = std::get_if<CATransform3D>(&v)) s.transform = *t;
    if (auto v = layer.presentationValueForKeyPath("opacity"); auto* o = std::get_if<double>(&v)) s.opacity = *o;
    return s;
}

// Moves the context from the superlayer's coordinates into the layer's.
void enterLayer(CGContext& c, const CALayer& layer, const Shown& shown)
{
    const CGRect b = shown.bounds;
    const CGPoint p = shown.position, a = layer.anchorPoint();
    c.translateCTM(p.x, p.y);
    const CATransform3D t = shown.transform;
    if (!CATransform3DIsIdentity(t)) c.concatCTM(CATransform3DGetAffineTransform(t));
    c.translateCTM(-(b.origin.x + a.x * b.size.width), -(b.origin.y + a.y * b.size.height));
}

// The background colour drawn: the view's (or the layer's), or where it animates what it shows now.
std::optional<UIColor> backgroundOf(const CALayer& layer, bool presented)
{
    const auto view = layer.delegateView();
    std::optional<UIColor> background = view ? view->backgroundColor() : layer.backgroundColor;
    if (presented && (background || view) && layer.hasPresentationChanges()) {
        // A colour that animates (from or to none, which shows as clear).
        const CAValue v = layer.presentationValueForKeyPath("backgroundColor");
        if (auto* colour = std::get_if<UIColor>(&v); colour && (!background || *colour != *background))
            background = *colour;
    }
    return background;
}

// Where the layer lies in its superlayer's space when it is placed without a transform.
std::optional<CGRect> placedRect(const CALayer& layer, const Shown& shown)
{
    if (!CATransform3DIsIdentity(shown.transform)) return std::nullopt;
    const CGPoint a = layer.anchorPoint();
    return CGRectMake(shown.position.x - a.x * shown.bounds.size.width, shown.position.y - a.y * shown.bounds.size.height,
                      shown.bounds.size.width, shown.bounds.size.height);
}

// Whether the layer, as the screen shows it, starts by filling all of `area` (in its superlayer's
// space) with an opaque colour, so that nothing drawn there before it shows.
// Where the layer, as drawn (`presented`: with the values animations show now), starts by filling
// a rectangle of its superlayer's space with an opaque colour; none when it does not.
std::optional<CGRect> opaqueRect(const CALayer& layer, const Shown& shown, bool presented)
{
    if (layer.hidden() || shown.opacity < 1 || layer.cornerRadius > 0) return std::nullopt;
    const auto placed = placedRect(layer, shown);
    if (!placed) return std::nullopt;
    const auto background = backgroundOf(layer, presented);
    if (!background || background->isPattern() || background->alpha() < 1) return std::nullopt;
    return placed;
}

bool coversOpaquely(const CALayer& layer, const Shown& shown, CGRect area)
{
    const auto placed = opaqueRect(layer, shown, true);
    return placed && CGRectContainsRect(*placed, area);
}

// Appends the parts of `area` outside `cover` (at most four rectangles).
void appendRectLess(const CGRect& area, const CGRect& cover, std::vector<CGRect>& out)
{
    const CGRect cut = CGRectIntersection(area, cover);
    if (CGRectIsNull(cut) || CGRectIsEmpty(cut)) {
        out.push_back(area);
        return;
    }
    const CGFloat left = CGRectGetMinX(area), right = CGRectGetMaxX(area);
    const CGFloat top = CGRectGetMinY(area), bottom = CGRectGetMaxY(area);
    if (CGRectGetMinY(cut) > top) out.push_back(CGRectMake(left, top, area.size.width, CGRectGetMinY(cut) - top));
    if (CGRectGetMaxY(cut) < bottom)
        out.push_back(CGRectMake(left, CGRectGetMaxY(cut), area.size.width, bottom - CGRectGetMaxY(cut)));
    if (CGRectGetMinX(cut) > left) out.push_back(CGRectMake(left, cut.origin.y, CGRectGetMinX(cut) - left, cut.size.height));
    if (CGRectGetMaxX(cut) < right)
        out.push_back(CGRectMake(CGRectGetMaxX(cut), cut.origin.y, right - CGRectGetMaxX(cut), cut.size.height));
}

// The parts of a layer's bounds its own background still shows in: its sublayers that paint an
// opaque colour over whole pixels are taken out, so the same pixels are not filled twice. Only the
// pixels such a sublayer covers entirely count, so no edge is left unfilled; when the drawing is
// rotated or skewed, the whole bounds.
std::vector<CGRect> backgroundShowing(CGContext& c, const CALayer& layer, const CGRect& bounds, bool presented)
{
    std::vector<CGRect> showing{bounds};
    cairo_matrix_t m;
    cairo_get_matrix(c.cairo(), &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return showing;
    const auto view = layer.delegateView();
    std::vector<CGRect> rest;
    auto takeOut = [&](const CALayer& sub) {
        const auto placed = opaqueRect(sub, shownOf(sub, presented), presented);
        if (!placed) return;
        // The sublayer's rectangle shrunk to the whole device pixels it fills.
        constexpr double kSlack = 1e-6;
        const double x0 = std::ceil(m.xx * CGRectGetMinX(*placed) + m.x0 - kSlack);
        const double x1 = std::floor(m.xx * CGRectGetMaxX(*placed) + m.x0 + kSlack);
        const double y0 = std::ceil(m.yy * CGRectGetMinY(*placed) + m.y0 - kSlack);
        const double y1 = std::floor(m.yy * CGRectGetMaxY(*placed) + m.y0 + kSlack);
        if (x1 <= x0 || y1 <= y0) return;
        const CGRect whole = CGRectMake((x0 - m.x0) / m.xx, (y0 - m.y0) / m.yy, (x1 - x0) / m.xx, (y1 - y0) / m.yy);
        rest.clear();
        for (const CGRect& area : showing) appendRectLess(area, whole, rest);
        showing.swap(rest);
    };
    for (const auto& sub : layer.sublayers()) takeOut(*sub);
    if (view)
        for (const auto& subview : view->subviews()) takeOut(*subview->layer());
    return showing;
}

// Whether a window, or a view directly in it, covers the whole screen opaquely.
bool screenIsCovered(const std::vector<std::shared_ptr<UIWindow>>& windows, CGRect screen)
{
    for (const auto& window : windows) {
        const CALayer& layer = *window->layer();
        const Shown shown = shownOf(layer, true);
        if (coversOpaquely(layer, shown, screen)) return true;
        const auto placed = placedRect(layer, shown);
        if (layer.hidden() || shown.opacity < 1 || !placed) continue;
        // The screen in the window's own space.
        const CGRect inWindow = CGRectOffset(screen, shown.bounds.origin.x - placed->origin.x,
                                             shown.bounds.origin.y - placed->origin.y);
        for (const auto& subview : window->subviews())
            if (coversOpaquely(*subview->layer(), shownOf(*subview->layer(), true), inWindow)) return true;
    }
    return false;
}

// `callerRestores`: the caller restores the context's state afterwards, so what the layer's own
// drawing leaves in it needs undoing here only before its border.
void renderInto(CGContext& c, CALayer& layer, const Shown& shown, bool presented, bool callerRestores)
{
    if (layer.hidden() || shown.opacity <= 0) return;
    const CGRect bounds = shown.bounds;
    const auto view = layer.delegateView();
    cairo_t* cr = c.cairo();
    const bool group = shown.opacity < 1;
    if (group) cairo_push_group(cr);
    const bool border = layer.borderWidth > 0 && layer.borderColor && layer.borderColor->alpha() > 0;
    const bool keepState = !callerRestores || border;
    if (keepState) c.saveGState();

    const std::optional<UIColor> background = backgroundOf(layer, presented);
    if (background && background->alpha() > 0) {
        if (layer.cornerRadius > 0 || background->isPattern()) {
            fillBounds(c, *background, bounds, layer.cornerRadius);
        } else {
            for (const CGRect& area : backgroundShowing(c, layer, bounds, presented)) fillBounds(c, *background, area, 0);
        }
    }
    if (layer.masksToBounds) {
        addBoundsPath(c, bounds, layer.cornerRadius);
        c.clip();
    }
    if (!layer.contentsImageName.empty())
        if (auto picture = UIImage::imageNamed(layer.contentsImageName)) c.drawUIImage(*picture, bounds);
    if (auto* shape = dynamic_cast<CAShapeLayer*>(&layer)) drawShape(c, *shape, presented);
    if (auto* gradient = dynamic_cast<CAGradientLayer*>(&layer)) drawGradient(c, *gradient, bounds);
    if (view) drawViewContent(c, *view, bounds);

    auto child = [&](CALayer& sub) {
        const Shown s = shownOf(sub, presented);
        c.saveGState();
        enterLayer(c, sub, s);
        renderInto(c, sub, s, presented, true);
        c.restoreGState();
    };
    for (const auto& sub : layer.sublayers()) child(*sub);
    if (view) {
        for (const auto& subview : view->subviews()) child(*subview->layer());
        drawViewOverlay(c, *view, bounds);
    }
    if (keepState) c.restoreGState();

    if (border) {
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
        cairo_paint_with_alpha(cr, shown.opacity);
    }
}

}  // namespace

void renderLayer(CGContext& context, CALayer& layer) { renderInto(context, layer, shownOf(layer, false), false, false); }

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

namespace {

struct KeptScreen {
    std::recursive_mutex mutex;
    std::shared_ptr<CGContext> context;
};

KeptScreen& keptScreen()
{
    static auto* screen = new KeptScreen;  // lives as long as the process
    return *screen;
}

// Draws the screen into the kept bitmap; the caller holds the kept screen's lock.
const CGImage& drawKeptScreen(KeptScreen& kept, bool keyWindowOnly)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat scale = UIScreen::mainScreen()->scale();
    const int w = static_cast<int>(std::ceil(screen.size.width * scale - 1e-6));
    const int h = static_cast<int>(std::ceil(screen.size.height * scale - 1e-6));
    // A picture handed out by screenshot() shares the bitmap: while it is held, draw into a new one.
    if (!kept.context || kept.context->pixelWidth() != w || kept.context->pixelHeight() != h ||
        kept.context->scale() != scale || kept.context->bitmapHeldElsewhere())
        kept.context = CGContext::createBitmap(w, h, scale);
    if (!kept.context) {
        static const CGImage none;
        return none;
    }
    CGContext& c = *kept.context;
    const std::size_t depth = c.savedGStateCount();
    c.saveGState();
    c.beginPath();
    // A clip of whole pixels from the start lets text be painted straight into the bitmap.
    c.clipToRect(CGRectMake(0, 0, w / scale, h / scale));
    std::vector<std::shared_ptr<UIWindow>> windows;
    if (keyWindowOnly) {
        if (auto key = UIWindow::keyWindow()) windows.push_back(key);
    } else {
        windows = UIWindow::windows();
    }
    // White under everything replaces what the last frame left, unless an opaque view covers it all.
    if (!screenIsCovered(windows, screen)) {
        c.setBlendMode(kCGBlendModeCopy);
        c.setFillColor(UIColor::whiteColor());
        c.fillRect(screen);
        c.setBlendMode(kCGBlendModeNormal);
    }
    UIGraphicsPushContext(&c);
    for (const auto& window : windows) {
        const Shown shown = shownOf(*window->layer(), true);
        c.saveGState();
        enterLayer(c, *window->layer(), shown);
        renderInto(c, *window->layer(), shown, true, true);
        c.restoreGState();
    }
    UIGraphicsPopContext();
    // Back to the state the frame began in, whatever the views' drawing left saved.
    while (c.savedGStateCount() > depth) c.restoreGState();
    return c.bitmap();
}

}  // namespace

const CGImage& drawScreen(bool keyWindowOnly)
{
    auto& kept = keptScreen();
    std::lock_guard lock(kept.mutex);
    return drawKeptScreen(kept, keyWindowOnly);
}

std::shared_ptr<UIImage> screenshot(bool keyWindowOnly)
{
    auto& kept = keptScreen();
    std::lock_guard lock(kept.mutex);
    const CGImage& bitmap = drawKeptScreen(kept, keyWindowOnly);
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return nullptr;
    // No copy: the next frame leaves this bitmap alone while the picture lives.
    return UIImage::imageWithCGImage(kept.context->sharedBitmap(), kept.context->scale());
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
