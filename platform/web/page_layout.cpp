/*
 * Turns a parsed HTML document and its style sheets into a flat list of positioned boxes, then
 * answers which element is where. layoutPage builds a Styler, which works out each element's style
 * from its parent's, and a Flow, which walks the tree from the body down. Flow gathers inline text
 * until a block, picture, control or break ends it, then wraps it into text boxes at a running
 * vertical position that every placing step shares. The finished boxes serve frameOf and
 * elementAt, and frameOf wraps the text again through attributedTextOf, so both passes must use
 * the same text attributes and width.
 */
#include "platform/web/page_layout.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/core/text.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/web/form_controls.hpp"

namespace nw {

namespace {

// Copies the text without its outer white space; text that is all space gives an empty string. The
// casts matter because isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string trim(std::string_view text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(start, end - start));
}

// Cuts at each separator and trims the pieces. Empty pieces are kept, so "a,,b" gives three and
// empty text gives one empty piece; callers may therefore take front() without a check.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Runs one step past the last character so that the final piece is pushed by the same branch.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            out.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    return out;
}

// Drops comments without leaving a space in their place. A comment that is not closed swallows the
// rest of the text.
std::string stripComments(std::string_view css)
{
    std::string out;
    for (std::size_t i = 0; i < css.size(); ++i) {
        if (css.compare(i, 2, "/*") == 0) {
            auto end = css.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end + 1;
            continue;
        }
        out += css[i];
    }
    return out;
}

// A length in px; `em` is the font size that em and % refer to.
std::optional<CGFloat> parseLength(std::string_view text, CGFloat em)
{
    std::string value = nw::asciiLowercase(trim(text));
    if (value.empty()) return std::nullopt;
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    // Words such as "auto" hold no number and give no value, which each caller handles in its own
    // way.
    if (end == value.c_str()) return std::nullopt;
    std::string unit = trim(end);
    // A bare number and pt both count one to one as px. An exponent needs digits, so strtod reads
    // "2em" as 2 and leaves "em" as the unit.
    if (unit.empty() || unit == "px" || unit == "pt") return CGFloat(number);
    if (unit == "em" || unit == "rem") return CGFloat(number * em);
    // At an em of 16, "150%" gives 24, the same as "1.5em".
    if (unit == "%") return CGFloat(number * em / 100.0);
    return std::nullopt;
}

// Tags that inlineChildren lays out as blocks. That choice rests on this set and not on the
// display property; a tag outside it that is no control, picture or break flows inline.
const std::set<std::string, std::less<>>& blockTags()
{
    static const std::set<std::string, std::less<>> tags{
        "html", "body", "div", "p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "dl", "dt", "dd",
        "blockquote", "pre", "section", "article", "header", "footer", "nav", "aside", "main", "figure",
        "figcaption", "table", "tbody", "thead", "tfoot", "tr", "td", "th", "form", "center", "hr", "address",
        "fieldset", "caption"};
    return tags;
}

// Tags hidden by default. applyDefaults sets this before the rules run, so a display value other
// than "none" shows such an element again.
const std::set<std::string, std::less<>>& hiddenTags()
{
    static const std::set<std::string, std::less<>> tags{"head", "script", "style", "title", "meta", "link",
                                                         "noscript", "template", "iframe", "base", "object",
                                                         "embed", "option", "optgroup", "datalist"};
    return tags;
}

// A line height as written: the font's own, a multiple of the font size, or a length.
struct LineHeight {
    // A factor is inherited as a factor and applied to each element's own size: 1.5 gives 24 at 16
    // px and 48 in a child of 32 px. A length stays the same px in both.
    enum class Kind { Normal, Factor, Length } kind = Kind::Normal;
    CGFloat value = 0;
};

// The computed values of one element. The defaults here are what the root starts from, and for a
// child they stand for each field that styleFor does not copy from the parent.
struct Style {
    CGFloat fontSize = 16;
    // Empty means the system font.
    std::string fontFamily;
    bool bold = false;
    bool italic = false;
    // Colours stay as CSS text here and are read by parseCssColor when the attributed text is
    // built.
    std::string color = "#000000";
    std::string background;
    CGFloat margin[4] = {0, 0, 0, 0};  // top, right, bottom, left
    // Tells a margin written as 0 from one that was not written; styleFor gives the tag's default
    // only to the latter.
    bool marginSet[4] = {false, false, false, false};
    CGFloat padding[4] = {0, 0, 0, 0};
    bool hidden = false;
    std::optional<CGFloat> height;
    std::optional<CGFloat> width;
    std::optional<CGFloat> widthPercent;  // a width given as a share of the containing block's
    std::optional<CGFloat> columnWidth;
    // Kept as text because a percentage can be resolved only in image(), where the available width
    // is known.
    std::optional<std::string> maxWidth;
    LineHeight lineHeight;
    CGFloat textIndent = 0;
    // When set, it wins over textIndent; flushRun resolves it against the width of the lines.
    std::optional<CGFloat> textIndentPercent;
    NSTextAlignment textAlign = NSTextAlignmentLeft;

    // Picks the font for the family, size and weight. A named family is returned as it comes from
    // fontWithName, without a look at bold or italic.
    UIFont font() const
    {
        if (!fontFamily.empty()) {
            UIFont named = UIFont::fontWithName(fontFamily, fontSize);
            // A family the system does not have is drawn in the system's font, weight and style kept.
            if (fontFamilyFor(named) != fontFamilyFor(UIFont::systemFontOfSize(fontSize))) return named;
        }
        // Bold is tested first, so text that is both bold and italic gets the bold font.
        if (bold) return UIFont::boldSystemFontOfSize(fontSize);
        if (italic) return UIFont::italicSystemFontOfSize(fontSize);
        return UIFont::systemFontOfSize(fontSize);
    }
    // The height of the lines, 0 for the font's own.
    CGFloat lineHeightValue() const
    {
        switch (lineHeight.kind) {
        case LineHeight::Kind::Factor: return lineHeight.value * fontSize;
        case LineHeight::Kind::Length: return lineHeight.value;
        case LineHeight::Kind::Normal: break;
        }
        return 0;
    }
};

// Tests one selector without combinators, such as "p.note#top": the tag, the class and the id must
// all match. An empty selector matches no element.
bool compoundMatches(const HtmlNode& node, std::string_view compound)
{
    if (compound.empty()) return false;
    if (compound == "*") return true;
    // tag, then .class and #id parts
    std::size_t at = 0;
    while (at < compound.size() && compound[at] != '.' && compound[at] != '#') ++at;
    // The selector's tag is put in lower case and compared with node.name as it stands, so names
    // in the tree have to be lower case to match.
    std::string tag = nw::asciiLowercase(compound.substr(0, at));
    if (!tag.empty() && tag != "*" && tag != node.name) return false;
    while (at < compound.size()) {
        // Here the position is on a '.' or '#', the only characters that end the scans, so each
        // turn reads one marker and then the name after it.
        char kind = compound[at++];
        std::size_t start = at;
        while (at < compound.size() && compound[at] != '.' && compound[at] != '#') ++at;
        std::string name(compound.substr(start, at - start));
        if (kind == '#' && node.attributeValue("id") != name) return false;
        if (kind == '.') {
            // Classes are compared as whole words, so ".note" does not match class "footnote".
            // Collapsing the white space first lets tabs and line breaks separate classes too.
            auto classes = split(collapseWhitespace(node.attributeValue("class")), ' ');
            if (std::find(classes.begin(), classes.end(), name) == classes.end()) return false;
        }
    }
    return true;
}

