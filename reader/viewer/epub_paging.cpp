/*
 * Turns settings and measurements into values without touching a view or keeping state. The page
 * functions feed one another: a scroll width becomes a page count, the count settles which page is
 * shown, and page and count together give the neighbour to turn to. A count of 0 stands for a
 * chapter not yet measured.
 */
#include "reader/viewer/epub_paging.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/values.hpp"
#include "platform/data/xml_document.hpp"

namespace nw::reader {

namespace {

std::optional<unsigned> hexByte(std::string_view pair)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    // Both characters must be used up, so "1g" is refused although its "1" parses.
    if (error != std::errc() || end != pair.data() + pair.size()) return std::nullopt;
    return value;
}

}  // namespace

// Every "#" is dropped wherever it stands, so "#336699" is passed on as "ff336699". A text of the
// right length with bad digits gives the clear colour, not none.
std::optional<UIColor> colorFromRGBString(std::string_view text)
{
    std::string digits;
    for (char c : text)
        if (c != '#') digits += c;
    if (digits.size() == 6) return colorFromARGBString("ff" + digits);
    if (digits.size() == 8) return colorFromARGBString(digits);
    return std::nullopt;
}

UIColor colorFromARGBString(std::string_view text)
{
    if (text.size() != 8) return UIColor::clearColor();
    unsigned parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto value = hexByte(text.substr(static_cast<std::size_t>(i) * 2, 2));
        if (!value) return UIColor::clearColor();
        parts[i] = *value;
    }
    // "00336699" therefore comes out opaque; only a malformed text gives a clear colour.
    if (parts[0] == 0) parts[0] = 255;
    return UIColor::colorWithRed(parts[1] / 255.0, parts[2] / 255.0, parts[3] / 255.0, parts[0] / 255.0);
}

std::vector<Theme> themesFromXml(std::string_view xml)
{
    std::vector<Theme> themes;
    auto document = XmlDocument::parse(xml);
    if (!document) return themes;
    for (const auto& item : document->rootElement().xpath("item")) {
        auto body = item.xpathFirst("bodycolor");
        auto text = item.xpathFirst("textcolor");
        // A missing colour becomes an empty text, which the next check drops; a missing name is
        // kept as empty.
        Theme theme{item.attribute("name").value_or(""), body ? body.textContent() : "", text ? text.textContent() : ""};
        if (!theme.bodycolor.empty() && !theme.textcolor.empty()) themes.push_back(std::move(theme));
    }
    return themes;
}

Theme themeAt(const std::vector<Theme>& themes, std::int64_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index >= 0 && static_cast<std::size_t>(index) < themes.size()) return themes[static_cast<std::size_t>(index)];
    return Theme{"", "#ffffff", "#000000"};
}

std::string shortestNumber(double value)
{
    char buffer[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    // Decimals are added until the text reads back as the same value: 320.5 stops at one.
    for (int decimals = 1; decimals <= 15; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (std::strtod(buffer, nullptr) == value) return buffer;
    }
    // Reached by values that 15 decimals cannot give back, such as 1e-20, and by infinity and NaN.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string fontFaceStyle(const std::string& fileName)
{
    // The family is the name up to its first dot: "Song.v2.ttf" gives "Song".
    const std::string family = fileName.substr(0, fileName.find('.'));
    return "<style type=\"text/css\"> @font-face{ font-family: '" + family + "'; src: url('" + fileName +
           "'); } </style>";
}

std::string paginationScript(CGRect rect, int textSize, const std::string& fontFamily, const std::string& fontFace)
{
    const std::vector<std::string> lines = {
        "<script>",
        "var mySheet = document.styleSheets[0];",
        "function addCSSRule(selector, newRule){",
        "if (mySheet.addRule){",
        "mySheet.addRule(selector, newRule);",
        "} else {",
        "ruleIndex = mySheet.cssRules.length;",
        "mySheet.insertRule(selector + '{' + newRule + ';}', ruleIndex);",
        "}",
        "}",
        "addCSSRule('p', 'text-align: justify;');",
        "addCSSRule('highlight', 'background-color: yellow;');",
        "addCSSRule('body', ' font-size:" + std::to_string(textSize) + "px;');",
        "addCSSRule('body', ' font-family:\"" + fontFamily + "\";');",
        "addCSSRule('body', ' margin:0 0 0 0;');",
        "addCSSRule('html', 'padding: 0px; height: " + shortestNumber(rect.size.height) +
            "px; -webkit-column-gap: 0px; -webkit-column-width: " + shortestNumber(rect.size.width) + "px;');",
        "</script>",
    };
    std::string script;
    for (const auto& line : lines) script += (script.empty() ? "" : "\n") + line;
    // The picture style stands before the script, so document.styleSheets[0] exists even in a
    // chapter without a sheet of its own.
    return fontFace + "\n" + "<style>img {  max-width:100% ; }</style>\n" + "\n" + script;
}

std::int64_t pageCount(std::int64_t scrollWidth, CGFloat pageWidth)
{
    // The page width loses its fraction first: 1000 over 320.5 is reckoned as 1000 / 320 and gives
    // 3. A width below 1 gives 0.
    const auto width = static_cast<std::int64_t>(pageWidth);
    if (width <= 0) return 0;
    return static_cast<std::int64_t>(static_cast<float>(scrollWidth) / static_cast<float>(width));
}

// With 5 pages, asking for page 9 or entering from behind gives 4; with none, the last line lifts
// -1 to 0.
std::int64_t settledPage(std::int64_t asked, std::int64_t count, bool fromBehind)
{
    std::int64_t page = fromBehind ? count - 1 : asked;
    if (page >= count) page = count - 1;
    return std::max<std::int64_t>(page, 0);
}

std::optional<Position> neighbour(const Position& at, std::int64_t count, std::int64_t chapters, bool forward)
{
    if (count <= 0 || at.chapter < 0) return std::nullopt;
    if (!forward) {
        if (at.page > 0) return Position{at.chapter, at.page - 1, false};
        // The earlier chapter's count is not known here, so the flag asks for its last page and
        // settledPage finds it after measuring.
        if (at.chapter > 0) return Position{at.chapter - 1, 0, true};
        return std::nullopt;
    }
    if (at.page + 1 < count) return Position{at.chapter, at.page + 1, false};
    if (at.chapter >= chapters - 1) return std::nullopt;
    return Position{at.chapter + 1, 0, false};
}

// Pages count from 0, so page 0 of 4 gives 0.25 and page 3 gives 1.
float progressValue(std::int64_t page, std::int64_t count)
{
    if (count <= 0) return 0;
    return static_cast<float>(page + 1) / static_cast<float>(count);
}

std::string progressText(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.01f%%", static_cast<double>(value) * 100);
    return buffer;
}

std::int64_t progressTarget(float value, std::int64_t count)
{
    auto target = static_cast<std::int64_t>(static_cast<float>(count) * value);
    // A slider at its right end gives 1 * count, one past the last page, and is pulled back.
    if (target >= count) target = count - 1;
    return target;
}

int steppedTextSize(int size, int step, int minimum, int maximum)
{
    return std::max(minimum, std::min(maximum, size + step));
}

std::string totalReadingTime(const Json& earlier, double seconds)
{
    // Any other kind of value, null included, leaves the earlier total at 0; "12.50" and 30
    // seconds give "42.50".
    double before = 0;
    if (earlier.is_number()) before = earlier.get<double>();
    else if (earlier.is_string()) before = nw::doubleValue(earlier.get<std::string>());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.2f", before + seconds);
    return buffer;
}

}  // namespace nw::reader
