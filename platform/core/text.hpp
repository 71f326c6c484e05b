#pragma once
// Text helpers over UTF-8 std::string that count, index and cut as the phone's strings do: in
// UTF-16 code units, so a character outside the Basic Multilingual Plane (most emoji) counts 2.
// Bytes that are not UTF-8 read as U+FFFD, one unit per ill-formed sequence.
//
// Indexes and ranges past the end are clamped to the end instead of failing.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "Not found" location of a range.
inline constexpr std::size_t NSNotFound = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

constexpr NSRange NSMakeRange(std::size_t location, std::size_t length) { return {location, length}; }

enum NSStringCompareOptions : unsigned {
    NSCaseInsensitiveSearch = 1u << 0,
    // Searches compare code units exactly; every search here is literal, the flag is accepted.
    NSLiteralSearch = 1u << 1,
};

enum NSComparisonResult : int { NSOrderedAscending = -1, NSOrderedSame = 0, NSOrderedDescending = 1 };

namespace nw {

// --- UTF-16 view ----------------------------------------------------------------------------

std::u16string utf16(std::string_view text);
// Unpaired surrogates (a cut through a pair) become U+FFFD.
std::string utf8(std::u16string_view text);
// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUTF8(std::string_view bytes);

std::size_t length(std::string_view text);
// The UTF-16 unit at `index`, 0 past the end.
char16_t characterAtIndex(std::string_view text, std::size_t index);
std::string substringWithRange(std::string_view text, NSRange range);
std::string substringFromIndex(std::string_view text, std::size_t index);
std::string substringToIndex(std::string_view text, std::size_t index);

// --- Searching and replacing ----------------------------------------------------------------

// The first occurrence, exact code units (no word boundaries), or case-insensitively with
// NSCaseInsensitiveSearch; {NSNotFound, 0} when absent or `find` is empty.
NSRange rangeOfString(std::string_view text, std::string_view find, unsigned options = 0);
// Every non-overlapping occurrence, left to right; an empty `target` changes nothing.
std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement, unsigned options = 0);
std::string stringByReplacingCharactersInRange(std::string_view text, NSRange range, std::string_view replacement);
// "a,,b" by "," gives "a", "", "b"; an empty text gives one empty part; an empty separator the
// whole text.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);
// Case-sensitive; as on the phone, an empty prefix or suffix never matches.
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);

// --- Trimming, case, order ------------------------------------------------------------------

enum class CharacterSet {
    whitespace,            // spaces (Unicode Zs, including U+3000) and tab
    whitespaceAndNewline,  // the above plus line feed, carriage return, U+000B, U+000C, U+0085, U+2028, U+2029
};
std::string stringByTrimmingCharactersInSet(std::string_view text, CharacterSet set);

// Full Unicode case mapping, independent of the locale.
std::string uppercaseString(std::string_view text);
std::string lowercaseString(std::string_view text);
// A-Z to a-z only, every other byte kept: for tag, attribute, scheme and host names.
std::string asciiLowercase(std::string_view text);

// Orders by UTF-16 code units; NSCaseInsensitiveSearch compares case-folded texts.
NSComparisonResult compare(std::string_view text, std::string_view other, unsigned options = 0);

// --- Percent escapes ------------------------------------------------------------------------

// Escapes each UTF-8 byte of every character that may not stand in an address as "%XX"
// (upper-case hex). Letters, digits, "-_.~" and the address punctuation "!*'();:@&=+$,/?%#[]"
// stay as they are, except the ones listed in `alsoEscape`.
std::string stringByAddingPercentEscapes(std::string_view text, std::string_view alsoEscape = {});
// Replaces every "%XX" by its byte; none when an escape is malformed or the result is not UTF-8.
// With `plusIsSpace`, "+" reads as a space ("%2B" still gives "+").
// The value of one hexadecimal digit, either case; -1 for any other character.
int hexDigitValue(char c);

std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text, bool plusIsSpace = false);

// --- GB18030 --------------------------------------------------------------------------------

// GB18030 bytes of a UTF-8 text (every Unicode character has a GB18030 form).
std::string gb18030FromUTF8(std::string_view text);
// UTF-8 text of GB18030 bytes; none when the bytes are not valid GB18030.
std::optional<std::string> utf8FromGB18030(std::string_view bytes);

}  // namespace nw