// One matching part of a comma list is enough. A part that cannot be handled is passed over
// without spoiling the others: "div p, h1" still matches an h1.
bool selectorMatches(const HtmlNode& node, std::string_view selector)
{
    for (const auto& part : split(selector, ',')) {
        // Only simple selectors take effect; combinators are left alone.
        if (part.find_first_of(" >+~:[") != std::string::npos) continue;
        if (compoundMatches(node, part)) return true;
    }
    return false;
}

// Writes one declaration into the style; an unknown property changes nothing. Lengths in em use
// style.fontSize as it stands, so a rule's font-size must be applied before its other
// declarations.
void applyDeclaration(Style& style, const std::string& name, const std::string& rawValue, CGFloat parentFontSize)
{
    std::string value = rawValue;
    // Only the marker is cut off. The declaration gains no rank by it, since the order of
    // application alone decides.
    if (auto bang = value.find("!important"); bang != std::string::npos) value = trim(value.substr(0, bang));
    if (name == "font-size") {
        // The parent's size is the base, so "2em" under a 16 px parent gives 32. Zero, negative or
        // unreadable sizes leave the size already in place.
        if (auto size = parseLength(value, parentFontSize); size && *size > 0) style.fontSize = *size;
    } else if (name == "font-family") {
        // Only the first family of the list is tried. If the system lacks it, font() falls back to
        // the system font.
        std::string family = split(value, ',').front();
        family.erase(std::remove_if(family.begin(), family.end(), [](char c) { return c == '"' || c == '\''; }), family.end());
        style.fontFamily = family;
    } else if (name == "color") {
        style.color = value;
    } else if (name == "background-color" || name == "background") {
        // The text is kept unparsed, and for a block element anything but an empty string produces
        // a background box, whether or not it names a colour that can be read.
        style.background = value;
    } else if (name == "margin" || name == "padding") {
        std::vector<CGFloat> values;
        // Parts that are not lengths count as 0 and still count as written, so "margin: 0 auto"
        // sets all four sides to 0 and keeps the tag's default margins away.
        for (const auto& part : split(collapseWhitespace(value), ' ')) values.push_back(parseLength(part, style.fontSize).value_or(0));
        if (values.size() == 1) values = {values[0], values[0], values[0], values[0]};
        // The order is top, right, bottom, left, and missing sides copy the opposite one: "1px
        // 2px" becomes 1 2 1 2, and "1px 2px 3px" becomes 1 2 3 2.
        if (values.size() == 2) values = {values[0], values[1], values[0], values[1]};
        if (values.size() == 3) values = {values[0], values[1], values[2], values[1]};
        // Values past the fourth are ignored.
        if (values.size() >= 4)
            for (int i = 0; i < 4; ++i) {
                if (name == "margin") {
                    style.margin[i] = values[static_cast<std::size_t>(i)];
                    style.marginSet[i] = true;
                } else {
                    // Padding cannot be negative, unlike a margin, so it is held at 0 or above.
                    style.padding[i] = std::max<CGFloat>(0, values[static_cast<std::size_t>(i)]);
                }
            }
    } else if (name.starts_with("margin-") || name.starts_with("padding-")) {
        static const char* sides[] = {"top", "right", "bottom", "left"};
        const bool margin = name.starts_with("margin-");
        // 7 and 8 are the lengths of "margin-" and "padding-". What follows must be one of the
        // four side names; any other ending matches no side and has no effect.
        const std::string side = name.substr(margin ? 7 : 8);
        for (int i = 0; i < 4; ++i)
            if (side == sides[i]) {
                const CGFloat length = parseLength(value, style.fontSize).value_or(0);
                if (margin) {
                    style.margin[i] = length;
                    style.marginSet[i] = true;
                } else {
                    style.padding[i] = std::max<CGFloat>(0, length);
                }
            }
    } else if (name == "font-weight") {
        // Numeric weights of 600 and up are bold and positive ones below are not. Text that is
        // neither a known word nor a positive number leaves the inherited weight.
        const std::string weight = nw::asciiLowercase(value);
        if (weight == "bold" || weight == "bolder") style.bold = true;
        else if (weight == "normal" || weight == "lighter") style.bold = false;
        else if (char* end = nullptr; std::strtod(weight.c_str(), &end) > 0 && end != weight.c_str())
            style.bold = std::strtod(weight.c_str(), nullptr) >= 600;
    } else if (name == "font-style") {
        // Any other value turns italics off, which is how "normal" undoes the default of an em or
        // i element.
        style.italic = nw::asciiLowercase(value) == "italic" || nw::asciiLowercase(value) == "oblique";
    } else if (name == "line-height") {
        const std::string text = nw::asciiLowercase(value);
        char* end = nullptr;
        // The bare number is tested before parseLength, which would take "1.5" as 1.5 px. With a
        // unit it becomes a length at once: "150%" at 16 px is stored, and inherited, as 24.
        const double number = std::strtod(text.c_str(), &end);
        if (text == "normal") {
            style.lineHeight = {};
        } else if (end != text.c_str() && trim(end).empty() && number > 0) {
            style.lineHeight = {LineHeight::Kind::Factor, CGFloat(number)};
        } else if (auto length = parseLength(text, style.fontSize); length && *length > 0) {
            style.lineHeight = {LineHeight::Kind::Length, *length};
        }
    } else if (name == "text-indent") {
        const std::string text = nw::asciiLowercase(value);
        if (text.find('%') != std::string::npos) {
            // The width it refers to is not known until the text is wrapped, so the percentage
            // itself is stored.
            style.textIndentPercent = CGFloat(std::strtod(text.c_str(), nullptr));
        } else if (auto length = parseLength(text, style.fontSize)) {
            style.textIndent = *length;
            // Without this an inherited or earlier percentage would still win over the new length
            // in flushRun.
            style.textIndentPercent.reset();
        }
    } else if (name == "text-align") {
        const std::string align = nw::asciiLowercase(value);
        if (align == "center") style.textAlign = NSTextAlignmentCenter;
        else if (align == "right") style.textAlign = NSTextAlignmentRight;
        else if (align == "justify") style.textAlign = NSTextAlignmentJustified;
        else if (align == "left" || align == "start") style.textAlign = NSTextAlignmentLeft;
    } else if (name == "display") {
        // Only "none" is told apart; other values make the element visible and do not change
        // whether it is block or inline.
        style.hidden = nw::asciiLowercase(value) == "none";
    } else if (name == "height") {
        style.height = parseLength(value, style.fontSize);
    } else if (name == "width") {
        // Setting one form of width clears the other, so the later declaration decides. A value
        // such as "auto" clears both.
        if (value.find('%') != std::string_view::npos) {
            style.width.reset();
            style.widthPercent = std::max<CGFloat>(0, CGFloat(std::strtod(std::string(value).c_str(), nullptr)));
        } else {
            style.width = parseLength(value, style.fontSize);
            style.widthPercent.reset();
        }
    } else if (name == "-webkit-column-width" || name == "column-width") {
        // Has an effect on the html element alone, where run() reads it to turn on columns.
        style.columnWidth = parseLength(value, style.fontSize);
    } else if (name == "max-width") {
        style.maxWidth = nw::asciiLowercase(value);
    }
}

// The browser's margins of a tag, in em of the element's own size (top and bottom).
CGFloat defaultMarginEm(const std::string& tag)
{
    static const std::pair<const char*, double> margins[] = {
        {"h1", 0.67}, {"h2", 0.83}, {"h3", 1.0}, {"h4", 1.33}, {"h5", 1.67}, {"h6", 2.33}, {"p", 1.0},
        {"ul", 1.0},  {"ol", 1.0},  {"dl", 1.0}, {"blockquote", 1.0}, {"pre", 1.0}, {"figure", 1.0}};
    for (const auto& [name, em] : margins)
        if (tag == name) return CGFloat(em);
    return 0;
}

