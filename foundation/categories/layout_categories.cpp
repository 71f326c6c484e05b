/*
 * Reads and changes view geometry, borders and clipping, fits labels to their text, moves a view
 * with the keyboard, and measures or splits texts. The frame setters go through changeFrame, and
 * the alias names forward to one base function, so a change there reaches them too. The label
 * functions measure with one side left open and write the result back through the UIView_Frame
 * setters. The keyboard path starts with jianpan, which subscribes the view; each notification
 * then runs keyboardWillChangeFrame, which animates y.
 */
#include "foundation/categories/layout_categories.hpp"

#include <cmath>

#include "platform/core/text.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/table_view.hpp"

namespace {

// The keyboard's notification and the keys of its user info (frames as [x, y, width, height]).
const char* const kKeyboardWillChangeFrame = "UIKeyboardWillChangeFrameNotification";
const char* const kKeyboardFrameEnd = "UIKeyboardFrameEndUserInfoKey";
const char* const kKeyboardDuration = "UIKeyboardAnimationDurationUserInfoKey";

// Sets the view's frame with one part changed.
template <class Change> void changeFrame(UIView& view, Change change)
{
    CGRect frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

}  // namespace

namespace UIView_Frame {

CGFloat x(const UIView& view) { return view.frame().origin.x; }
CGFloat LeftX(const UIView& view) { return x(view); }
CGFloat y(const UIView& view) { return view.frame().origin.y; }
CGFloat TopY(const UIView& view) { return y(view); }
CGFloat width(const UIView& view) { return view.frame().size.width; }
CGFloat Width(const UIView& view) { return width(view); }
CGFloat height(const UIView& view) { return view.frame().size.height; }
CGFloat Heigh(const UIView& view) { return height(view); }
CGPoint origin(const UIView& view) { return view.frame().origin; }
CGSize size(const UIView& view) { return view.frame().size; }
CGSize Size(const UIView& view) { return size(view); }
CGFloat centerX(const UIView& view) { return view.center().x; }
CGFloat centerY(const UIView& view) { return view.center().y; }
CGFloat right(const UIView& view) { return x(view) + width(view); }
CGFloat rightX(const UIView& view) { return right(view); }
CGFloat RightX(const UIView& view) { return right(view); }
CGFloat bottom(const UIView& view) { return y(view) + height(view); }
CGFloat bottomY(const UIView& view) { return bottom(view); }
CGFloat BottomY(const UIView& view) { return bottom(view); }

void setX(UIView& view, CGFloat value)
{
    changeFrame(view, [&](CGRect& frame) { frame.origin.x = value; });
}

void setY(UIView& view, CGFloat value)
{
    changeFrame(view, [&](CGRect& frame) { frame.origin.y = value; });
}

// The origin stays, so the right edge moves; setHeight moves the bottom edge in the same way.
void setWidth(UIView& view, CGFloat value)
{
    changeFrame(view, [&](CGRect& frame) { frame.size.width = value; });
}

void setHeight(UIView& view, CGFloat value)
{
    changeFrame(view, [&](CGRect& frame) { frame.size.height = value; });
}

void setOrigin(UIView& view, CGPoint value)
{
    changeFrame(view, [&](CGRect& frame) { frame.origin = value; });
}

void setSize(UIView& view, CGSize value)
{
    changeFrame(view, [&](CGRect& frame) { frame.size = value; });
}

// Goes through the centre rather than the frame, which moves the view without touching its size.
void setCenterX(UIView& view, CGFloat value)
{
    CGPoint center = view.center();
    center.x = value;
    view.setCenter(center);
}

void setCenterY(UIView& view, CGFloat value)
{
    CGPoint center = view.center();
    center.y = value;
    view.setCenter(center);
}

// Uses the width at the time of the call: right 300 with width 100 gives x 200. When the width
// changes too, set it first, or the right edge ends up elsewhere. The same holds for setBottom and
// the height.
void setRight(UIView& view, CGFloat value) { setX(view, value - width(view)); }
void setRightX(UIView& view, CGFloat value) { setRight(view, value); }
void setBottom(UIView& view, CGFloat value) { setY(view, value - height(view)); }
void setBottomY(UIView& view, CGFloat value) { setBottom(view, value); }

void jianpan(const std::shared_ptr<UIView>& view)
{
    if (!view) return;
    // The notification centre keeps the block, so a strong capture would keep the view alive.
    std::weak_ptr<UIView> weak = view;
    NSNotificationCenter::defaultCenter().addObserver(
        view.get(),
        [weak](const NSNotification& notification) {
            if (auto strong = weak.lock()) keyboardWillChangeFrame(*strong, notification);
        },
        kKeyboardWillChangeFrame);
}

void keyboardWillChangeFrame(UIView& view, const NSNotification& notification)
{
    const Json* end = nw::objectForKey(notification.userInfo, kKeyboardFrameEnd);
    // Index 1 is the y of the keyboard's final frame. If the frame is absent or this entry is no
    // number, the view stays where it is.
    const Json* top = end ? nw::objectAtIndex(*end, 1) : nullptr;
    if (!top || !top->is_number()) return;
    double duration = nw::doubleValue(nw::objectForKey(notification.userInfo, kKeyboardDuration));
    CGFloat keyboardTop = top->get<double>();
    // A view 667 high with the keyboard's top at 409 goes to y -258, which puts its bottom at 409;
    // a top at 700 gives 0. The value is used as y in the superview, so it fits a view whose
    // superview starts at the top of the screen.
    CGFloat target = keyboardTop > height(view) ? 0 : keyboardTop - height(view);
    std::weak_ptr<UIView> weak = view.sharedView();
    UIView::animateWithDuration(duration, [weak, target] {
        if (auto strong = weak.lock()) setY(*strong, target);
    });
}

}  // namespace UIView_Frame

namespace UIView_Corner {

void setCornerRadius(UIView& view, CGFloat radius)
{
    view.layer()->cornerRadius = radius;
    // A radius of 0 also ends clipping that a border setter turned on, so the order of these calls
    // matters.
    view.setClipsToBounds(radius > 0);
}

CGFloat cornerRadius(const UIView& view) { return view.layer()->cornerRadius; }

void setBorderWidth(UIView& view, CGFloat width)
{
    view.layer()->borderWidth = width;
    // A width of 0 leaves the clipping as it was instead of turning it off.
    if (width > 0) view.setClipsToBounds(true);
}

CGFloat borderWidth(const UIView& view) { return view.layer()->borderWidth; }

void setBorderColor(UIView& view, const UIColor& color)
{
    view.layer()->borderColor = color;
    view.setClipsToBounds(true);
}

std::optional<UIColor> borderColor(const UIView& view) { return view.layer()->borderColor; }

// Unlike the two single setters, this one leaves clipping alone.
void setBorderWidth(UIView& view, CGFloat width, const UIColor& color)
{
    view.layer()->borderWidth = width;
    view.layer()->borderColor = color;
}

}  // namespace UIView_Corner

namespace UILabel_AutoSize {

namespace {

CGSize measure(const UILabel& label, CGSize within)
{
    // An empty text measures zero, so a label without text shrinks to the minimum, or to 0 when
    // there is none.
    if (label.text().empty()) return CGSizeZero;
    return nw::boundingRectWithSize(label.text(), within, NSStringDrawingUsesLineFragmentOrigin,
                                    {{NSFontAttributeName, label.font}})
        .size;
}

}  // namespace

UILabel& resizeLabelVertical(UILabel& label, CGFloat minimumHeight)
{
    // The height is left open so that the text wraps at the label's present width; that width must
    // be set before this call.
    CGFloat measured = measure(label, CGSizeMake(UIView_Frame::width(label), CGFLOAT_MAX)).height;
    // Rounding up keeps a fractional last line from being cut: 33.2 becomes 34. A minimum that
    // wins is taken as it is, so 33.5 against 33.2 gives 33.5.
    CGFloat height = minimumHeight > 0 && minimumHeight > measured ? minimumHeight : std::ceil(measured);
    UIView_Frame::setHeight(label, height);
    return label;
}

UILabel& resizeLabelHorizontal(UILabel& label, CGFloat minimumWidth)
{
    // With the width open, lines end only at the breaks in the text itself, so the longest of them
    // decides the width.
    CGFloat measured = measure(label, CGSizeMake(CGFLOAT_MAX, UIView_Frame::height(label))).width;
    CGFloat width = minimumWidth > 0 && minimumWidth > measured ? minimumWidth : std::ceil(measured);
    UIView_Frame::setWidth(label, width);
    return label;
}

}  // namespace UILabel_AutoSize

namespace UITableView_Line {

void cellInsetsZeroLine(UITableView& tableView)
{
    viewDidLayoutSubviews(tableView);
}

void viewDidLayoutSubviews(UITableView& tableView)
{
    tableView.separatorInset = UIEdgeInsetsZero;
    tableView.layoutMargins = UIEdgeInsetsZero;
}

}  // namespace UITableView_Line

namespace NSString_QJExt {

CGSize sizeOfTextWithAttr(const std::string& text, const NSAttributes& attributes)
{
    return nw::sizeWithAttributes(text, attributes);
}

CGSize sizeOfTextWithFont(const std::string& text, const UIFont& font)
{
    return sizeOfTextWithAttr(text, {{NSFontAttributeName, font}});
}

CGSize sizeOfTextWithMaxSize(const std::string& text, CGSize maxSize, const NSAttributes& attributes)
{
    // The size is passed on as measured, without the rounding up that the label functions do.
    return nw::boundingRectWithSize(text, maxSize, NSStringDrawingUsesLineFragmentOrigin, attributes).size;
}

CGSize sizeOfTextWithMaxSize(const std::string& text, CGSize maxSize, const UIFont& font)
{
    return sizeOfTextWithMaxSize(text, maxSize, {{NSFontAttributeName, font}});
}

}  // namespace NSString_QJExt

std::vector<std::string> GetEachLineText::getSeparatedLines(const std::string& calculateText,
                                                            const UIFont& calculateFont, CGFloat calculateWidth)
{
    std::vector<std::string> lines;
    if (calculateText.empty()) return lines;
    nw::TextLayoutOptions options;
    options.width = calculateWidth;
    // A bound for the layout, not a measured height: lines of 20 points leave room for 5000 of
    // them.
    options.height = 100000;
    options.font = calculateFont;
    auto layout = nw::layoutText(NSAttributedString(calculateText, {{NSFontAttributeName, calculateFont}}), options);
    // The ranges refer to the full text, so the lines must be cut from the same string that was
    // laid out.
    for (const auto& line : layout.lines) lines.push_back(nw::substringWithRange(calculateText, line.range));
    return lines;
}
