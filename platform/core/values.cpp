/*
 * Converts loosely typed texts and JSON values to numbers, booleans and text, and reads and writes
 * JSON text. Functions for JSON values pick a rule by the stored kind and hand strings to the
 * matching text function, so a number sent as text goes through the same scan as a plain text.
 * Writing runs from descriptionOfJson or dataWithJSONObject through a depth check into the
 * recursive writeJson, which relies on appendEscaped and shortestText. Reading counts brackets in
 * the raw text before the parser sees it. No state is kept between calls; the one order that
 * matters is that the depth check comes before the recursion or the parsing.
 */
#include "platform/core/values.hpp"

#include "platform/core/log.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace nw {
namespace {

// A fixed ASCII set, so the result does not depend on the locale, and bytes of 0x80 and above are
// simply not blank.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns text.size() when nothing but blanks is left, so callers must check the index before
// reading a character.
std::size_t skipBlanks(std::string_view text, std::size_t i = 0)
{
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

// The longest leading part of `text` (after blanks) that reads as a decimal number.
std::string_view numberPrefix(std::string_view text)
{
    std::size_t start = skipBlanks(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    // A dot belongs to the number when a digit stands on either side of it: "5." and ".5" are
    // taken whole, while "." alone leaves digits at 0 and gives an empty prefix.
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < text.size() && isDigit(text[j])) ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return {};
    // The exponent is scanned with a separate index, and i moves on only once a digit is found.
    // "1.5e3x" therefore gives "1.5e3", and "12e+" falls back to "12".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return text.substr(start, i - start);
}

// Truncates toward zero and sticks at the limits of T. The range tests must come before the cast,
// because converting a NaN or an out-of-range double to an integer is undefined behaviour in C++.
template <class T>
T clampedCast(double v)
{
    if (std::isnan(v)) return 0;
    // The comparison has to be >=: the int64 maximum has no exact double and rounds up to 2^63,
    // which is already one past the range. With > a value of exactly 2^63 would reach the cast.
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

// Appends the text as a quoted JSON string, decoding one code point at a time. Decoding serves to
// find characters to escape and malformed bytes; well-formed characters are copied through as
// their original bytes.
void appendEscaped(std::string& out, std::string_view text, bool escapeSlashes)
{
    out += '"';
    std::size_t i = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < text.size()) {
        auto start = static_cast<std::int32_t>(i);
        // U8_NEXT is a macro that advances its index argument and sets c negative for malformed
        // input, so it gets a plain variable of its own while start keeps the beginning of the
        // character.
        std::int32_t at = start;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        i = static_cast<std::size_t>(at);
        if (c < 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for bytes that are no UTF-8
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += escapeSlashes ? "\\/" : "/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                out += buffer;
            } else {
                out.append(text.substr(static_cast<std::size_t>(start), i - static_cast<std::size_t>(start)));
            }
        }
    }
    out += '"';
}

// Recurses once per nesting level with no limit of its own, so the caller must have checked the
// depth first. The level affects indentation alone: pretty printing {"a":[1]} puts "a" after two
// spaces, 1 after four, and each closing bracket back at the indentation of the line that opened
// it.
void writeJson(std::string& out, const Json& value, unsigned options, int level)
{
    const bool pretty = options & NSJSONWritingPrettyPrinted;
    const bool escapeSlashes = !(options & NSJSONWritingWithoutEscapingSlashes);
    auto newline = [&](int depth) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    };
    switch (value.type()) {
    case Json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ',';
            first = false;
            newline(level + 1);
            appendEscaped(out, key, escapeSlashes);
            out += pretty ? " : " : ":";
            writeJson(out, item, options, level + 1);
        }
        newline(level);
        out += '}';
        break;
    }
    case Json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            break;
        }
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            newline(level + 1);
            writeJson(out, item, options, level + 1);
        }
        newline(level);
        out += ']';
        break;
    }
    case Json::value_t::string: appendEscaped(out, value.get_ref<const std::string&>(), escapeSlashes); break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); break;
    case Json::value_t::number_float: {
        double d = value.get<double>();
        // JSON has no spelling for NaN or infinity, and shortestText would give "nan" or "inf",
        // which a JSON parser rejects.
        out += std::isfinite(d) ? shortestText(d) : "null";
        break;
    }
    default: out += "null"; break;
    }
}

}  // namespace

// One pass with a counter and no stack. Brackets inside strings are skipped, so "[\"[[\"]" counts
// as 1.
std::size_t jsonTextDepth(std::string_view text)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not take the unsigned counter below zero, where it
            // would wrap to a huge depth. "]][" gives 1.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