// Browser defaults: heading sizes and weights, the body's margin, bold and italic elements.
void applyDefaults(Style& style, const HtmlNode& node, CGFloat parentFontSize)
{
    static const std::pair<const char*, double> headings[] = {{"h1", 2.0}, {"h2", 1.5}, {"h3", 1.17},
                                                              {"h4", 1.0}, {"h5", 0.83}, {"h6", 0.67}};
    for (const auto& [tag, scale] : headings)
        if (node.name == tag) {
            // Scaled from the parent's size: an h1 inside 16 px text gets 32. A font-size in a
            // matching rule later replaces this and does not multiply it.
            style.fontSize = CGFloat(parentFontSize * scale);
            style.bold = true;
        }
    const std::string& tag = node.name;
    if (tag == "body") {
        // marginSet stays false, yet the 8 px survive the default margins in styleFor because
        // defaultMarginEm gives 0 for the body.
        for (CGFloat& m : style.margin) m = 8;
    } else if (tag == "b" || tag == "strong" || tag == "th") {
        style.bold = true;
    } else if (tag == "i" || tag == "em" || tag == "cite" || tag == "var") {
        style.italic = true;
    } else if (tag == "center" || tag == "th") {
        style.textAlign = NSTextAlignmentCenter;
    }
    if (hiddenTags().count(tag)) style.hidden = true;
}

// Computes styles by order alone, without weighing selectors: later rules win over earlier ones
// and later sheets over earlier sheets. It keeps a reference to the sheets, which must outlive it.
class Styler {
public:
    explicit Styler(const std::vector<StyleSheet>& sheets) : sheets_(sheets) {}

    // Builds the style in layers: inherited values, the tag's defaults, matching rules, the style
    // attribute, and last the default margins. Each layer overwrites the one before, so their
    // order is the cascade.
    Style styleFor(const HtmlNode& node, const Style& parent) const
    {
        Style style;
        // What is inherited.
        style.fontSize = parent.fontSize;
        style.fontFamily = parent.fontFamily;
        style.bold = parent.bold;
        style.italic = parent.italic;
        style.color = parent.color;
        style.lineHeight = parent.lineHeight;
        style.textIndent = parent.textIndent;
        style.textIndentPercent = parent.textIndentPercent;
        style.textAlign = parent.textAlign;
        // Runs after the inherited values are copied and before the rules, so a heading's size
        // replaces the inherited one and a sheet can still replace the heading's.
        applyDefaults(style, node, parent.fontSize);
        auto apply = [&](const std::vector<std::pair<std::string, std::string>>& declarations) {
            // Font size first, so that em lengths in the same rule use the new size.
            for (const auto& [name, value] : declarations)
                if (name == "font-size") applyDeclaration(style, name, value, parent.fontSize);
            for (const auto& [name, value] : declarations)
                if (name != "font-size") applyDeclaration(style, name, value, parent.fontSize);
        };
        for (const auto& sheet : sheets_)
            for (const auto& rule : sheet.rules)
                if (selectorMatches(node, rule.selector)) apply(rule.declarations);
        // The style attribute comes after every sheet and therefore wins over them.
        if (auto inline_ = node.attribute("style")) apply(parseDeclarations(*inline_));
        // Margins the style leaves alone take the tag's default at the element's own size.
        const CGFloat em = defaultMarginEm(node.name);
        // Only top and bottom have defaults. This waits until the rules have settled the font
        // size: an h1 at 32 px gets 0.67 * 32 = 21.44 px, and a p set to 20 px gets 20.
        for (int side : {0, 2})
            if (!style.marginSet[side] && em > 0) style.margin[side] = em * style.fontSize;
        return style;
    }

private:
    const std::vector<StyleSheet>& sheets_;
};

// Reads a size attribute as a number of 0 or more. Text after the number is ignored, so "120px"
// gives 120, while a percentage, a negative number or a word gives no value.
std::optional<CGFloat> attributeNumber(const HtmlNode& node, std::string_view name)
{
    auto text = node.attribute(name);
    if (!text || text->find('%') != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || value < 0) return std::nullopt;
    return CGFloat(value);
}

// Each line's pieces of the anchors' text, for the lines of `laid`: the rectangles rectsForRange
// gives, every anchor's byte offsets counted in UTF-16 units in one pass over the text.
std::vector<std::vector<InlineRun>> inlineRunsByLine(const std::string& text, const std::vector<InlineAnchor>& anchors,
                                                     const TextLayoutResult& laid)
{
    const std::vector<TextLine>& lines = laid.lines;
    std::vector<std::vector<InlineRun>> out(lines.size());
    // The result still has one entry for each line here, so flushRun can index it by line without
    // checking for anchors.
    if (anchors.empty() || lines.empty()) return out;
    std::vector<std::size_t> offsets;
    offsets.reserve(2 * anchors.size());
    for (const auto& anchor : anchors) {
        offsets.push_back(std::min(anchor.start, text.size()));
        offsets.push_back(std::min(anchor.end, text.size()));
    }
    // Sorted and without repeats, the offsets can be converted in one walk along the text, even
    // though anchors nest and their ends are out of order.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    std::vector<std::size_t> units(offsets.size());
    std::size_t counted = 0, before = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Counts just the stretch since the previous offset. After a two-byte "é", byte offset 2
        // becomes unit 1.
        counted += nw::length(std::string_view(text).substr(before, offsets[i] - before));
        before = offsets[i];
        units[i] = counted;
    }
    auto unitsAt = [&](std::size_t bytes) {
        // Finds the offset exactly, because every start and end was put into the list with the
        // same clamp to the text's size.
        const auto at = std::lower_bound(offsets.begin(), offsets.end(), std::min(bytes, text.size()));
        return units[static_cast<std::size_t>(at - offsets.begin())];
    };
    for (std::size_t k = 0; k < anchors.size(); ++k) {
        const InlineAnchor& anchor = anchors[k];
        // Elements without text have nothing to cover and get no run.
        if (!anchor.node || anchor.end <= anchor.start) continue;
        const std::size_t start = unitsAt(anchor.start), end = unitsAt(anchor.end);
        // From the first line that ends past the start.
        auto line = std::upper_bound(lines.begin(), lines.end(), start, [](std::size_t unit, const TextLine& l) {
            return unit < l.range.location + l.range.length;
        });
        // An element that wraps gets a piece on each line it touches; the walk stops at the first
        // line that starts at or past its end.
        for (; line != lines.end() && line->range.location < end; ++line) {
            const std::size_t a = std::max(line->range.location, start);
            const std::size_t b = std::min(line->range.location + line->range.length, end);
            if (a >= b) continue;
            // Carets are counted in units from the line's start. As b may be the line's end,
            // carets needs one more entry than the line has units.
            const CGFloat x0 = line->carets[a - line->range.location];
            const CGFloat x1 = line->carets[b - line->range.location];
            // Anchors are handled in order, so within a line the pieces stand by rising anchor
            // index. Their y still counts from the top of the whole text; flushRun shifts it to
            // the box.
            out[static_cast<std::size_t>(line - lines.begin())].push_back(
                {CGRectMake(x0, line->rect.origin.y, x1 - x0, line->rect.size.height), k});
        }
    }
    return out;
}

// Places content from top to bottom, in one tall page or in columns of fixed height. Passed x
// values count from the column's left edge, and columnX() is added when a box is made. An object
// serves one run(), since the column counter is not set back.
class Flow {
public:
    Flow(const HtmlDocument& document, const Styler& styler, const LayoutEnvironment& environment, PageLayout& out)
        : document_(document), styler_(styler), environment_(environment), out_(out)
    {
    }

