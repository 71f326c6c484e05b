#pragma once
// Style sheets and the flow layout of a page.
//
// Style: rules of simple selectors (a tag, "*", ".class", "#id", "tag.class", lists joined by
// commas) with declarations, from the page's style elements and from scripts (addRule,
// insertRule), applied in order, the style attribute last. The properties that take effect: font
// size (px, pt, em, %), font family, font weight (bold from 600), font style, colour, background
// colour, margins, padding, line height (normal, a number, a length or a percentage), text indent,
// text alignment (left, right, center, justify), display none, the html element's height and
// column width, and an image's max-width. The browser's defaults: headings bold at 2, 1.5, 1.17,
// 1, 0.83 and 0.67 em with margins of 0.67, 0.83, 1, 1.33, 1.67 and 2.33 em; paragraphs and
// lists 1 em above and below (em of the element's own size); b and strong bold, i and em italic;
// the body's margin 8.
//
// Form controls (input, textarea, select, button) are laid out as platform/web/form_controls.hpp
// draws them: a radio button or check box before its text, the others on a line of their own.
//
// Layout: the body's blocks are stacked top to bottom inside the body's margins and padding; a
// block's text (its inline elements in their own fonts and colours) is laid out with the graphics
// layer's text layout at the content width, pictures take their width and height attributes (or
// the size a test sets) scaled down to max-width, aligned across as the text would be. When the html
// element has a height and a column width, the flow is cut into columns of that height, one column
// width apart, side by side: the page's scroll width is the number of columns times the column
// width. A block with a background colour gets a box behind what it holds (one per column it
// reaches); an inline element's background colour (a mark, a search hit) is drawn behind its own
// text, line by line. The result is deterministic for a given measurer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/attributed_string.hpp"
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

// A part of a block's text in a font and colour of its own (byte offsets into the text), and the
// background colour of the inline element around it ("" for none), drawn behind its glyphs.
struct TextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    UIFont font;
    std::string color;
    std::string background;
};

// An inline element inside a block's text: where its text starts and ends (byte offsets).
struct InlineAnchor {
    std::shared_ptr<HtmlNode> node;
    std::size_t start = 0;
    std::size_t end = 0;
};

// A piece of an inline element's text on one line of a text box, as laid out: its rectangle across
// from the box's wrapX and down from the box's top, and the element's place in the box's anchors.
struct InlineRun {
    CGRect rect = CGRectZero;
    std::size_t anchor = 0;
};

// A list the boxes of one text share: a text cut by columns holds the same parts and elements in
// each of its boxes, so copying a box copies a pointer, not the list (a paragraph of thousands of
// inline elements laid over a hundred columns would copy them a hundred times). Read only.
template <class T> class SharedList {
public:
    SharedList() = default;
    // Not explicit: a box is given its list as a vector, and keeps it shared from then on.
    SharedList(std::vector<T> items) : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    const std::vector<T>& items() const
    {
        static const std::vector<T> none;
        return items_ ? *items_ : none;
    }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const T& operator[](std::size_t index) const { return items()[index]; }

private:
    std::shared_ptr<const std::vector<T>> items_;
};

// A piece of the laid-out page, in page coordinates (columns side by side).
struct LayoutBox {
    // Control: a form control (platform/web/form_controls.hpp), drawn from its element.
    enum class Kind { Text, Image, Block, Control };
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
    // The text's parts, in order and covering it; its lines' alignment, first-line indent and
    // height (0: the font's own); and where its lines are laid out across: from wrapX,
    // wrapWidth wide.
    SharedList<TextSpan> spans;
    NSTextAlignment alignment = NSTextAlignmentLeft;
    CGFloat textIndent = 0;
    CGFloat lineHeight = 0;
    CGFloat wrapX = 0;
    CGFloat wrapWidth = 0;
    // Image: the resolved address, and whether the picture's own size was wanted and not known yet
    // (nothing else gave its width and height), so the box will change once the picture is in.
    std::string src;
    bool awaitsNaturalSize = false;
    // Block: the background colour as the style gives it; the box comes before the boxes of what
    // the block holds. Control: its own background colour ("" for the control's look).
    std::string background;
    // Inline elements inside the text, outer ones before those they hold.
    SharedList<InlineAnchor> anchors;
    // Where the anchors' text lies on the lines this box shows, line by line, recorded as the text
    // is laid out: a point finds its element from these without laying the text out again.
    std::vector<InlineRun> inlineRuns;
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
    // The frame around everything the element shows (zero when it shows nothing). The first call
    // works out every element's frame in one pass over the boxes (each text box laid out once), so
    // reading the frames of many elements of one layout costs about one layout.
    CGRect frameOf(const HtmlNode& node) const;
    // The innermost element at a page point: an image, else the inline element (a link, a span)
    // whose text the point touches, else the block of a text, else none. It reads the boxes' runs:
    // no text is laid out or measured.
    std::shared_ptr<HtmlNode> elementAt(CGPoint point) const;

    // Every element's frame, made by the first frameOf (the boxes do not change after layoutPage).
    mutable std::shared_ptr<const std::unordered_map<const HtmlNode*, CGRect>> frameCache;
};

// What the layout asks of the page besides its document and style.
struct LayoutEnvironment {
    CGFloat viewportWidth = 320;
    // The size of a picture; by default its width and height attributes, else 0 x 0.
    std::function<std::optional<CGSize>(const HtmlNode& img, const std::string& src)> imageSize;
    // The picture's own size once it is in (none until then; a zero size when it could not be had),
    // asked when neither the element nor imageSize gives both its width and height. With one of
    // them given, the other follows the picture's proportions.
    std::function<std::optional<CGSize>(const std::string& src)> naturalImageSize;
};

// A text box's text with its fonts, colours and paragraph style, as it is laid out and drawn.
NSAttributedString attributedTextOf(const LayoutBox& box);

PageLayout layoutPage(const HtmlDocument& document, const std::vector<StyleSheet>& sheets, const LayoutEnvironment& environment);

}  // namespace nw
