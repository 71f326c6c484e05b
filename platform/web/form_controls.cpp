/*
 * Classifies HTML form elements, reads and changes their state, gathers a form's fields for
 * submission and paints the controls. The state lives in the node tree itself, as attributes such
 * as value, checked and selected or as a textarea's text, so the setters here and the drawing code
 * meet only through the nodes. formControlOf() is the shared switchboard: the value, checking,
 * submission and painting code all branch on the kind it returns. Setters call document.touch()
 * after their edits when the change has to count as a new document revision. For submission,
 * formFields() picks the name and value pairs and encodeFormFields() then joins them into one
 * string.
 */
#include "platform/web/form_controls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/text.hpp"
#include "platform/graphics/context.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/net/url.hpp"
#include "platform/web/page_layout.hpp"

namespace nw {

namespace {

constexpr unsigned kBorderGrey = 0xC7C7CC;
constexpr unsigned kMarkBlue = 0x007AFF;
constexpr unsigned kPlaceholderGrey = 0xA9A9AE;
constexpr unsigned kButtonGrey = 0xEFEFF4;
constexpr CGFloat kCorner = 5;
constexpr CGFloat kTextInsetX = 8;
// Applies to text areas only; one-line controls keep 1 point above and below and centre the line
// instead, see controlTextRect().
constexpr CGFloat kTextInsetY = 6;

// Lowercased so that type="RADIO" and type="radio" compare equal in the callers; the attribute on
// the node is left as written.
std::string typeOf(const HtmlNode& node) { return asciiLowercase(node.attributeValue("type")); }

// Leaves a closed path as the context's current path and paints nothing, so the caller must fill
// or stroke it afterwards.
void roundedRect(CGContext& context, CGRect rect, CGFloat radius)
{
    // A radius above half of either side would make the corner arcs overlap. A 10 by 20 rect asked
    // for radius 8 gets 5, which turns its short ends into half circles.
    radius = std::min({radius, rect.size.width / 2, rect.size.height / 2});
    const CGFloat x0 = rect.origin.x, y0 = rect.origin.y;
    const CGFloat x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    context.beginPath();
    context.moveToPoint(x0 + radius, y0);
    // Each arc starts where the previous edge should end, and addArc joins it to the current point
    // with a straight line, so the four sides need no calls of their own.
    context.addArc(x1 - radius, y0 + radius, radius, -M_PI / 2, 0, 0);
    context.addArc(x1 - radius, y1 - radius, radius, 0, M_PI / 2, 0);
    context.addArc(x0 + radius, y1 - radius, radius, M_PI / 2, M_PI, 0);
    context.addArc(x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2, 0);
    context.closePath();
}

// One line of text in `rect`, centred across when asked, cut with "…" when too long.
void drawLine(CGContext& context, const std::string& text, const UIFont& font, const UIColor& colour, CGRect rect,
              NSTextAlignment alignment)
{
    if (text.empty() || rect.size.width <= 0) return;
    TextLayoutOptions options;
    options.font = font;
    options.width = rect.size.width;
    options.maxLines = 1;
    options.lineBreakMode = NSLineBreakByTruncatingTail;
    options.alignment = alignment;
    const CGFloat line = fontMetrics(font).lineHeight;
    // Centres the line vertically: a 30 high rect with a 20 high line starts 5 down. When the line
    // is taller than the rect the offset stays 0, so the text starts at the top and the clip below
    // cuts its lower part.
    const CGRect at = CGRectMake(rect.origin.x, rect.origin.y + std::max<CGFloat>(0, (rect.size.height - line) / 2),
                                 rect.size.width, line + 1);
    // The clip must not outlive this call, since callers go on drawing in the same context;
    // restoreGState() below removes it.
    context.saveGState();
    context.clipToRect(rect);
    const NSAttributes attributes{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, colour}};
    drawText(context, NSAttributedString(text, attributes), at, options);
    context.restoreGState();
}

// Gives as many bullets as nw::length() counts in the text, not one per byte, so the mask follows
// the text's length without showing its content.
std::string dots(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < nw::length(text); ++i) out += "•";
    return out;
}

}  // namespace