    // Sets up the page area, flows the body and records the totals. The document must have both an
    // html and a body element, as both are dereferenced at once.
    void run()
    {
        Style root;
        auto html = document_.documentElement();
        Style htmlStyle = styler_.styleFor(*html, root);
        auto body = document_.body();
        Style bodyStyle = styler_.styleFor(*body, htmlStyle);
        out_.width = environment_.viewportWidth;
        // The page takes the body's background, or that of the html element when the body has
        // none.
        out_.backgroundColor = bodyStyle.background.empty() ? htmlStyle.background : bodyStyle.background;
        // Columns need both a positive height and a positive column width on the html element;
        // with either missing the page is one continuous flow.
        if (htmlStyle.height && htmlStyle.columnWidth && *htmlStyle.height > 0 && *htmlStyle.columnWidth > 0) {
            out_.columns = true;
            out_.columnHeight = *htmlStyle.height;
            out_.columnWidth = *htmlStyle.columnWidth;
        }
        CGFloat area = out_.columns ? out_.columnWidth : out_.width;
        const CGFloat* pad = bodyStyle.padding;
        CGFloat left = bodyStyle.margin[3] + pad[3];
        // With a 320 px viewport, the default 8 px margins and no padding, the content starts at 8
        // and is 304 wide.
        CGFloat width = std::max<CGFloat>(0, area - bodyStyle.margin[1] - bodyStyle.margin[3] - pad[1] - pad[3]);
        y_ = bodyStyle.margin[0];
        CGFloat top = y_;
        y_ += pad[0];
        if (!bodyStyle.hidden) block(*body, bodyStyle, left, width);
        // Spends the last block's bottom margin. In columns it is dropped, so an end margin does
        // not run past the last column.
        flushMargin(true);
        y_ += pad[2];
        // Each column already left counts at full height. With a top of 8, columns of 400 and y_
        // at 100 in the third column, this is 100 - 8 + 2 * 400 = 892.
        out_.bodyHeight = std::max<CGFloat>(0, y_ - top + column_ * out_.columnHeight);
        out_.contentHeight = y_ + bodyStyle.margin[2];
        out_.columnCount = column_ + 1;
    }

private:
    // Inline content waiting to be wrapped. Anchors and spans hold byte offsets into text, so the
    // three must be cleared together.
    struct Run {
        std::string text;
        std::vector<InlineAnchor> anchors;
        std::vector<TextSpan> spans;
    };

    // Gives the block a run of its own and flushes what is left at its end, so text does not join
    // across block borders and a waiting mark is used up inside its block.
    void block(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width)
    {
        Run run;
        inlineChildren(node, style, x, width, run, style);
        flushRun(node, style, x, width, run);
    }

    // Walks the children in document order. An inline child recurses with the same run and adds to
    // the same lines; a block child goes through block() and gets a new one. style belongs to the
    // node itself, blockStyle to the block whose lines are being filled.
    void inlineChildren(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width, Run& run, const Style& blockStyle)
    {
        for (const auto& child : node.children) {
            if (child->isText()) {
                append(run, child->data, style, inlineBackground_);
                continue;
            }
            if (!child->isElement()) continue;
            Style childStyle = styler_.styleFor(*child, style);
            // Skips the element with everything inside it, whatever styles its children have.
            if (childStyle.hidden) continue;
            // The element that text flushed here will belong to: the innermost open block or, with
            // none open, the node whose children are being walked.
            const HtmlNode& blockNode = *document_.node(blockOwner_.empty() ? node.id() : blockOwner_.back());
            // Controls are tested before the tag checks below. A hidden control leaves the
            // gathered text whole, so the words on both sides of it stay in one run.
            if (const FormControl control = formControlOf(*child); control != FormControl::None) {
                if (control != FormControl::Hidden) formControl(*child, childStyle, control, blockNode, blockStyle, x, width, run);
            } else if (child->name == "img") {
                // The text so far is placed first, which keeps the boxes in document order and
                // puts the picture below it.
                flushRun(blockNode, blockStyle, x, width, run);
                image(*child, childStyle, x, width);
            } else if (child->name == "br") {
                // A break after text just ends the line; one with nothing gathered takes up an
                // empty line. In "a<br><br>b" the first places "a" and the second leaves the blank
                // line.
                if (run.text.empty() && !mark_) {
                    place(blockStyle.lineHeightValue() > 0 ? blockStyle.lineHeightValue() : style.font().lineHeight(), 1);
                } else {
                    flushRun(blockNode, blockStyle, x, width, run);
                }
            } else if (blockTags().count(child->name)) {
                flushRun(blockNode, blockStyle, x, width, run);
                // Adjoining margins merge into the largest instead of adding up: a bottom margin
                // of 16 followed by a top margin of 21.44 leaves 21.44. As pending_ starts at 0, a
                // negative top or bottom margin has no effect.
                pending_ = std::max(pending_, childStyle.margin[0]);
                const CGFloat* pad = childStyle.padding;
                CGFloat childX = x + childStyle.margin[3];
                CGFloat childWidth = std::max<CGFloat>(0, width - childStyle.margin[1] - childStyle.margin[3]);
                blockOwner_.push_back(child->id());
                // A block inside an inline element starts without the inline's background.
                const std::string outerBackground = std::exchange(inlineBackground_, std::string());
                // Boxes from this index on belong to the child, which is how background() learns
                // what to cover.
                std::size_t first = out_.boxes.size();
                // Padding keeps the margins inside apart from those outside.
                if (pad[0] > 0) {
                    flushMargin(false);
                    y_ += pad[0];
                }
                const CGFloat contentTop = y_;
                block(*child, childStyle, childX + pad[3], std::max<CGFloat>(0, childWidth - pad[1] - pad[3]));
                // The last child's bottom margin is spent inside the padding; without padding it
                // stays pending and merges with this block's own margin below.
                if (pad[2] > 0) {
                    flushMargin(false);
                    y_ += pad[2];
                }
                // Made after the content, when its extent is known, and then inserted ahead of it.
                if (!childStyle.background.empty())
                    background(*child, childStyle.background, childX, childWidth, first, pad[0], pad[2], contentTop);
                blockOwner_.pop_back();
                inlineBackground_ = outerBackground;
                pending_ = std::max(pending_, childStyle.margin[2]);
            } else {
                // Remembers an index, since adding anchors for nested elements can move the
                // vector. The anchor is added before the children are walked, so an outer element
                // stands before those inside it; inlineElementAt relies on that order.
                const std::size_t anchor = run.anchors.size();
                run.anchors.push_back({document_.node(child->id()), run.text.size(), run.text.size()});
                // Backgrounds are not inherited: an inline element's own colours its text, and
                // the text of one without a colour stays on the colour of the element around it.
                const std::string outer = inlineBackground_;
                if (!childStyle.background.empty()) inlineBackground_ = childStyle.background;
                inlineChildren(*child, childStyle, x, width, run, blockStyle);
                inlineBackground_ = outer;
                // (A block inside the element flushed the run, and the element's anchor with it.)
                if (anchor < run.anchors.size() && run.anchors[anchor].node &&
                    run.anchors[anchor].node->id() == child->id())
                    run.anchors[anchor].end = run.text.size();
            }
        }
    }

    // Adds text with white space collapsed. The check looks at the whole run, so a space ending
    // one text node and a space starting the next become one, and a space at the start of the run
    // is dropped.
    static void append(Run& run, std::string_view text, const Style& style, const std::string& background)
    {
        const std::size_t start = run.text.size();
        for (char c : text) {
            bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
            if (space) {
                if (!run.text.empty() && run.text.back() != ' ') run.text += ' ';
            } else {
                run.text += c;
            }
        }
        // White space that was dropped adds no characters and must not add an empty span.
        if (run.text.size() == start) return;
        const UIFont font = style.font();
        // Text that looks the same as what precedes it lengthens the last span. Either way the
        // spans cover the run without gaps, which attributedTextOf needs to rebuild all of the
        // text.
        if (!run.spans.empty() && run.spans.back().end == start && run.spans.back().font == font &&
            run.spans.back().color == style.color && run.spans.back().background == background) {
            run.spans.back().end = run.text.size();
            return;
        }
        run.spans.push_back({start, run.text.size(), font, style.color, background});
    }

