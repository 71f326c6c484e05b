/*
 * Finds a Chinese character's pinyin initial by indexing a letter table with the character's
 * distance from U+4E00, and groups the built-in cities by that initial. The text overload passes
 * its first character to the character overload. getChineseAllCity runs each list entry through
 * it, gathers groups in the order their letters first appear and sorts the groups at the end.
 */
#include "search/weather/tq_pin_yin_letter.hpp"

#include <algorithm>

#include "platform/core/text.hpp"

namespace {

#include "search/weather/tq_pinyin_table.inc"

constexpr char16_t kPinYinFirst = 0x4E00, kPinYinLast = 0x9FA5;
// One letter per character: 0x9FA5 - 0x4E00 + 1 = 20902, not counting the literal's closing zero.
// An index that passes the range test therefore stays inside the table.
static_assert(sizeof(kPinYinLetters) - 1 == kPinYinLast - kPinYinFirst + 1);

}  // namespace

char TQPinYinLetter::pinyinFirstLetter(char16_t character)
{
    if (character < kPinYinFirst || character > kPinYinLast) return '#';
    return kPinYinLetters[character - kPinYinFirst];
}

std::string TQPinYinLetter::pinyinFirstLetter(std::string_view text)
{
    if (text.empty()) return "#";
    const char letter = pinyinFirstLetter(nw::characterAtIndex(text, 0));
    if (letter == '#') return "#";
    return std::string(1, static_cast<char>(letter - 'a' + 'A'));
}

std::string_view TQPinYinLetter::cityCodeList() { return kPinYinCityCodes; }

Json TQPinYinLetter::getChineseAllCity()
{
    Json groups = Json::array();
    for (const std::string& entry : nw::componentsSeparatedByString(cityCodeList(), ",")) {
        const std::size_t bar = entry.find('|');
        const std::string name = entry.substr(0, bar);
        // An entry without a bar is taken whole as the name and gets an empty code.
        const std::string code = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
        const std::string letter = pinyinFirstLetter(entry);
        Json city{{"city", name}, {"cityCode", code}};
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Json& g) { return g["letter"] == letter; });
        if (group != groups.end()) (*group)["list"].push_back(std::move(city));
        else groups.push_back(Json{{"letter", letter}, {"list", Json::array({std::move(city)})}});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Json& a, const Json& b) {
        return nw::compare(a["letter"].get<std::string>(), b["letter"].get<std::string>(),
                           NSCaseInsensitiveSearch) == NSOrderedAscending;
    });
    return groups;
}
