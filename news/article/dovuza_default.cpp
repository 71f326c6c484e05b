/*
 * Stores the chosen text size in the user defaults and builds the HTML page for an article body
 * from it. A page takes its size from articleStartFont, which fills in and stores a default on
 * first use, and passes it to articleDocument together with the body. The link helpers then tell
 * picture links from web links in that body.
 */
#include "news/article/dovuza_default.hpp"

#include <cstdio>

#include "foundation/tools/qj_tool.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kArticleFontSizeKey = "fontSize";
constexpr const char* kArticleFontIndexKey = "fontSizeIndex";
constexpr const char* kArticleFixedStyle =
    "img{max-width:100%;height:auto;} body{background-color: white;margin-right:16px;margin-left:16px;}";

void articleStoreInteger(std::int64_t value, const char* key)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setInteger(value, key);
    defaults.synchronize();
}

std::string articleStyleElement(const std::string& css)
{
    return "<style type=\"text/css\">" + css + "</style>";
}

}  // namespace

std::int64_t DOVuzaDefault::newsFontSizeIndex()
{
    return NSUserDefaults::standardUserDefaults().integerForKey(kArticleFontIndexKey);
}

std::int64_t DOVuzaDefault::newsFontSize()
{
    return NSUserDefaults::standardUserDefaults().integerForKey(kArticleFontSizeKey);
}

void DOVuzaDefault::newsFontSizeIndex(std::int64_t index) { articleStoreInteger(index, kArticleFontIndexKey); }

void DOVuzaDefault::newsFontSize(std::int64_t size) { articleStoreInteger(size, kArticleFontSizeKey); }

bool DOVuzaDefault::hasNewsFont() { return newsFontSizeIndex() > 0; }

namespace nw::news {

std::array<std::int64_t, 4> articleFontTable()
{
    bool plus = false;
    if (auto mode = UIScreen::mainScreen()->currentMode()) {
        const CGSize pixels = mode->size;
        // The match is on exact pixel sizes, so a mode with other dimensions gets the smaller
        // table.
        plus = (pixels.width == 1125 && pixels.height == 2001) || (pixels.width == 1242 && pixels.height == 2208);
    }
    if (plus) return {18, 20, 22, 24};
    return {16, 18, 20, 22};
}

ArticleFont articleStartFont()
{
    ArticleFont font{DOVuzaDefault::newsFontSize(), DOVuzaDefault::newsFontSizeIndex()};
    if (font.size == 0 && font.index == 0) {
        // On a screen that is not Plus this gives size 18 at index 1. Both are then stored, so the
        // next call reads 18 and 1 and skips this branch.
        font = {articleFontTable()[1], 1};
        if (!DOVuzaDefault::hasNewsFont()) {
            DOVuzaDefault::newsFontSize(font.size);
            DOVuzaDefault::newsFontSizeIndex(font.index);
        }
    }
    return font;
}

std::string articleDocument(const std::string& bodys, double fontSize)
{
    char sizeCss[64];
    // "%0.0f" writes a whole number: 18 becomes "*{font-size:18px; } ".
    std::snprintf(sizeCss, sizeof sizeCss, "*{font-size:%0.0fpx; } ", fontSize);
    // The "*" rule matches each element directly, so it beats an inherited size, while a size in
    // an element's own style attribute still wins.
    return "<html><head>" + articleStyleElement(kArticleFixedStyle) + articleStyleElement(sizeCss) + "</head><body>" +
           bodys + "</body></html>";
}

std::vector<std::string> bodyPictureLinks(const std::string& bodys)
{
    auto endsWith = [](const std::string& text, const std::string& tail) {
        // The length check comes first, because the subtraction would wrap around for a text
        // shorter than the ending.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    std::vector<std::string> links;
    for (const auto& href : QJTool::elementWithHtml(bodys, "a", std::string("href")))
        if (endsWith(href, ".jpg") || endsWith(href, ".png") || endsWith(href, ".gif")) links.push_back(href);
    return links;
}

bool isWebLink(const std::string& address) { return address.rfind("http", 0) == 0 || address.rfind("HTTP", 0) == 0; }

}  // namespace nw::news
