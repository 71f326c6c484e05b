#pragma once
// Style sheets and the flow layout of a page.
//
// Style: rules of simple selectors (a tag, "*", ".class", "#id", "tag.class", lists joined by
// commas) with declarations, from the page's style elements and from scripts (addRule,
// insertRule), applied in order, the style attribute last. The properties that take effect: font
// size (px, pt, em, %), font family, colour, background colour, margins, display none, the html
// element's height and column width, and an image's max-width.
//
// Layout: the body's blocks are stacked top to bottom inside the body's margins; a block's text is
// measured with the graphics layer's text measurement at the content width, pictures take their
// width and height attributes (or the size a test sets) scaled down to max-width. When the html
// element has a height and a column width, the flow is cut into columns of that height, one column
// width apart, side by side: the page's scroll width is the number of columns times the column
// width. A block with a background colour gets a box behind what it holds (one per column it
// reaches). The result is deterministic for a given measurer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/web/html_document.hpp"

namespace nw {

struct CssRule {
    std::string selector;
    std::vector<std::pair<std::string, std::string>> declarations;
    // "p { color: red; }"
    std::string cssText() const;
};

class StyleSheet {
public:
    std::vector<CssRule> rules;

    // Parses "sel { decls } sel2 { decls }"; at-rules and comments are skipped.
    static StyleSheet parse(std::string_view css);
    void addRule(std::string_view selector, std::string_view declarations);
    // Inserts "sel { decls }" at `index` (clamped); false when the text is no rule.
    bool insertRule(std::string_view ruleText, std::size_t index);
};

std::vector<std::pair<std::string, std::string>> parseDeclarations(std::string_view text);

// A CSS colour: "#rgb", "#rrggbb", "rgb(r, g, b)", "rgba(r, g, b, a)" or a basic colour name;
// none for anything else and for "transparent".
std::optional<UIColor> parseCssColor(std::string_view text);

// A piece of the laid-out page, in page coordinates (columns side by side).
struct LayoutBox {
    enum class Kind { Text, Image, Block };
    Kind kind = Kind::Text;
    CGRect rect = CGRectZero;
    // The element the box shows: the block holding the text, or the img element.
    std::shared_ptr<HtmlNode> node;
    // Text: the block's text (collapsed), its font and the colour as the style gives it; a text cut
    // by a column carries the lines before the cut in `firstLine`.
    std::string text;
    UIFont font;
    std::string color;
    int firstLine = 0;
    // Image: the resolved address.
    std::string src;
    // Block: the background colour as the style gives it; the box comes before the boxes of what
    // the block holds.
    std::string background;
    // Inline elements inside the text and the byte offset where each starts.
    std::vector<std::pair<std::shared_ptr<HtmlNode>, std::size_t>> anchors;
};

struct PageLayout {
    std::vector<LayoutBox> boxes;
    CGFloat width = 0;          // viewport width
    CGFloat contentHeight = 0;  // the whole document, body margins included
    CGFloat bodyHeight = 0;     // the body's content (its offsetHeight)
    // Column layout: column width and height, and the number of columns (at least 1).
    bool columns = false;
    CGFloat columnWidth = 0;
    CGFloat columnHeight = 0;
    int columnCount = 1;
    std::string backgroundColor;

    CGFloat scrollWidth() const { return columns ? columnCount * columnWidth : width; }
    CGFloat scrollHeight() const { return columns ? columnHeight : contentHeight; }
    // The frame around everything the element shows (zero when it shows nothing).
    CGRect frameOf(const HtmlNode& node) const;
    // The innermost element at a page point: an image, else the block of a text, else none.
    std::shared_ptr<HtmlNode> elementAt(CGPoint point) const;
};

// What the layout asks of the page besides its document and style.
struct LayoutEnvironment {
    CGFloat viewportWidth = 320;
    // The size of a picture; by default its width and height attributes, else 0 x 0.
    std::function<std::optional<CGSize>(const HtmlNode& img, const std::string& src)> imageSize;
};

PageLayout layoutPage(const HtmlDocument& document, const std::vector<StyleSheet>& sheets, const LayoutEnvironment& environment);

}  // namespace nw