// Maps an element to the kind the rest of the code switches on. An input with a missing or
// unlisted type, such as "email" or "file", falls through to Text, so callers that must tell those
// apart have to look at the type again, as formFields() does for "file".
FormControl formControlOf(const HtmlNode& node)
{
    if (!node.isElement()) return FormControl::None;
    if (node.name == "textarea") return FormControl::TextArea;
    if (node.name == "select") return FormControl::Select;
    if (node.name == "button") return FormControl::Button;
    if (node.name != "input") return FormControl::None;
    const std::string type = typeOf(node);
    if (type == "hidden") return FormControl::Hidden;
    if (type == "password") return FormControl::Password;
    if (type == "radio") return FormControl::Radio;
    if (type == "checkbox") return FormControl::Checkbox;
    if (type == "submit" || type == "button" || type == "reset") return FormControl::Button;
    return FormControl::Text;
}

// Presence alone counts: disabled="" and disabled="false" both disable the control.
bool isDisabled(const HtmlNode& node) { return node.attribute("disabled").has_value(); }

// Searches all descendants, so options inside an optgroup are included. Positions in this list are
// the indexes that selectedIndex() returns and setSelectedIndex() takes.
std::vector<std::shared_ptr<HtmlNode>> selectOptions(const HtmlNode& select) { return select.elementsByTagName("option"); }

// The first option carrying the selected attribute wins; with none marked the first option counts
// as chosen, and -1 is returned only for a select without options.
int selectedIndex(const HtmlNode& select)
{
    const auto options = selectOptions(select);
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i]->attribute("selected")) return static_cast<int>(i);
    return options.empty() ? -1 : 0;
}

// Marks one option and clears the rest, so at most one stays selected. An index matching no
// option, such as -1, clears them all, after which selectedIndex() falls back to 0 if there are
// options.
void setSelectedIndex(HtmlDocument& document, HtmlNode& select, int index)
{
    const auto options = selectOptions(select);
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (static_cast<int>(i) == index) {
            options[i]->setAttribute("selected", "selected");
        } else {
            options[i]->removeAttribute("selected");
        }
    }
    document.touch();
}

std::string optionLabel(const HtmlNode& option) { return collapseWhitespace(option.textContent()); }

bool optionDisabled(const HtmlNode& option)
{
    if (isDisabled(option)) return true;
    // Climbs from the option towards its select, so a disabled optgroup disables the options
    // within it. The walk ends at the select, whose own disabled attribute is not considered here.
    for (auto at = option.parent(); at && at->name != "select"; at = at->parent())
        if (at->name == "optgroup" && isDisabled(*at)) return true;
    return false;
}

std::string optionValue(const HtmlNode& option)
{
    // A value attribute that is present but empty is still used, giving an empty string; only a
    // missing one falls back to the label.
    if (auto value = option.attribute("value")) return *value;
    return optionLabel(option);
}

// Returns the value a control would submit, whatever its checked or disabled state; formFields()
// does that filtering.
std::string controlValue(const HtmlNode& node)
{
    switch (formControlOf(node)) {
    case FormControl::TextArea: return node.textContent();
    case FormControl::Select: {
        const auto options = selectOptions(node);
        const int index = selectedIndex(node);
        return index < 0 ? std::string() : optionValue(*options[static_cast<std::size_t>(index)]);
    }
    case FormControl::Radio:
    // A checked box without a value attribute submits "on", as HTML defines.
    case FormControl::Checkbox: return node.attribute("value").value_or("on");
    default: return node.attributeValue("value");
    }
}

