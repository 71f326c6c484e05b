#pragma once
// The reader's arithmetic and texts, apart from its views: colour strings, the theme file, the
// column pagination script put into every chapter's head, page counts, the page a chapter shows,
// the neighbours of a page across chapter ends, the progress slider's value and target, and the
// reading time handed back. All of it is plain and tested on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::reader {

// "#RRGGBB" (opaque) or "AARRGGBB" after the "#"s are removed; none for any other length.
std::optional<UIColor> colorFromRGBString(std::string_view text);
// Eight hexadecimal digits as alpha, red, green, blue (an alpha of "00" is opaque); clear otherwise.
UIColor colorFromARGBString(std::string_view text);

struct Theme {
    std::string name;
    std::string bodycolor;
    std::string textcolor;
};
// The themes of an "epubtheme.xml" text: its "item" elements with both colours, in order; none kept
// from a text that does not parse.
std::vector<Theme> themesFromXml(std::string_view xml);
// The theme at `index`, or white pages and black text when the list has none there.
Theme themeAt(const std::vector<Theme>& themes, std::int64_t index);

// A number in its shortest decimal form (18, 548, 320.5).
std::string shortestNumber(double value);
// The script every chapter gets in its head: the custom font's face (empty `fontFace` for none),
// the picture rule and the column rules for a page of `rect`'s size.
std::string paginationScript(CGRect rect, int textSize, const std::string& fontFamily, const std::string& fontFace);
// The face rule of the custom font file.
std::string fontFaceStyle(const std::string& fileName);

// Pages of a chapter: the scroll width over the page width, truncated (in single precision).
std::int64_t pageCount(std::int64_t scrollWidth, CGFloat pageWidth);
// The page a chapter of `count` pages shows for the asked one (the last when entered backwards).
std::int64_t settledPage(std::int64_t asked, std::int64_t count, bool fromBehind);

struct Position {
    std::int64_t chapter = 0;
    std::int64_t page = 0;
    bool lastPage = false;  // the chapter's last page, once it is measured
    bool operator==(const Position&) const = default;
};
// The neighbour of chapter `chapter`, page `page` (a chapter of `count` pages, 0: not measured),
// in a book of `chapters` chapters; none at the book's ends and before the chapter is measured.
std::optional<Position> neighbour(const Position& at, std::int64_t count, std::int64_t chapters, bool forward);

// The slider's value for a page of a chapter; the page a released slider asks for.
float progressValue(std::int64_t page, std::int64_t count);
std::string progressText(float value);
std::int64_t progressTarget(float value, std::int64_t count);

// The text size one step up or down, within the bounds.
int steppedTextSize(int size, int step, int minimum, int maximum);

// The reading time handed back: the earlier total (a number or a decimal text, absent 0) plus the
// seconds of this reading, "%0.2f".
std::string totalReadingTime(const Json& earlier, double seconds);

}  // namespace nw::reader