std::size_t jsonDepth(const Json& value, std::size_t limit)
{
    // An explicit stack replaces recursion, so measuring a very deep value cannot exhaust the call
    // stack. Each entry holds a container and the number of levels around it; for [[1]] the outer
    // array is popped with 0 and becomes 1, the inner becomes 2, and the scalar is never pushed.
    // The pointers lead into the value, which must not change during the walk.
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        auto [item, depth] = pending.back();
        pending.pop_back();
        if (!item->is_structured()) continue;
        if (++depth > limit) return limit + 1;
        deepest = std::max(deepest, depth);
        for (const auto& child : *item)
            if (child.is_structured()) pending.emplace_back(&child, depth);
    }
    return deepest;
}

std::int64_t integerValue(std::string_view text)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate toward the sign so that the most negative value is reachable.
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    std::int64_t result = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int digit = text[i] - '0';
        if (!negative) {
            // Tests before multiplying, since signed overflow is undefined. At 922337203685477580
            // a further 7 passes and gives exactly the maximum, while an 8 lowers the bound to
            // 922337203685477579 and returns the maximum at once.
            if (result > (max - digit) / 10) return max;
            result = result * 10 + digit;
        } else {
            if (result < (min + digit) / 10) return min;
            result = result * 10 - digit;
        }
    }
    return result;
}

// Scans in 64 bits and then clamps, so the text "3000000000" gives 2147483647 instead of wrapping.
std::int32_t intValue(std::string_view text)
{
    std::int64_t v = integerValue(text);
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double doubleValue(std::string_view text)
{
    std::string_view number = numberPrefix(text);
    if (number.empty()) return 0.0;
    bool negative = number.front() == '-';
    // std::from_chars does not accept a leading plus, so the sign is removed here and applied at
    // the end, which also turns an overflowing negative number into minus infinity.
    if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
    double result = 0.0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow: tell them apart by the
        // exponent's sign, as strtod would give infinity or zero.
        auto e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        result = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -result : result;
}

float floatValue(std::string_view text) { return static_cast<float>(doubleValue(text)); }

// Looks at a single deciding character and does not compute a number. "007" and "-5" are true,
// "no" and "00" are false, and "0.5" is false because the dot follows the zeros.
bool boolValue(std::string_view text)
{
    std::size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int64_t integerValueOfJson(const Json* value)
{
    if (!value) return 0;
    switch (value->type()) {
    case Json::value_t::number_integer: return value->get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        auto u = value->get<std::uint64_t>();
        // An unsigned number above the signed maximum would turn negative in the cast, so it
        // sticks at the maximum.
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return u > max ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(u);
    }
    case Json::value_t::number_float: return clampedCast<std::int64_t>(value->get<double>());
    case Json::value_t::boolean: return value->get<bool>() ? 1 : 0;
    case Json::value_t::string: return integerValue(value->get_ref<const std::string&>());
    default: return 0;
    }
}

// The stored kind decides what happens beyond 32 bits: the text "3000000000" and the real 3e9
// stick at 2147483647, while the integer 3000000000 wraps to -1294967296.
std::int32_t intValueOfJson(const Json* value)
{
    if (!value) return 0;
    if (value->is_string()) return intValue(value->get_ref<const std::string&>());
    if (value->is_number_float()) return clampedCast<std::int32_t>(value->get<double>());
    // A number object keeps the low 32 bits of a larger integer.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(integerValueOfJson(value)));
}

// Integers beyond 2^53 may be rounded, as a double cannot hold each of them exactly.
double doubleValueOfJson(const Json* value)
{
    if (!value) return 0.0;
    switch (value->type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value->get<double>();
    case Json::value_t::boolean: return value->get<bool>() ? 1.0 : 0.0;
    case Json::value_t::string: return doubleValue(value->get_ref<const std::string&>());
    default: return 0.0;
    }
}

float floatValueOfJson(const Json* value) { return static_cast<float>(doubleValueOfJson(value)); }

// Numbers are compared with zero by value, so the real 0.5 is true although the text "0.5" is
// false under boolValue.
bool boolValueOfJson(const Json* value)
{
    if (!value) return false;
    switch (value->type()) {
    case Json::value_t::number_integer: return value->get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned: return value->get<std::uint64_t>() != 0;
    case Json::value_t::number_float: return value->get<double>() != 0.0;
    case Json::value_t::boolean: return value->get<bool>();
    case Json::value_t::string: return boolValue(value->get_ref<const std::string&>());
    default: return false;
    }
}

std::string shortestText(double value)
{
    if (value == 0.0) return "0";  // also -0.0
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Whole values below 1e16 fit in 64 bits, so they print through an integer without a fraction:
    // 1e15 gives "1000000000000000", while 1e16 goes on to the exponent form "1e+16".
    if (std::trunc(value) == value && std::fabs(value) < 1e16) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    // The shortest digits that read back the same; written plainly unless the decimal exponent
    // is below -4 or at least 16, where the exponent form is used (as "%g" would choose).
    char buffer[64];
    auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, scientific.ptr);
    // Reads the decimal exponent back from the text: "1e-05" gives -5 and stays as it is, "1e-04"
    // gives -4 and is written again as "0.0001". NaN and infinity have returned above, so an 'e'
    // is present.
    int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    if (exponent < -4 || exponent >= 16) return text;
    auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, fixed.ptr);
}