    // Wraps the gathered text and turns it into one text box, or one for each column it reaches,
    // then empties the run. A waiting radio button or check box is used up here too.
    void flushRun(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width, Run& run)
    {
        while (!run.text.empty() && run.text.back() == ' ') run.text.pop_back();
        // The trailing spaces just removed may have been covered by a span, so ends are pulled
        // back and spans left with no text are erased.
        for (auto& span : run.spans) span.end = std::min(span.end, run.text.size());
        std::erase_if(run.spans, [](const TextSpan& span) { return span.start >= span.end; });
        // A radio button or check box before the text: the text stands beside it, the mark in the
        // middle of its first line.
        const std::optional<std::size_t> mark = std::exchange(mark_, std::nullopt);
        // The control flushed the margin and did not move y_, so this is still the top of the
        // mark.
        const CGFloat markTop = y_;
        // Returns before flushMargin, so white space between two blocks does not spend the pending
        // margin and their margins can still merge. A mark without text takes its own height.
        if (run.text.empty()) {
            if (mark) y_ += out_.boxes[*mark].rect.size.height;
            run = Run{};
            return;
        }
        if (mark) {
            const CGRect& at = out_.boxes[*mark].rect;
            // Measures from the block's left edge to the mark's right edge plus the gap. An 18 px
            // mark without a margin moves the text by 24 px and narrows it by as much.
            const CGFloat indent = std::min(width, CGRectGetMaxX(at) - columnX() - x + kMarkGap);
            x += indent;
            width -= indent;
        }
        // Holds what the boxes of this run share. Each box gets the whole text with all its
        // anchors and spans, and firstLine tells which part of the lines it shows.
        LayoutBox proto;
        proto.kind = LayoutBox::Kind::Text;
        proto.node = document_.node(node.id());
        proto.text = std::move(run.text);
        proto.font = style.font();
        proto.color = style.color;
        proto.anchors = std::move(run.anchors);
        proto.spans = std::move(run.spans);
        proto.alignment = style.textAlign;
        // A percentage refers to the width left after any mark: 10% of 300 is 30.
        proto.textIndent = style.textIndentPercent ? width * *style.textIndentPercent / 100 : style.textIndent;
        proto.lineHeight = style.lineHeightValue();
        proto.wrapWidth = width;
        TextLayoutOptions options;
        // frameOf wraps the text again with this same lower limit of 1; the two must agree or its
        // lines would differ from those placed here.
        options.width = std::max<CGFloat>(1, width);
        options.font = proto.font;
        // attributedTextOf reads the spans, alignment, indent and line height from proto, so these
        // have to be set before this call.
        const TextLayoutResult laid = layoutText(attributedTextOf(proto), options);
        const std::vector<TextLine>& lines = laid.lines;
        const std::vector<std::vector<InlineRun>> runsByLine =
            inlineRunsByLine(proto.text, proto.anchors.items(), laid);
        flushMargin(false);
        // How many lines from `from` on fit in `room` (the first always when the room is a whole column).
        auto fitting = [&](std::size_t from, CGFloat room) {
            std::size_t count = 0;
            // Heights are measured from the top of the first line in question, because the lines'
            // positions count from the start of the whole text. The small tolerance keeps rounding
            // from pushing out a line that just fits.
            const CGFloat top = lines[from].rect.origin.y;
            while (from + count < lines.size() &&
                   lines[from + count].rect.origin.y + lines[from + count].rect.size.height - top <= room + 1e-6)
                ++count;
            return count;
        };
        std::size_t done = 0;
        while (done < lines.size()) {
            // Without columns all the lines go into a single box and the loop runs once.
            std::size_t fit = lines.size() - done;
            if (out_.columns) {
                fit = fitting(done, out_.columnHeight - y_);
                if (fit == 0) {
                    nextColumn();
                    // Takes at least one line even when it is taller than a column; with 0 the
                    // loop would never advance.
                    fit = std::max<std::size_t>(1, fitting(done, out_.columnHeight));
                }
            }
            const TextLine &first = lines[done], &last = lines[done + fit - 1];
            // Finds the horizontal extent of the lines, so the box hugs its text and does not fill
            // the block. wrapX keeps the edge from which the lines were measured.
            CGFloat left = CGFLOAT_MAX, right = 0;
            for (std::size_t k = done; k < done + fit; ++k) {
                left = std::min(left, lines[k].rect.origin.x);
                right = std::max(right, lines[k].rect.origin.x + lines[k].rect.size.width);
            }
            left = std::clamp<CGFloat>(left, 0, width);
            LayoutBox box = proto;
            const CGFloat height = last.rect.origin.y + last.rect.size.height - first.rect.origin.y;
            box.wrapX = columnX() + x;
            box.rect = CGRectMake(box.wrapX + left, y_, std::clamp<CGFloat>(right - left, 0, width - left), height);
            box.firstLine = static_cast<int>(done);
            // The runs of the box's lines, down from its top.
            for (std::size_t k = done; k < done + fit; ++k)
                for (InlineRun piece : runsByLine[k]) {
                    // Only y is shifted, from the top of the text to the top of this box. x still
                    // counts from wrapX, and inlineElementAt converts a point the same way.
                    piece.rect.origin.y -= first.rect.origin.y;
                    box.inlineRuns.push_back(piece);
                }
            out_.boxes.push_back(std::move(box));
            y_ += height;
            done += fit;
        }
        if (mark) {
            CGRect& at = out_.boxes[*mark].rect;
            const CGFloat firstLine = lines.empty() ? at.size.height : lines.front().rect.size.height;
            // Centres the mark on the first line: an 18 px mark beside a 24 px line moves down 3.
            // A mark taller than the line stays at the top.
            at.origin.y = markTop + std::max<CGFloat>(0, (firstLine - at.size.height) / 2);
            // Keeps the next content below a mark that is taller than its text.
            y_ = std::max(y_, CGRectGetMaxY(at));
        }
        run = Run{};
    }

