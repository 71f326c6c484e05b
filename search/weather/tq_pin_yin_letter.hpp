#pragma once
// `TQPinYinLetter`: the initial letter of a Chinese character's pinyin reading, from a table of
// every character from U+4E00 to U+9FA5 (one reading for a character with several: 长 and 重 give
// z, 行 x, 厦 s), and the built-in province and city code list grouped by those letters. The
// table is made by scripts/make-city-data.
#include <string>
#include <string_view>

#include "platform/core/json.hpp"

class TQPinYinLetter {
public:
    // The upper-case initial of the text's first character; "#" when it lies outside U+4E00 to
    // U+9FA5 (a Latin letter, a character beyond the table, an empty text).
    static std::string pinyinFirstLetter(std::string_view text);
    // The lower-case initial of one UTF-16 character, or '#' outside the table.
    static char pinyinFirstLetter(char16_t character);
    // The built-in list as groups [{"letter": "A", "list": [{"city", "cityCode"}, ...]}, ...] in
    // letter order (case ignored), each group's entries in list order.
    static Json getChineseAllCity();
    // The list as it is built in: "NAME|CODE" entries joined by ",".
    static std::string_view cityCodeList();
};