void setControlValue(HtmlDocument& document, HtmlNode& node, const std::string& value)
{
    // What a text control holds does not change its box (platform/web/page_layout.hpp), so its
    // value changes without the document's revision: typing into it lays nothing out again.
    switch (formControlOf(node)) {
    case FormControl::TextArea:
        // With a single text child the string is swapped in place, keeping the same node. An empty
        // textarea or one with several children goes through setTextContent() instead.
        if (node.children.size() == 1 && node.children.front()->isText()) {
            node.children.front()->data = value;
        } else {
            document.setTextContent(node, value);
        }
        return;
    case FormControl::Text:
    case FormControl::Password: node.setAttribute("value", value); return;
    case FormControl::Select: {
        const auto options = selectOptions(node);
        // The search stops at the first option whose value matches, so duplicates resolve to the
        // earliest. No match leaves -1, which setSelectedIndex() treats as clearing every mark.
        int chosen = -1;
        for (std::size_t i = 0; i < options.size() && chosen < 0; ++i)
            if (optionValue(*options[i]) == value) chosen = static_cast<int>(i);
        setSelectedIndex(document, node, chosen);
        return;
    }
    default:
        node.setAttribute("value", value);
        // An input button shows its value as its label, so unlike typed text this change has to be
        // announced to the document.
        document.touch();
    }
}

bool controlChecked(const HtmlNode& node) { return node.attribute("checked").has_value(); }

std::shared_ptr<HtmlNode> formOf(const HtmlDocument& document, HtmlNode& control)
{
    // A non-empty form attribute decides alone: if its id is unknown or belongs to something other
    // than a form, the result is null and the enclosing form is not tried.
    if (auto named = control.attribute("form"); named && !named->empty()) {
        auto form = document.elementById(*named);
        return form && form->name == "form" ? form : nullptr;
    }
    return control.closest("form");
}

// Returns true only if the state really changed; other kinds of control and requests for the
// current state give false and leave the document untouched.
bool setControlChecked(HtmlDocument& document, HtmlNode& node, bool checked)
{
    const FormControl kind = formControlOf(node);
    if (kind != FormControl::Radio && kind != FormControl::Checkbox) return false;
    if (controlChecked(node) == checked) return false;
    if (checked) {
        node.setAttribute("checked", "checked");
    } else {
        node.removeAttribute("checked");
    }
    const std::string group = node.attributeValue("name");
    // Checking a named radio unchecks its rivals. Radios without a name form no group, and
    // unchecking never selects another one.
    if (kind == FormControl::Radio && checked && !group.empty()) {
        auto form = formOf(document, node);
        // Without an owning form the search covers the whole document, which also finds radios
        // inside forms; the formOf() comparison below drops those, so equal names in different
        // forms stay independent.
        const auto& scope = form ? *form : *document.root();
        for (const auto& other : scope.elementsByTagName("input"))
            if (other.get() != &node && formControlOf(*other) == FormControl::Radio && other->attributeValue("name") == group &&
                formOf(document, *other) == form)
                other->removeAttribute("checked");
    }
    document.touch();
    return true;
}

std::string buttonLabel(const HtmlNode& node)
{
    if (node.name == "button") return collapseWhitespace(node.textContent());
    // An existing value attribute wins even when empty; the built-in labels are only for submit
    // and reset inputs that have none.
    if (auto value = node.attribute("value")) return *value;
    const std::string type = typeOf(node);
    if (type == "submit") return "提交";
    if (type == "reset") return "重置";
    return "";
}

bool isSubmitControl(const HtmlNode& node)
{
    const std::string type = typeOf(node);
    if (node.name == "input") return type == "submit";
    // A button element submits unless its type is "button" or "reset", so a missing or unknown
    // type counts as submit.
    return node.name == "button" && type != "button" && type != "reset";
}

// Collects what the form submits, as pairs rather than a map so that repeated names, such as
// several checked boxes, are all kept. Pass null as submitter when no button started the
// submission.
std::vector<std::pair<std::string, std::string>> formFields(const HtmlNode& form, const HtmlNode* submitter)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& control : form.elementsByTagName("*")) {
        const FormControl kind = formControlOf(*control);
        if (kind == FormControl::None || isDisabled(*control)) continue;
        const std::string name = control->attributeValue("name");
        if (name.empty()) continue;
        if (kind == FormControl::Button) {
            // Compared by address, so only the button that was pressed contributes its name and
            // value, even if others share its name.
            if (control.get() == submitter) fields.emplace_back(name, control->attributeValue("value"));
            continue;
        }
        // File inputs are classified as Text, so they have to be excluded by type here.
        if (control->name == "input" && typeOf(*control) == "file") continue;
        if ((kind == FormControl::Radio || kind == FormControl::Checkbox) && !controlChecked(*control)) continue;
        if (kind == FormControl::Select && selectedIndex(*control) < 0) continue;
        fields.emplace_back(name, controlValue(*control));
    }
    return fields;
}