    // A form control: a radio button or check box waits for the text after it (see flushRun);
    // the others stand on a line of their own, at the size their style gives (else a text
    // control takes the line's width and one line of text, a textarea its rows, a button its
    // label).
    void formControl(const HtmlNode& node, const Style& style, FormControl kind, const HtmlNode& blockNode,
                     const Style& blockStyle, CGFloat x, CGFloat width, Run& run)
    {
        // Places the text before the control and also settles an earlier mark still waiting for
        // its text.
        flushRun(blockNode, blockStyle, x, width, run);
        LayoutBox box;
        box.kind = LayoutBox::Kind::Control;
        box.node = document_.node(node.id());
        box.font = style.font();
        box.color = style.color;
        box.background = style.background;
        const CGFloat line = std::ceil(fontMetrics(box.font).lineHeight);
        if (kind == FormControl::Radio || kind == FormControl::Checkbox) {
            // Follows the font size within limits: 16 px text gives 17.6, rounded to 18, and 30 px
            // text is held at 28.
            const CGFloat side = std::round(std::clamp<CGFloat>(style.fontSize * 1.1f, 14, 28));
            flushMargin(false);
            box.rect = CGRectMake(columnX() + x + style.margin[3], y_, side, side);
            out_.boxes.push_back(std::move(box));
            // Kept as an index because the box vector can grow. It stays valid until it is used:
            // block() ends with flushRun, and background() inserts boxes only after that.
            mark_ = out_.boxes.size() - 1;
            return;
        }
        CGFloat w = width, h = line + 14;
        if (kind == FormControl::Button) {
            w = std::ceil(sizeWithFont(buttonLabel(node), box.font).width) + 32;
            h = line + 16;
        } else if (kind == FormControl::TextArea) {
            const auto rows = attributeNumber(node, "rows");
            // Two rows are assumed without the attribute, and the count is held between 1 and 50.
            // Three rows of 20 px lines give 72.
            h = line * std::clamp<CGFloat>(rows ? std::floor(*rows) : 2, 1, 50) + 12;
        }
        // A size from the style replaces the one worked out from the content.
        if (style.width) w = *style.width;
        if (style.widthPercent) w = width * *style.widthPercent / 100;
        if (style.height) h = *style.height;
        // Does not let the control pass the right edge: in a width of 304 with a left margin of 10
        // it gets at most 294.
        w = std::clamp<CGFloat>(w, 0, std::max<CGFloat>(0, width - style.margin[3]));
        h = std::max<CGFloat>(0, h);
        pending_ = std::max(pending_, style.margin[0]);
        flushMargin(false);
        // A control is not split, so it moves to the next column when it does not fit. At the top
        // of a column it stays, as a further column would offer no more room.
        if (out_.columns && y_ + h > out_.columnHeight && y_ > 0) nextColumn();
        CGFloat across = style.margin[3];
        // Centre and right alignment replace the left margin as the offset; they do not add to it.
        if (blockStyle.textAlign == NSTextAlignmentCenter) across = std::max<CGFloat>(0, (width - w) / 2);
        if (blockStyle.textAlign == NSTextAlignmentRight) across = std::max<CGFloat>(0, width - w);
        box.rect = CGRectMake(columnX() + x + across, y_, w, h);
        out_.boxes.push_back(std::move(box));
        y_ += h;
        // A plain assignment is enough, as flushMargin has just emptied pending_.
        pending_ = std::max<CGFloat>(0, style.margin[2]);
    }

    // Settles the picture's size from the first source that has one, then applies a percentage
    // width, the max-width and the column height in that order, and places it as one unbroken box.
    void image(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width)
    {
        std::string src = document_.resolve(node.attributeValue("src"));
        std::optional<CGSize> size;
        // The style wins over the attribute for each dimension on its own, so a styled width can
        // pair with a height attribute.
        auto w = style.width ? style.width : attributeNumber(node, "width");
        auto h = style.height ? style.height : attributeNumber(node, "height");
        if (w && h) size = CGSizeMake(*w, *h);
        if (!size && environment_.imageSize) size = environment_.imageSize(node, src);
        bool awaits = false;
        if (!size && environment_.naturalImageSize) {
            if (auto natural = environment_.naturalImageSize(src); natural && natural->width > 0 && natural->height > 0) {
                // One given dimension scales the other by the picture's proportions: 400 by 300
                // with a width of 200 becomes 200 by 150.
                if (w) size = CGSizeMake(*w, natural->height * *w / natural->width);
                else if (h) size = CGSizeMake(natural->width * *h / natural->height, *h);
                else size = natural;
            } else {
                // Waits only if no natural size was returned. One that is known but empty will not
                // be waited for.
                awaits = !natural;
            }
        }
        if (!size && (w || h)) size = CGSizeMake(w.value_or(*h), h.value_or(*w));
        CGSize fit = size.value_or(CGSizeMake(0, 0));
        if (style.widthPercent) {
            // A share of the width it is set in; without a height of its own, the picture keeps
            // its proportions.
            const CGFloat across = width * *style.widthPercent / 100;
            // For 50% of 304 the width is 152, and a 400 by 300 picture gets a height of 114. With
            // a width of 0 there is no proportion to keep, so the height stays.
            const CGFloat tall = style.height ? *style.height : fit.width > 0 ? fit.height * across / fit.width : fit.height;
            fit = CGSizeMake(across, tall);
        }
        std::optional<CGFloat> limit;
        if (style.maxWidth) {
            if (style.maxWidth->find('%') != std::string::npos) {
                limit = width * CGFloat(std::strtod(style.maxWidth->c_str(), nullptr) / 100.0);
            } else {
                // A word such as "none" is no length and sets no limit.
                limit = parseLength(*style.maxWidth, style.fontSize);
            }
        }
        // Shrinks in proportion and never enlarges: 400 by 300 under a limit of 304 becomes 304 by
        // 228.
        if (limit && fit.width > *limit && fit.width > 0) fit = CGSizeMake(*limit, fit.height * *limit / fit.width);
        // Comes after the width limit and shrinks further if needed: 304 by 228 in a column 200
        // high becomes about 267 by 200. The picture then fits an empty column whole.
        if (out_.columns && fit.height > out_.columnHeight && fit.height > 0)
            fit = CGSizeMake(fit.width * out_.columnHeight / fit.height, out_.columnHeight);
        flushMargin(false);
        if (out_.columns && y_ + fit.height > out_.columnHeight && y_ > 0) nextColumn();
        // Pictures are set in the line like text: aligned as the text is.
        CGFloat across = 0;
        if (style.textAlign == NSTextAlignmentCenter) across = std::max<CGFloat>(0, (width - fit.width) / 2);
        if (style.textAlign == NSTextAlignmentRight) across = std::max<CGFloat>(0, width - fit.width);
        LayoutBox box;
        box.kind = LayoutBox::Kind::Image;
        box.rect = CGRectMake(columnX() + x + across, y_, fit.width, fit.height);
        box.node = document_.node(node.id());
        box.src = src;
        box.awaitsNaturalSize = awaits;
        out_.boxes.push_back(std::move(box));
        y_ += fit.height;
    }

    // Boxes behind the block's boxes from `first` on: in each column they reach, from the top of
    // the first to the bottom of the last, across the block's width.
    void background(const HtmlNode& node, const std::string& colour, CGFloat x, CGFloat width, std::size_t first,
                    CGFloat padTop, CGFloat padBottom, CGFloat contentTop)
    {
        std::vector<std::pair<int, CGRect>> spans;  // column, extent
        if (first == out_.boxes.size() && padTop + padBottom > 0) {
            // Only padding: its room, where it was taken.
            LayoutBox box;
            box.kind = LayoutBox::Kind::Block;
            box.rect = CGRectMake(columnX() + x, contentTop - padTop, width, padTop + padBottom);
            box.node = document_.node(node.id());
            box.background = colour;
            out_.boxes.push_back(std::move(box));
            return;
        }
        for (std::size_t i = first; i < out_.boxes.size(); ++i) {
            const CGRect& r = out_.boxes[i].rect;
            // The column is recovered from the box's page position: with columns of 320, a box at
            // x 648 lies in column 2, counted from 0.
            int column = out_.columns && out_.columnWidth > 0 ? static_cast<int>(std::floor(r.origin.x / out_.columnWidth)) : 0;
            // Uses the block's own left edge and width, since text boxes hug their lines and would
            // give a ragged background.
            CGFloat left = (out_.columns ? column * out_.columnWidth : 0) + x;
            CGRect extent = CGRectMake(left, r.origin.y, width, r.size.height);
            auto span = std::find_if(spans.begin(), spans.end(), [&](const auto& s) { return s.first == column; });
            if (span == spans.end()) {
                spans.emplace_back(column, extent);
            } else {
                span->second = CGRectUnion(span->second, extent);
            }
        }
        // The padding above the first piece and below the last.
        if (!spans.empty()) {
            CGRect& top = spans.front().second;
            // Moves the top edge up and adds the same amount to the height, so the bottom edge
            // stays. Padding widens the first and last pieces only, not those in between.
            top = CGRectMake(top.origin.x, top.origin.y - padTop, top.size.width, top.size.height + padTop);
            CGRect& bottom = spans.back().second;
            bottom.size.height += padBottom;
        }
        std::vector<LayoutBox> boxes;
        for (const auto& [column, extent] : spans) {
            LayoutBox box;
            box.kind = LayoutBox::Kind::Block;
            box.rect = extent;
            box.node = document_.node(node.id());
            box.background = colour;
            boxes.push_back(std::move(box));
        }
        // Inserted ahead of the content it lies behind. An enclosing block does this later at the
        // same or an earlier index, so its background comes before those of the blocks inside it.
        out_.boxes.insert(out_.boxes.begin() + static_cast<std::ptrdiff_t>(first), boxes.begin(), boxes.end());
    }