// Arrays and dictionaries go through the depth-checked writer, so one nested too deep gives an
// empty text here, the same as null.
std::string descriptionOfJson(const Json* value)
{
    if (!value) return std::string();
    switch (value->type()) {
    case Json::value_t::string: return value->get<std::string>();
    case Json::value_t::number_integer: return std::to_string(value->get<std::int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(value->get<std::uint64_t>());
    case Json::value_t::number_float: return shortestText(value->get<double>());
    case Json::value_t::boolean: return value->get<bool>() ? "1" : "0";
    case Json::value_t::object:
    case Json::value_t::array:
        return NSJSONSerialization::dataWithJSONObject(*value, NSJSONWritingWithoutEscapingSlashes);
    default: return std::string();
    }
}

// The result points into dict and lives no longer than that entry does, so do not call it on a
// temporary and keep the pointer. Looking up an absent key adds nothing.
const Json* objectForKey(const Json& dict, std::string_view key)
{
    if (!dict.is_object()) return nullptr;
    auto found = dict.find(key);
    return found == dict.end() ? nullptr : &*found;
}

const Json* objectAtIndex(const Json& array, std::size_t index)
{
    // Both tests must come first, because indexing a const Json does no range check.
    if (!array.is_array() || index >= array.size()) return nullptr;
    return &array[index];
}

bool isEqualToString(const Json* value, std::string_view text)
{
    return value && value->is_string() && value->get_ref<const std::string&>() == text;
}

Json dictionaryWithObjectsAndKeys(const std::vector<std::pair<std::optional<Json>, std::string>>& pairs)
{
    Json out = Json::object();
    for (const auto& [value, key] : pairs) {
        // A pair holding JSON null is present and is stored; an empty optional ends the list.
        // (1,"a"), (none,"b"), (2,"c") gives {"a":1}. A repeated key keeps its last value.
        if (!value) break;
        out[key] = *value;
    }
    return out;
}

// Formats twice: once without a buffer to learn the length, once into a string of that size. The
// first pass works on a copy because vsnprintf uses up its argument list; args itself is spent
// afterwards, so the caller must not read from it again. A formatting error or an empty result
// gives "".
std::string formatv(const char* pattern, va_list args)
{
    va_list again;
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, pattern, again);
    va_end(again);
    std::string result;
    if (needed > 0) {
        result.resize(static_cast<std::size_t>(needed));
        // The extra byte is the terminator, which lands on the string's own closing null
        // character.
        std::vsnprintf(result.data(), result.size() + 1, pattern, args);
    }
    return result;
}

std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    std::string result = formatv(pattern, args);
    va_end(args);
    return result;
}

}  // namespace nw

// A written value is never empty, since even an empty text becomes two quotes, so "" tells the
// caller that the value was refused.
std::string NSJSONSerialization::dataWithJSONObject(const Json& object, unsigned options)
{
    if (nw::jsonDepth(object) > nw::kMaxJsonDepth) {
        NSLog("JSON not written: the value nests deeper than %zu levels", nw::kMaxJsonDepth);
        return {};
    }
    std::string out;
    nw::writeJson(out, object, options, 0);
    return out;
}

std::optional<Json> NSJSONSerialization::JSONObjectWithData(std::string_view text, bool* tooDeep)
{
    const bool deep = nw::jsonTextDepth(text) > nw::kMaxJsonDepth;
    // Set on every call that passes the pointer, before any return, so false together with no
    // result means the text was invalid.
    if (tooDeep) *tooDeep = deep;
    if (deep) return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, the parser reports bad input as a discarded value. The text "null" is
    // valid and returns a present Json holding null, which differs from no result.
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}