std::string encodeFormFields(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string query;
    // Each pair adds at least "=", so query is empty only before the first one and no "&" leads
    // the string. Pairs (a, 1) and (b, "") give "a=1&b=".
    for (const auto& [name, value] : fields)
        query += (query.empty() ? "" : "&") + percentEncode(name) + "=" + percentEncode(value);
    return query;
}

// Gives the area inside the border where the control's text goes, with sizes held at 0 or above
// for tiny boxes.
CGRect controlTextRect(const LayoutBox& box)
{
    const CGRect r = box.rect;
    const bool area = box.node && formControlOf(*box.node) == FormControl::TextArea;
    // Reserves room at the right for the arrow drawn by drawFormControl(). A select 120 wide
    // leaves 120 - 16 - 18 = 86 for its label.
    const CGFloat chevron = box.node && formControlOf(*box.node) == FormControl::Select ? 18 : 0;
    if (area)
        return CGRectMake(r.origin.x + kTextInsetX, r.origin.y + kTextInsetY, std::max<CGFloat>(0, r.size.width - 2 * kTextInsetX),
                          std::max<CGFloat>(0, r.size.height - 2 * kTextInsetY));
    return CGRectMake(r.origin.x + kTextInsetX, r.origin.y + 1, std::max<CGFloat>(0, r.size.width - 2 * kTextInsetX - chevron),
                      std::max<CGFloat>(0, r.size.height - 2));
}

