#include "platform/web/page_layout.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

namespace nw {

namespace {

std::string trim(std::string_view text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(start, end - start));
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            out.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    return out;
}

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
    if (end == value.c_str()) return std::nullopt;
    std::string unit = trim(end);
    if (unit.empty() || unit == "px" || unit == "pt") return CGFloat(number);
    if (unit == "em" || unit == "rem") return CGFloat(number * em);
    if (unit == "%") return CGFloat(number * em / 100.0);
    return std::nullopt;
}

const std::set<std::string, std::less<>>& blockTags()
{
    static const std::set<std::string, std::less<>> tags{
        "html", "body", "div", "p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "dl", "dt", "dd",
        "blockquote", "pre", "section", "article", "header", "footer", "nav", "aside", "main", "figure",
        "figcaption", "table", "tbody", "thead", "tfoot", "tr", "td", "th", "form", "center", "hr", "address",
        "fieldset", "caption"};
    return tags;
}

const std::set<std::string, std::less<>>& hiddenTags()
{
    static const std::set<std::string, std::less<>> tags{"head", "script", "style", "title", "meta", "link",
                                                         "noscript", "template", "iframe", "base", "input",
                                                         "select", "textarea", "button", "object", "embed"};
    return tags;
}

struct Style {
    CGFloat fontSize = 16;
    std::string fontFamily;
    std::string color = "#000000";
    std::string background;
    CGFloat margin[4] = {0, 0, 0, 0};  // top, right, bottom, left
    bool hidden = false;
    std::optional<CGFloat> height;
    std::optional<CGFloat> width;
    std::optional<CGFloat> columnWidth;
    std::optional<std::string> maxWidth;

    UIFont font() const
    {
        return fontFamily.empty() ? UIFont::systemFontOfSize(fontSize) : UIFont::fontWithName(fontFamily, fontSize);
    }
};

bool compoundMatches(const HtmlNode& node, std::string_view compound)
{
    if (compound.empty()) return false;
    if (compound == "*") return true;
    // tag, then .class and #id parts
    std::size_t at = 0;
    while (at < compound.size() && compound[at] != '.' && compound[at] != '#') ++at;
    std::string tag = nw::asciiLowercase(compound.substr(0, at));
    if (!tag.empty() && tag != "*" && tag != node.name) return false;
    while (at < compound.size()) {
        char kind = compound[at++];
        std::size_t start = at;
        while (at < compound.size() && compound[at] != '.' && compound[at] != '#') ++at;
        std::string name(compound.substr(start, at - start));
        if (kind == '#' && node.attributeValue("id") != name) return false;
        if (kind == '.') {
            auto classes = split(collapseWhitespace(node.attributeValue("class")), ' ');
            if (std::find(classes.begin(), classes.end(), name) == classes.end()) return false;
        }
    }
    return true;
}

bool selectorMatches(const HtmlNode& node, std::string_view selector)
{
    for (const auto& part : split(selector, ',')) {
        // Only simple selectors take effect; combinators are left alone.
        if (part.find_first_of(" >+~:[") != std::string::npos) continue;
        if (compoundMatches(node, part)) return true;
    }
    return false;
}

void applyDeclaration(Style& style, const std::string& name, const std::string& rawValue, CGFloat parentFontSize)
{
    std::string value = rawValue;
    if (auto bang = value.find("!important"); bang != std::string::npos) value = trim(value.substr(0, bang));
    if (name == "font-size") {
        if (auto size = parseLength(value, parentFontSize); size && *size > 0) style.fontSize = *size;
    } else if (name == "font-family") {
        std::string family = split(value, ',').front();
        family.erase(std::remove_if(family.begin(), family.end(), [](char c) { return c == '"' || c == '\''; }), family.end());
        style.fontFamily = family;
    } else if (name == "color") {
        style.color = value;
    } else if (name == "background-color" || name == "background") {
        style.background = value;
    } else if (name == "margin") {
        std::vector<CGFloat> values;
        for (const auto& part : split(collapseWhitespace(value), ' ')) values.push_back(parseLength(part, style.fontSize).value_or(0));
        if (values.size() == 1) values = {values[0], values[0], values[0], values[0]};
        if (values.size() == 2) values = {values[0], values[1], values[0], values[1]};
        if (values.size() == 3) values = {values[0], values[1], values[2], values[1]};
        if (values.size() >= 4)
            for (int i = 0; i < 4; ++i) style.margin[i] = values[static_cast<std::size_t>(i)];
    } else if (name == "margin-top" || name == "margin-right" || name == "margin-bottom" || name == "margin-left") {
        static const char* sides[] = {"margin-top", "margin-right", "margin-bottom", "margin-left"};
        for (int i = 0; i < 4; ++i)
            if (name == sides[i]) style.margin[i] = parseLength(value, style.fontSize).value_or(0);
    } else if (name == "display") {
        style.hidden = nw::asciiLowercase(value) == "none";
    } else if (name == "height") {
        style.height = parseLength(value, style.fontSize);
    } else if (name == "width") {
        style.width = parseLength(value, style.fontSize);
    } else if (name == "-webkit-column-width" || name == "column-width") {
        style.columnWidth = parseLength(value, style.fontSize);
    } else if (name == "max-width") {
        style.maxWidth = nw::asciiLowercase(value);
    }
}