    // Reserves height without making a box, as for the empty line of a break.
    void place(CGFloat height, int /*lines*/)
    {
        flushMargin(false);
        if (out_.columns && y_ + height > out_.columnHeight && y_ > 0) nextColumn();
        y_ += height;
    }

    // Turns the pending margin into distance and clears it. It is called just before something
    // takes up room, so that margins met until then have merged.
    void flushMargin(bool atEnd)
    {
        if (!atEnd || !out_.columns) y_ += pending_;
        pending_ = 0;
    }

    // Continues at the top of the next column. Callers flush the margin first, so the gap is spent
    // in the column being left and does not open the new one.
    void nextColumn()
    {
        ++column_;
        y_ = 0;
    }

    CGFloat columnX() const { return out_.columns ? column_ * out_.columnWidth : 0; }

    const HtmlDocument& document_;
    const Styler& styler_;
    const LayoutEnvironment& environment_;
    PageLayout& out_;
    // The top of the next box, counted from the top of the current column, or of the page when
    // there are no columns.
    CGFloat y_ = 0;
    // The largest margin met since content was last placed; it is 0 or more.
    CGFloat pending_ = 0;
    int column_ = 0;
    // Ids of the open blocks, innermost last. The body is not among them.
    std::vector<int> blockOwner_;
    // The background colour of the inline element the text being gathered sits in ("" for none).
    std::string inlineBackground_;
    // The radio button or check box whose text comes next.
    std::optional<std::size_t> mark_;
    static constexpr CGFloat kMarkGap = 6;
};

}  // namespace

// Writes the rule on one line, as in "p { color: red; }", a form that insertRule can read back.
std::string CssRule::cssText() const
{
    std::string out = selector + " {";
    for (const auto& [name, value] : declarations) out += " " + name + ": " + value + ";";
    return out + " }";
}

// Splits a declaration block into names and values. Names become lower case while values keep
// theirs, and repeated names stay in order so that the later one wins when applied.
std::vector<std::pair<std::string, std::string>> parseDeclarations(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& part : split(stripComments(text), ';')) {
        // Cuts at the first colon only, so a value may hold further colons. A piece without a
        // colon is skipped, and with it the empty one after a final semicolon.
        auto colon = part.find(':');
        if (colon == std::string::npos) continue;
        std::string name = nw::asciiLowercase(trim(part.substr(0, colon)));
        std::string value = trim(part.substr(colon + 1));
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

// Reads rules one after another, taking the text up to each opening brace as the selector. Text
// with no brace after it is ignored.
StyleSheet StyleSheet::parse(std::string_view css)
{
    StyleSheet sheet;
    std::string text = stripComments(css);
    std::size_t at = 0;
    while (at < text.size()) {
        auto open = text.find('{', at);
        if (open == std::string::npos) break;
        std::string selector = trim(std::string_view(text).substr(at, open - at));
        // Skip a nested block (at-rules such as @media or @font-face) as a whole.
        int depth = 1;
        std::size_t close = open + 1;
        bool nested = false;
        // Counts braces so that a nested block is passed as a whole; for a closed block, close
        // ends one past the matching brace.
        while (close < text.size() && depth > 0) {
            if (text[close] == '{') {
                ++depth;
                nested = true;
            }
            if (text[close] == '}') --depth;
            ++close;
        }
        // The length leaves out both braces: in "p{a:b}" open is 1 and close is 6, so 3 characters
        // from index 2 give "a:b".
        if (!selector.empty() && selector[0] != '@' && !nested)
            sheet.rules.push_back(CssRule{selector, parseDeclarations(std::string_view(text).substr(open + 1, close - open - 2))});
        at = close;
    }
    return sheet;
}

// Appends at the end, where the rule wins over earlier rules of this sheet that match the same
// element.
void StyleSheet::addRule(std::string_view selector, std::string_view declarations)
{
    rules.push_back(CssRule{trim(selector), parseDeclarations(declarations)});
}

// Accepts text that parses to exactly one rule. Two rules, or an at-rule, which parse drops,
// return false and leave the sheet as it was.
bool StyleSheet::insertRule(std::string_view ruleText, std::size_t index)
{
    StyleSheet parsed = parse(ruleText);
    if (parsed.rules.size() != 1) return false;
    // An index past the end appends. The position matters, because later rules override earlier
    // ones.
    index = std::min(index, rules.size());
    rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(index), parsed.rules.front());
    return true;
}

// Understands #rgb, #rrggbb, rgb(), rgba() and the names listed below. Other text gives no value,
// and attributedTextOf then uses black for text and no fill for a background.
std::optional<UIColor> parseCssColor(std::string_view text)
{
    std::string value = nw::asciiLowercase(trim(text));
    if (auto bang = value.find("!important"); bang != std::string::npos) value = trim(value.substr(0, bang));
    auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (!value.empty() && value[0] == '#') {
        std::string digits = value.substr(1);
        // Each digit is doubled: "f80" becomes "ff8800". Lengths other than 3 and 6 are refused.
        if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
        if (digits.size() != 6) return std::nullopt;
        unsigned rgb = 0;
        for (char c : digits) {
            int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            rgb = rgb * 16 + static_cast<unsigned>(d);
        }
        return UIColor::colorWithRGB(rgb);
    }
    if (value.starts_with("rgb(") || value.starts_with("rgba(")) {
        auto open = value.find('('), close = value.rfind(')');
        if (close == std::string::npos || close < open) return std::nullopt;
        auto parts = split(std::string_view(value).substr(open + 1, close - open - 1), ',');
        if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
        // Alpha starts at 1, so a colour with three parts is opaque.
        CGFloat channel[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            char* end = nullptr;
            double number = std::strtod(parts[i].c_str(), &end);
            if (end == parts[i].c_str()) return std::nullopt;
            // Colour channels become fractions: "51" gives 0.2 and "50%" gives 0.5. The fourth
            // part is used as a fraction already.
            if (i < 3) number = (trim(end) == "%") ? number / 100.0 : number / 255.0;
            channel[i] = CGFloat(std::clamp(number, 0.0, 1.0));
        }
        return UIColor::colorWithRed(channel[0], channel[1], channel[2], channel[3]);
    }
    static const std::pair<const char*, unsigned> names[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},
        {"yellow", 0xFFFF00}, {"gray", 0x808080}, {"grey", 0x808080},  {"silver", 0xC0C0C0}, {"maroon", 0x800000},
        {"purple", 0x800080}, {"fuchsia", 0xFF00FF}, {"lime", 0x00FF00}, {"olive", 0x808000}, {"navy", 0x000080},
        {"teal", 0x008080},  {"aqua", 0x00FFFF}, {"orange", 0xFFA500}};
    for (const auto& [name, rgb] : names)
        if (value == name) return UIColor::colorWithRGB(rgb);
    return std::nullopt;
}