// Paints one control from its box and node state. While editing is true, text fields get their
// background and border but neither value nor placeholder.
void drawFormControl(CGContext& context, const LayoutBox& box, bool editing)
{
    if (!box.node) return;
    const HtmlNode& node = *box.node;
    const FormControl kind = formControlOf(node);
    const CGRect r = box.rect;
    const UIColor border = UIColor::colorWithRGB(kBorderGrey);
    const UIColor blue = UIColor::colorWithRGB(kMarkBlue);
    const UIColor ink = parseCssColor(box.color).value_or(UIColor::blackColor());
    const bool disabled = isDisabled(node);
    // Every case below leaves the switch with break rather than return, so the matching
    // restoreGState() at the end is reached and undoes colours, line widths and clips.
    context.saveGState();
    context.setLineWidth(1);
    switch (kind) {
    case FormControl::Radio:
    case FormControl::Checkbox: {
        const bool on = controlChecked(node);
        // A 1 point line is centred on its path, so insetting by half keeps the whole outline
        // inside the box.
        const CGRect mark = CGRectInset(r, 0.5, 0.5);
        if (kind == FormControl::Radio) {
            context.beginPath();
            context.addEllipseInRect(mark);
        } else {
            roundedRect(context, mark, 3);
        }
        context.setFillColor(on ? blue : UIColor::whiteColor());
        context.fillPath();
        // Filling consumes the current path, so the outline has to be built again before it can be
        // stroked.
        if (!on) {
            if (kind == FormControl::Radio) {
                context.beginPath();
                context.addEllipseInRect(mark);
            } else {
                roundedRect(context, mark, 3);
            }
            context.setStrokeColor(UIColor::colorWithRGB(0x8E8E93));
            context.strokePath();
        } else if (kind == FormControl::Radio) {
            context.setFillColor(UIColor::whiteColor());
            // Insetting by 0.32 on each side leaves a dot 36% as wide as the control: 7.2 for a
            // radio 20 wide.
            context.fillEllipseInRect(CGRectInset(r, r.size.width * 0.32, r.size.height * 0.32));
        } else {
            context.setStrokeColor(UIColor::whiteColor());
            // The tick thickens with the box but never goes below 1.5: a box 16 wide gets 2, one 8
            // wide gets 1.5.
            context.setLineWidth(std::max<CGFloat>(1.5, r.size.width / 8));
            context.beginPath();
            context.moveToPoint(r.origin.x + r.size.width * 0.24, r.origin.y + r.size.height * 0.52);
            context.addLineToPoint(r.origin.x + r.size.width * 0.43, r.origin.y + r.size.height * 0.72);
            context.addLineToPoint(r.origin.x + r.size.width * 0.78, r.origin.y + r.size.height * 0.3);
            context.strokePath();
        }
        break;
    }
    case FormControl::Button: {
        const auto fill = parseCssColor(box.background);
        roundedRect(context, CGRectInset(r, 0.5, 0.5), kCorner);
        context.setFillColor(fill.value_or(UIColor::colorWithRGB(kButtonGrey)));
        context.fillPath();
        // The grey outline belongs to the default look; a button with a background colour of its
        // own is drawn without it.
        if (!fill) {
            roundedRect(context, CGRectInset(r, 0.5, 0.5), kCorner);
            context.setStrokeColor(border);
            context.strokePath();
        }
        drawLine(context, buttonLabel(node), box.font, disabled ? UIColor::colorWithRGB(kPlaceholderGrey) : ink,
                 CGRectInset(r, 4, 0), NSTextAlignmentCenter);
        break;
    }
    case FormControl::Text:
    case FormControl::Password:
    case FormControl::TextArea:
    case FormControl::Select: {
        roundedRect(context, CGRectInset(r, 0.5, 0.5), kCorner);
        context.setFillColor(parseCssColor(box.background).value_or(disabled ? UIColor::colorWithRGB(0xF2F2F2) : UIColor::whiteColor()));
        context.fillPath();
        roundedRect(context, CGRectInset(r, 0.5, 0.5), kCorner);
        context.setStrokeColor(border);
        context.strokePath();
        const CGRect textRect = controlTextRect(box);
        if (kind == FormControl::Select) {
            // The chevron at the right end.
            const CGFloat cx = r.origin.x + r.size.width - 14, cy = r.origin.y + r.size.height / 2;
            context.setStrokeColor(UIColor::colorWithRGB(0x8E8E93));
            context.setLineWidth(1.5);
            context.beginPath();
            context.moveToPoint(cx - 4, cy - 2);
            context.addLineToPoint(cx, cy + 2);
            context.addLineToPoint(cx + 4, cy - 2);
            context.strokePath();
            const auto options = selectOptions(node);
            const int index = selectedIndex(node);
            if (index >= 0) drawLine(context, optionLabel(*options[static_cast<std::size_t>(index)]), box.font, ink, textRect,
                                     NSTextAlignmentLeft);
            break;
        }
        if (editing) break;
        std::string value = controlValue(node);
        // Remembered before the placeholder replaces the value, because it decides both the colour
        // and the masking: a password's placeholder stays readable and only a real value becomes
        // dots.
        const bool empty = value.empty();
        if (empty) value = node.attributeValue("placeholder");
        if (!empty && kind == FormControl::Password) value = dots(value);
        const UIColor colour = empty ? UIColor::colorWithRGB(kPlaceholderGrey) : ink;
        if (kind == FormControl::TextArea) {
            TextLayoutOptions options;
            options.font = box.font;
            // Kept at 1 or more because controlTextRect() can return a width of 0 for a narrow
            // box.
            options.width = std::max<CGFloat>(1, textRect.size.width);
            options.height = textRect.size.height;
            // Text longer than the area is cut at its edge; the clip lasts until the final
            // restoreGState().
            context.clipToRect(textRect);
            const NSAttributes attributes{{NSFontAttributeName, box.font}, {NSForegroundColorAttributeName, colour}};
            drawText(context, NSAttributedString(value, attributes), textRect, options);
        } else {
            drawLine(context, value, box.font, colour, textRect, NSTextAlignmentLeft);
        }
        break;
    }
    case FormControl::None:
    case FormControl::Hidden: break;
    }
    context.restoreGState();
}

}  // namespace nw