// Browser defaults: heading sizes and block margins.
void applyDefaults(Style& style, const HtmlNode& node, CGFloat parentFontSize)
{
    static const std::pair<const char*, double> headings[] = {{"h1", 2.0}, {"h2", 1.5}, {"h3", 1.17},
                                                              {"h4", 1.0}, {"h5", 0.83}, {"h6", 0.67}};
    for (const auto& [tag, scale] : headings)
        if (node.name == tag) style.fontSize = CGFloat(parentFontSize * scale);
    const std::string& tag = node.name;
    if (tag == "body") {
        for (CGFloat& m : style.margin) m = 8;
    } else if (tag == "p" || tag == "ul" || tag == "ol" || tag == "dl" || tag == "blockquote" || tag == "pre" ||
               (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6')) {
        style.margin[0] = style.margin[2] = style.fontSize * (tag[0] == 'h' ? CGFloat(0.67) : CGFloat(1));
    }
    if (hiddenTags().count(tag)) style.hidden = true;
}

class Styler {
public:
    explicit Styler(const std::vector<StyleSheet>& sheets) : sheets_(sheets) {}

    Style styleFor(const HtmlNode& node, const Style& parent) const
    {
        Style style;
        style.fontSize = parent.fontSize;
        style.fontFamily = parent.fontFamily;
        style.color = parent.color;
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
        if (auto inline_ = node.attribute("style")) apply(parseDeclarations(*inline_));
        return style;
    }

private:
    const std::vector<StyleSheet>& sheets_;
};

std::optional<CGFloat> attributeNumber(const HtmlNode& node, std::string_view name)
{
    auto text = node.attribute(name);
    if (!text || text->find('%') != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || value < 0) return std::nullopt;
    return CGFloat(value);
}

class Flow {
public:
    Flow(const HtmlDocument& document, const Styler& styler, const LayoutEnvironment& environment, PageLayout& out)
        : document_(document), styler_(styler), environment_(environment), out_(out)
    {
    }

    void run()
    {
        Style root;
        auto html = document_.documentElement();
        Style htmlStyle = styler_.styleFor(*html, root);
        auto body = document_.body();
        Style bodyStyle = styler_.styleFor(*body, htmlStyle);
        out_.width = environment_.viewportWidth;
        out_.backgroundColor = bodyStyle.background.empty() ? htmlStyle.background : bodyStyle.background;
        if (htmlStyle.height && htmlStyle.columnWidth && *htmlStyle.height > 0 && *htmlStyle.columnWidth > 0) {
            out_.columns = true;
            out_.columnHeight = *htmlStyle.height;
            out_.columnWidth = *htmlStyle.columnWidth;
        }
        CGFloat area = out_.columns ? out_.columnWidth : out_.width;
        CGFloat left = bodyStyle.margin[3];
        CGFloat width = std::max<CGFloat>(0, area - bodyStyle.margin[1] - bodyStyle.margin[3]);
        y_ = bodyStyle.margin[0];
        CGFloat top = y_;
        if (!bodyStyle.hidden) block(*body, bodyStyle, left, width);
        flushMargin(true);
        out_.bodyHeight = std::max<CGFloat>(0, y_ - top + column_ * out_.columnHeight);
        out_.contentHeight = y_ + bodyStyle.margin[2];
        out_.columnCount = column_ + 1;
    }

private:
    struct Run {
        std::string text;
        std::vector<std::pair<std::shared_ptr<HtmlNode>, std::size_t>> anchors;
    };

    void block(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width)
    {
        Run run;
        inlineChildren(node, style, x, width, run, style);
        flushRun(node, style, x, width, run);
    }

    void inlineChildren(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width, Run& run, const Style& blockStyle)
    {
        for (const auto& child : node.children) {
            if (child->isText()) {
                append(run, child->data);
                continue;
            }
            if (!child->isElement()) continue;
            Style childStyle = styler_.styleFor(*child, style);
            if (childStyle.hidden) continue;
            const HtmlNode& blockNode = *document_.node(blockOwner_.empty() ? node.id() : blockOwner_.back());
            if (child->name == "img") {
                flushRun(blockNode, blockStyle, x, width, run);
                image(*child, childStyle, x, width);
            } else if (child->name == "br") {
                if (run.text.empty()) {
                    place(style.font().lineHeight(), 1);
                } else {
                    flushRun(blockNode, blockStyle, x, width, run);
                }
            } else if (blockTags().count(child->name)) {
                flushRun(blockNode, blockStyle, x, width, run);
                pending_ = std::max(pending_, childStyle.margin[0]);
                CGFloat childX = x + childStyle.margin[3];
                CGFloat childWidth = std::max<CGFloat>(0, width - childStyle.margin[1] - childStyle.margin[3]);
                blockOwner_.push_back(child->id());
                std::size_t first = out_.boxes.size();
                block(*child, childStyle, childX, childWidth);
                if (!childStyle.background.empty()) background(*child, childStyle.background, childX, childWidth, first);
                blockOwner_.pop_back();
                pending_ = std::max(pending_, childStyle.margin[2]);
            } else {
                run.anchors.emplace_back(document_.node(child->id()), run.text.size());
                inlineChildren(*child, childStyle, x, width, run, blockStyle);
            }
        }
    }

    static void append(Run& run, std::string_view text)
    {
        for (char c : text) {
            bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
            if (space) {
                if (!run.text.empty() && run.text.back() != ' ') run.text += ' ';
            } else {
                run.text += c;
            }
        }
    }

    void flushRun(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width, Run& run)
    {
        while (!run.text.empty() && run.text.back() == ' ') run.text.pop_back();
        if (run.text.empty()) {
            run = Run{};
            return;
        }
        UIFont font = style.font();
        CGSize size = measureText(run.text, font, width);
        CGFloat lineHeight = std::max<CGFloat>(1, font.lineHeight());
        int lines = std::max(1, static_cast<int>(std::lround(size.height / lineHeight)));
        flushMargin(false);
        int done = 0;
        while (done < lines) {
            int fit = lines - done;
            if (out_.columns) {
                fit = static_cast<int>(std::floor((out_.columnHeight - y_) / lineHeight + 1e-6));
                if (fit <= 0) {
                    nextColumn();
                    fit = std::max(1, static_cast<int>(std::floor(out_.columnHeight / lineHeight + 1e-6)));
                }
                fit = std::min(fit, lines - done);
            }
            LayoutBox box;
            box.kind = LayoutBox::Kind::Text;
            CGFloat height = (fit == lines) ? size.height : fit * lineHeight;
            box.rect = CGRectMake(columnX() + x, y_, std::min(size.width, width), height);
            box.node = document_.node(node.id());
            box.text = run.text;
            box.font = font;
            box.color = style.color;
            box.firstLine = done;
            box.anchors = run.anchors;
            out_.boxes.push_back(std::move(box));
            y_ += height;
            done += fit;
        }
        run = Run{};
    }

    void image(const HtmlNode& node, const Style& style, CGFloat x, CGFloat width)
    {
        std::string src = document_.resolve(node.attributeValue("src"));
        std::optional<CGSize> size;
        auto w = style.width ? style.width : attributeNumber(node, "width");
        auto h = style.height ? style.height : attributeNumber(node, "height");
        if (w && h) size = CGSizeMake(*w, *h);
        if (!size && environment_.imageSize) size = environment_.imageSize(node, src);
        if (!size && (w || h)) size = CGSizeMake(w.value_or(*h), h.value_or(*w));
        CGSize fit = size.value_or(CGSizeMake(0, 0));
        std::optional<CGFloat> limit;
        if (style.maxWidth) {
            if (style.maxWidth->find('%') != std::string::npos) {
                limit = width * CGFloat(std::strtod(style.maxWidth->c_str(), nullptr) / 100.0);
            } else {
                limit = parseLength(*style.maxWidth, style.fontSize);
            }
        }
        if (limit && fit.width > *limit && fit.width > 0) fit = CGSizeMake(*limit, fit.height * *limit / fit.width);
        if (out_.columns && fit.height > out_.columnHeight && fit.height > 0)
            fit = CGSizeMake(fit.width * out_.columnHeight / fit.height, out_.columnHeight);
        flushMargin(false);
        if (out_.columns && y_ + fit.height > out_.columnHeight && y_ > 0) nextColumn();
        LayoutBox box;
        box.kind = LayoutBox::Kind::Image;
        box.rect = CGRectMake(columnX() + x, y_, fit.width, fit.height);
        box.node = document_.node(node.id());
        box.src = src;
        out_.boxes.push_back(std::move(box));
        y_ += fit.height;
    }

    // Boxes behind the block's boxes from `first` on: in each column they reach, from the top of
    // the first to the bottom of the last, across the block's width.
    void background(const HtmlNode& node, const std::string& colour, CGFloat x, CGFloat width, std::size_t first)
    {
        std::vector<std::pair<int, CGRect>> spans;  // column, extent
        for (std::size_t i = first; i < out_.boxes.size(); ++i) {
            const CGRect& r = out_.boxes[i].rect;
            int column = out_.columns && out_.columnWidth > 0 ? static_cast<int>(std::floor(r.origin.x / out_.columnWidth)) : 0;
            CGFloat left = (out_.columns ? column * out_.columnWidth : 0) + x;
            CGRect extent = CGRectMake(left, r.origin.y, width, r.size.height);
            auto span = std::find_if(spans.begin(), spans.end(), [&](const auto& s) { return s.first == column; });
            if (span == spans.end()) {
                spans.emplace_back(column, extent);
            } else {
                span->second = CGRectUnion(span->second, extent);
            }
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
        out_.boxes.insert(out_.boxes.begin() + static_cast<std::ptrdiff_t>(first), boxes.begin(), boxes.end());
    }

    void place(CGFloat height, int /*lines*/)
    {
        flushMargin(false);
        if (out_.columns && y_ + height > out_.columnHeight && y_ > 0) nextColumn();
        y_ += height;
    }

    void flushMargin(bool atEnd)
    {
        if (!atEnd || !out_.columns) y_ += pending_;
        pending_ = 0;
    }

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
    CGFloat y_ = 0;
    CGFloat pending_ = 0;
    int column_ = 0;
    std::vector<int> blockOwner_;
};

}  // namespace

std::string CssRule::cssText() const
{
    std::string out = selector + " {";
    for (const auto& [name, value] : declarations) out += " " + name + ": " + value + ";";
    return out + " }";
}

std::vector<std::pair<std::string, std::string>> parseDeclarations(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& part : split(stripComments(text), ';')) {
        auto colon = part.find(':');
        if (colon == std::string::npos) continue;
        std::string name = nw::asciiLowercase(trim(part.substr(0, colon)));
        std::string value = trim(part.substr(colon + 1));
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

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
        while (close < text.size() && depth > 0) {
            if (text[close] == '{') {
                ++depth;
                nested = true;
            }
            if (text[close] == '}') --depth;
            ++close;
        }
        if (!selector.empty() && selector[0] != '@' && !nested)
            sheet.rules.push_back(CssRule{selector, parseDeclarations(std::string_view(text).substr(open + 1, close - open - 2))});
        at = close;
    }
    return sheet;
}