// The first call computes the frames of all elements that have boxes, and later calls only look
// them up. The cache is not refreshed here when boxes change. An element without a frame gives
// CGRectZero.
CGRect PageLayout::frameOf(const HtmlNode& node) const
{
    if (!frameCache) {
        auto made = std::make_shared<std::unordered_map<const HtmlNode*, CGRect>>();
        auto& all = *made;
        // An element spread over several boxes or columns ends up with the one rectangle around
        // them all.
        auto add = [&all](const HtmlNode* element, CGRect rect) {
            auto [at, fresh] = all.try_emplace(element, rect);
            if (!fresh) at->second = CGRectUnion(at->second, rect);
        };
        for (const auto& box : boxes) {
            // A box counts for the element it shows and every element around it.
            for (auto at = box.node; at; at = at->parent()) add(at.get(), box.rect);
            if (box.kind != LayoutBox::Kind::Text || box.firstLine != 0 || box.anchors.empty()) continue;
            // An inline element counts with the line on which it starts (its first start in the box).
            std::optional<TextLayoutResult> laid;
            std::set<const HtmlNode*> placed;
            std::size_t countedBytes = 0, countedUnits = 0;
            for (const auto& inlineAnchor : box.anchors) {
                const auto& anchor = inlineAnchor.node;
                const std::size_t offset = inlineAnchor.start;
                if (!anchor || !placed.insert(anchor.get()).second) continue;
                // Elements around the box's own node already took in the whole box through the
                // parent walk above.
                if (box.node && anchor->isInclusiveAncestorOf(*box.node)) continue;
                // Wraps the text at most once for each box, and only if an anchor needs it. Width
                // and font are those flushRun used, so the lines come out the same.
                if (!laid) {
                    TextLayoutOptions options;
                    options.width = std::max<CGFloat>(1, box.wrapWidth);
                    options.font = box.font;
                    laid = layoutText(attributedTextOf(box), options);
                }
                if (laid->lines.empty()) break;
                // UTF-16 units before the anchor, counted on from the anchor before when it lies behind.
                const std::size_t bytes = std::min(offset, box.text.size());
                // Counting goes on from the previous anchor and starts again from 0 only when an
                // anchor lies further back.
                if (bytes < countedBytes) countedBytes = countedUnits = 0;
                countedUnits += nw::length(std::string_view(box.text).substr(countedBytes, bytes - countedBytes));
                countedBytes = bytes;
                // Finds the first line starting after the anchor; the one before it holds the
                // anchor.
                auto after =
                    std::upper_bound(laid->lines.begin(), laid->lines.end(), countedUnits,
                                     [](std::size_t unit, const TextLine& l) { return unit < l.range.location; });
                const TextLine& line = after == laid->lines.begin() ? laid->lines.front() : *std::prev(after);
                add(anchor.get(), CGRectMake(box.rect.origin.x, box.rect.origin.y + line.rect.origin.y,
                                             box.rect.size.width, line.rect.size.height));
            }
        }
        // Stored once complete, so a filled cache is also a finished one.
        frameCache = std::move(made);
    }
    auto found = frameCache->find(&node);
    return found == frameCache->end() ? CGRectZero : found->second;
}

namespace {

// The innermost inline element of a text box whose glyphs cover a page point, or none: of the runs
// under the point, the one of the last anchor (an element comes after those around it). The runs
// go line by line down the box, so the point's line is found by halving and only its runs are read.
std::shared_ptr<HtmlNode> inlineElementAt(const LayoutBox& box, CGPoint point)
{
    // Runs are measured from wrapX, not from the box's left edge, which for centred or
    // right-aligned text lies further in.
    const CGPoint inBox{point.x - box.wrapX, point.y - box.rect.origin.y};
    const InlineRun* innermost = nullptr;
    // A run's rectangle is a piece of its line's, never of negative size.
    const InlineRun* const end = box.inlineRuns.data() + box.inlineRuns.size();
    const InlineRun* run = std::partition_point(box.inlineRuns.data(), end, [&](const InlineRun& r) {
        return r.rect.origin.y + r.rect.size.height <= inBox.y;
    });
    // Goes on until a run starts below the point. Nested elements cover the same glyphs, and the
    // higher anchor index is the inner one.
    for (; run != end && run->rect.origin.y <= inBox.y; ++run)
        if (CGRectContainsPoint(run->rect, inBox) && (!innermost || run->anchor > innermost->anchor)) innermost = run;
    return innermost && innermost->anchor < box.anchors.size() ? box.anchors[innermost->anchor].node : nullptr;
}

}  // namespace

// Tries controls, pictures, text and then the room beside text, and takes the first hit in each
// pass. Background boxes are not tested, so a point on bare padding can give null.
std::shared_ptr<HtmlNode> PageLayout::elementAt(CGPoint point) const
{
    // A control answers a little around its box, as a finger is wider than a radio button.
    for (const auto& box : boxes)
        if (box.kind == LayoutBox::Kind::Control && CGRectContainsPoint(CGRectInset(box.rect, -4, -4), point)) return box.node;
    for (const auto& box : boxes)
        if (box.kind == LayoutBox::Kind::Image && CGRectContainsPoint(box.rect, point)) return box.node;
    for (const auto& box : boxes) {
        if (box.kind != LayoutBox::Kind::Text || !CGRectContainsPoint(box.rect, point)) continue;
        if (auto inside = inlineElementAt(box, point)) return inside;
        return box.node;
    }
    // Beside a block's text but inside the block's lines: the block holding the text, as a
    // finger on a paragraph's empty end of line touches the paragraph.
    for (const auto& box : boxes) {
        if (box.kind != LayoutBox::Kind::Text || box.wrapWidth <= 0) continue;
        // Widens the box to the full wrapping width while keeping its height, so the empty end of
        // a short line counts too.
        const CGRect lines = CGRectMake(box.wrapX, box.rect.origin.y, box.wrapWidth, box.rect.size.height);
        if (CGRectContainsPoint(lines, point)) return box.node;
    }
    return nullptr;
}

// Builds the styled text of a box from its fields alone. flushRun uses it to place the lines and
// frameOf to find them again, so a change here affects both alike.
NSAttributedString attributedTextOf(const LayoutBox& box)
{
    NSParagraphStyle paragraph;
    paragraph.alignment = box.alignment;
    paragraph.firstLineHeadIndent = box.textIndent;
    // Equal minimum and maximum fix the height of the lines; at 0 the font's own height is kept.
    if (box.lineHeight > 0) paragraph.minimumLineHeight = paragraph.maximumLineHeight = box.lineHeight;
    auto attributes = [&](const UIFont& font, const std::string& colour, const std::string& background) {
        NSAttributes out{{NSFontAttributeName, font},
                         {NSForegroundColorAttributeName, parseCssColor(colour).value_or(UIColor::blackColor())},
                         {NSParagraphStyleAttributeName, paragraph}};
        if (auto fill = parseCssColor(background)) out[NSBackgroundColorAttributeName] = *fill;
        return out;
    };
    // A box without spans is drawn whole in its own font and colour, with no background.
    if (box.spans.empty()) return NSAttributedString(box.text, attributes(box.font, box.color, ""));
    NSMutableAttributedString text;
    // Spans that are empty or reach past the text are left out.
    for (const auto& span : box.spans)
        if (span.start < span.end && span.end <= box.text.size())
            text.appendAttributedString(NSAttributedString(box.text.substr(span.start, span.end - span.start),
                                                           attributes(span.font, span.color, span.background)));
    return text;
}

// The Styler and the Flow live only for this call and hold references to the arguments. Flow
// writes straight into layout, which is then returned.
PageLayout layoutPage(const HtmlDocument& document, const std::vector<StyleSheet>& sheets, const LayoutEnvironment& environment)
{
    PageLayout layout;
    Styler styler(sheets);
    Flow flow(document, styler, environment, layout);
    flow.run();
    return layout;
}

}  // namespace nw
