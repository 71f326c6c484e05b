#pragma once
// Conversions of texts and reply values the way the phone's string and number objects convert
// them, the "%@" text of a value, printf-like formatting, and JSON reading and writing.
//
// A missing value (an absent key, a message to nothing) is a null `const Json*`; JSON null is a
// Json holding null. Both convert to 0, NO and empty, and neither equals any text.
#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"

namespace nw {

// Overloads taking a reply value accept exactly a Json, so that a text literal picks the text
// overload instead of being converted to a Json.
template <class T>
concept JsonValue = std::same_as<std::remove_cvref_t<T>, Json>;

// --- Texts ----------------------------------------------------------------------------------

// Leading blanks, an optional sign, then digits up to the first non-digit; no digits gives 0.
// "12abc" gives 12, "007" 7, "abc" 0. Out-of-range values stick at the type's limits.
std::int64_t integerValue(std::string_view text);
std::int32_t intValue(std::string_view text);
// The longest prefix that reads as a decimal number (blanks, sign, digits, fraction, exponent),
// else 0. Overflow gives infinity. floatValue is deliberately single precision.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
// YES when, after blanks, an optional sign and leading zeros, the text starts with one of
// "YyTt" or a digit 1-9; the rest is ignored.
bool boolValue(std::string_view text);

// --- Reply values ---------------------------------------------------------------------------

std::int64_t integerValueOfJson(const Json* value);
std::int32_t intValueOfJson(const Json* value);
double doubleValueOfJson(const Json* value);
float floatValueOfJson(const Json* value);
bool boolValueOfJson(const Json* value);
std::string descriptionOfJson(const Json* value);

// Numbers convert by value (reals truncate toward zero), booleans as 0/1, texts by the text rules
// above; null, missing, arrays and dictionaries give 0 / NO.
inline std::int64_t integerValue(const Json* value) { return integerValueOfJson(value); }
inline std::int32_t intValue(const Json* value) { return intValueOfJson(value); }
inline double doubleValue(const Json* value) { return doubleValueOfJson(value); }
inline float floatValue(const Json* value) { return floatValueOfJson(value); }
inline bool boolValue(const Json* value) { return boolValueOfJson(value); }
template <JsonValue J> std::int64_t integerValue(const J& value) { return integerValueOfJson(&value); }
template <JsonValue J> std::int32_t intValue(const J& value) { return intValueOfJson(&value); }
template <JsonValue J> double doubleValue(const J& value) { return doubleValueOfJson(&value); }
template <JsonValue J> float floatValue(const J& value) { return floatValueOfJson(&value); }
template <JsonValue J> bool boolValue(const J& value) { return boolValueOfJson(&value); }

// The text of a value as shown or sent: a text as it is; integers in decimal; reals in their
// shortest form without a fraction when whole (1.0 gives "1", 1.5 "1.5"); true "1", false "0";
// null and missing "" (never a placeholder word); arrays and dictionaries as compact JSON.
inline std::string description(const Json* value) { return descriptionOfJson(value); }
template <JsonValue J> std::string description(const J& value) { return descriptionOfJson(&value); }

// The value under `key` of a dictionary; none when the key is absent or `dict` is no dictionary.
const Json* objectForKey(const Json& dict, std::string_view key);
// The element at `index` of an array; none when out of range or `array` is no array.
const Json* objectAtIndex(const Json& array, std::size_t index);

// True only for a present text value equal to `text`: missing, null and numbers are never equal.
bool isEqualToString(const Json* value, std::string_view text);
template <JsonValue J> bool isEqualToString(const J& value, std::string_view text)
{
    return isEqualToString(&value, text);
}

// A dictionary from (value, key) pairs in order, stopping at the first missing value as the
// phone's nil-terminated constructor does: that pair and every pair after it are left out.
Json dictionaryWithObjectsAndKeys(const std::vector<std::pair<std::optional<Json>, std::string>>& pairs);

// The shortest decimal text that reads back as the same double, without a fraction when whole.
std::string shortestText(double value);

// --- Nesting --------------------------------------------------------------------------------

// The deepest nesting of arrays and dictionaries that any reply, page message or stored value
// needs. Readers of outside JSON refuse deeper texts, and the walks over values (copying into a
// model, writing text) refuse deeper values, so that nothing recurses without bound.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Levels of arrays and dictionaries in a value: 0 for a scalar, 1 for "[]" or "{"a": 1}", 2 for
// "[[1]]". Counted without recursion; past `limit` it stops and answers limit + 1.
std::size_t jsonDepth(const Json& value, std::size_t limit = kMaxJsonDepth);
// The same of a JSON text, counting brackets outside strings whether or not the text is valid.
std::size_t jsonTextDepth(std::string_view text);

// --- Formatting -----------------------------------------------------------------------------

// printf into a std::string (C's rounding: "%.0f" of 2.5 gives "2").
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);
std::string formatv(const char* pattern, va_list args);

}  // namespace nw

// --- JSON reading and writing, as the phone's JSON serialisation does ---------------------------

enum NSJSONWritingOptions : unsigned {
    NSJSONWritingCompact = 0,
    // Line breaks and two-space indentation, "key" : value.
    NSJSONWritingPrettyPrinted = 1u << 0,
    // "/" is written as itself; without it the writer escapes it as "\/", as the phone's does.
    NSJSONWritingWithoutEscapingSlashes = 1u << 3,
};

class NSJSONSerialization {
public:
    // Dictionary keys in sorted order, non-ASCII characters as themselves, integers, reals and
    // booleans apart (a whole real is written without a fraction, as the phone writes it).
    // Invalid UTF-8 in a text is written as U+FFFD; NaN and infinities as null. A value nested
    // deeper than nw::kMaxJsonDepth is not written: "" and a console line.
    static std::string dataWithJSONObject(const Json& object, unsigned options = NSJSONWritingCompact);
    // Any JSON value; none on invalid input, invalid UTF-8 or nesting deeper than nw::kMaxJsonDepth.
    // The nesting is counted over the text before anything is built, so a deep text costs one scan
    // and nothing recurses over it. This is the one reader of JSON text in the app: replies, texts
    // inside them (jump targets, records kept as text), page messages and files all come here.
    // `tooDeep`, when given, is set to whether the text was refused for its nesting.
    static std::optional<Json> JSONObjectWithData(std::string_view text, bool* tooDeep = nullptr);
};
