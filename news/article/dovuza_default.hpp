#pragma once
// The article body's text size: DOVuzaDefault keeps the member's choice as two user-default
// integers ("fontSizeIndex", "fontSize"; absent reads 0, both 0 meaning never chosen), and the
// helpers below give the size table of the screen, the size an article page starts with and the
// HTML document it loads into its body view.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class DOVuzaDefault {
public:
    DOVuzaDefault() = delete;
    static std::int64_t newsFontSizeIndex();
    static std::int64_t newsFontSize();
    // Each writer saves the defaults at once.
    static void newsFontSizeIndex(std::int64_t index);
    static void newsFontSize(std::int64_t size);
    // Stored index above 0.
    static bool hasNewsFont();
};

namespace nw::news {

// 18, 20, 22, 24 on a Plus screen (a current mode of exactly 1125 x 2001 or 1242 x 2208 pixels),
// else 16, 18, 20, 22 (also when the screen reports no mode). CSS pixels of the whole body.
std::array<std::int64_t, 4> articleFontTable();

struct ArticleFont {
    std::int64_t size = 0;
    std::int64_t index = 0;
};
// The stored choice; when nothing was ever chosen, the table's second size at index 1, which is
// stored too unless an index is stored already.
ArticleFont articleStartFont();

// The body document at a size: two style elements and the body fragment as it came.
std::string articleDocument(const std::string& bodys, double fontSize);

// The picture links of a body: the targets of its "a" elements that end in ".jpg", ".png" or
// ".gif" (exact, lower-case ends: an upper-case ".JPG" link is a web address like any other), in
// document order.
std::vector<std::string> bodyPictureLinks(const std::string& bodys);
// A link that leaves the body for the web: it starts with "http" or "HTTP".
bool isWebLink(const std::string& address);

}  // namespace nw::news