void StyleSheet::addRule(std::string_view selector, std::string_view declarations)
{
    rules.push_back(CssRule{trim(selector), parseDeclarations(declarations)});
}

bool StyleSheet::insertRule(std::string_view ruleText, std::size_t index)
{
    StyleSheet parsed = parse(ruleText);
    if (parsed.rules.size() != 1) return false;
    index = std::min(index, rules.size());
    rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(index), parsed.rules.front());
    return true;
}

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
        CGFloat channel[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            char* end = nullptr;
            double number = std::strtod(parts[i].c_str(), &end);
            if (end == parts[i].c_str()) return std::nullopt;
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

CGRect PageLayout::frameOf(const HtmlNode& node) const
{
    std::optional<CGRect> frame;
    auto add = [&](CGRect rect) { frame = frame ? CGRectUnion(*frame, rect) : rect; };
    for (const auto& box : boxes) {
        if (box.node && node.isInclusiveAncestorOf(*box.node)) {
            add(box.rect);
            continue;
        }
        if (box.kind != LayoutBox::Kind::Text || box.firstLine != 0) continue;
        for (const auto& [anchor, offset] : box.anchors) {
            if (anchor.get() != &node) continue;
            // The line on which the inline element starts, from the height of the text before it.
            CGFloat lineHeight = std::max<CGFloat>(1, box.font.lineHeight());
            CGSize before = measureText(box.text.substr(0, offset) + "x", box.font, box.rect.size.width > 0 ? box.rect.size.width : 1e9);
            int line = std::max(0, static_cast<int>(std::lround(before.height / lineHeight)) - 1);
            add(CGRectMake(box.rect.origin.x, box.rect.origin.y + line * lineHeight, box.rect.size.width, lineHeight));
            break;
        }
    }
    return frame.value_or(CGRectZero);
}

std::shared_ptr<HtmlNode> PageLayout::elementAt(CGPoint point) const
{
    for (const auto& box : boxes)
        if (box.kind == LayoutBox::Kind::Image && CGRectContainsPoint(box.rect, point)) return box.node;
    for (const auto& box : boxes)
        if (box.kind == LayoutBox::Kind::Text && CGRectContainsPoint(box.rect, point)) return box.node;
    return nullptr;
}

PageLayout layoutPage(const HtmlDocument& document, const std::vector<StyleSheet>& sheets, const LayoutEnvironment& environment)
{
    PageLayout layout;
    Styler styler(sheets);
    Flow flow(document, styler, environment, layout);
    flow.run();
    return layout;
}

}  // namespace nw
