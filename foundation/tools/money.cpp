/*
 * Reads yuan amounts from typed text and server replies into whole cents, does checked sums on
 * them, and writes them back as text or JSON. Both readers collect the decimal digits and leave
 * the scaling, rounding and upper limit to scaled(), so no amount passes through floating point
 * arithmetic here. An empty optional means no valid amount or one beyond kMaxCents; callers must
 * tell it apart from zero.
 */
#include "foundation/tools/money.hpp"

#include <cstdlib>

#include "platform/core/values.hpp"

namespace nw::money {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The digits `digits` times 10^shift, rounded half away from zero to an integer; none beyond
// kMaxCents. `digits` holds decimal digits only.
std::optional<Cents> scaled(std::string_view digits, long shift)
{
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    bool roundUp = false;
    // Digits below a cent are cut off and the first of them decides the rounding. 12.345 arrives
    // as "12345" with shift -1: the 5 is dropped, 1234 becomes 1235. For 0.005 the only digit left
    // is dropped and the result is 1 cent.
    if (shift < 0) {
        const auto drop = static_cast<std::size_t>(-shift);
        if (drop > digits.size()) return 0;  // below half a cent
        roundUp = digits[digits.size() - drop] >= '5';
        digits.remove_suffix(drop);
        shift = 0;
    }
    Cents value = 0;
    for (char c : digits) {
        // Tested before multiplying, so the value passes kMaxCents by at most the last digit; the
        // check at the end catches that and the rounding.
        if (value > kMaxCents / 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Zero stays zero, so "0e999" ends at once; other values soon meet the limit, however large
    // the shift.
    for (long i = 0; i < shift && value != 0; ++i) {
        if (value > kMaxCents / 10) return std::nullopt;
        value *= 10;
    }
    if (roundUp) ++value;
    if (value > kMaxCents) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Cents> centsOfTypedYuan(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) ++i;
    // Typed text is read strictly: a sign, a blank or ".5" gives nothing, and so do "12." and
    // "12.345" below.
    if (i == 0) return std::nullopt;
    const std::string_view whole = text.substr(0, i);
    std::string_view fraction;
    if (i < text.size()) {
        if (text[i] != '.') return std::nullopt;
        fraction = text.substr(i + 1);
        if (fraction.empty() || fraction.size() > 2) return std::nullopt;
        for (char c : fraction)
            if (!isDigit(c)) return std::nullopt;
    }
    std::string digits(whole);
    digits += fraction;
    // "12.5" becomes "125" with shift 1, which is 1250 cents.
    return scaled(digits, 2 - static_cast<long>(fraction.size()));
}

std::optional<Cents> centsOfReplyYuanText(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    long fractionDigits = 0;
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) digits += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            digits += text[i++];
            ++fractionDigits;
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." are both read here.
    if (digits.empty()) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            // Further digits are checked but no longer added, which holds the exponent to 9999 at
            // most and keeps it from overflowing.
            if (exponent < 1000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    // Anything left over, as in "1,000" or "12 yuan", makes the whole text invalid.
    if (i != text.size()) return std::nullopt;
    // "1.5e1" gives digits "15", one fraction digit and exponent 1, so the shift is 1 - 1 + 2 = 2
    // and the result 1500 cents. The sign comes after rounding, so -0.005 becomes -1 cent, away
    // from zero.
    auto cents = scaled(digits, exponent - fractionDigits + 2);
    if (cents && negative) *cents = -*cents;
    return cents;
}

std::optional<Cents> centsOfReplyYuan(const Json& value)
{
    if (value.is_string()) return centsOfReplyYuanText(value.get_ref<const std::string&>());
    // A number is read through the text the JSON writer gives it: the shortest decimal text that
    // reads back as the same number, which is what the server wrote.
    if (value.is_number()) return centsOfReplyYuanText(value.dump());
    // Null, booleans, arrays and objects are no amounts, not zero.
    return std::nullopt;
}

std::optional<Cents> add(Cents a, Cents b)
{
    if (std::llabs(a) > kMaxCents || std::llabs(b) > kMaxCents) return std::nullopt;
    const Cents sum = a + b;
    if (std::llabs(sum) > kMaxCents) return std::nullopt;
    return sum;
}

std::optional<Cents> multiply(Cents amount, std::int64_t count)
{
    if (std::llabs(amount) > kMaxCents) return std::nullopt;
    // Zero must be answered first, since the next test divides by the amount. That test finds an
    // excess without forming the product: were the limit 1000, an amount of 300 would allow a
    // count of 3 and refuse 4.
    if (amount == 0 || count == 0) return 0;
    if (std::llabs(count) > kMaxCents / std::llabs(amount)) return std::nullopt;
    return amount * count;
}

std::string yuanText(Cents cents)
{
    std::string text = cents < 0 ? "-" : "";
    // The lowest 64-bit value has no positive counterpart, so one is added before negating and
    // given back afterwards in unsigned: -5 becomes 4, then 5.
    const auto magnitude = static_cast<std::uint64_t>(cents < 0 ? -(cents + 1) : cents) + (cents < 0 ? 1u : 0u);
    text += std::to_string(magnitude / 100);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    // Shortest form: 1200 gives "12", 1250 gives "12.5", 1205 gives "12.05" and -5 gives "-0.05".
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string yuanTextTwoDecimals(Cents cents)
{
    std::string text = cents < 0 ? "-" : "";
    const auto magnitude = static_cast<std::uint64_t>(cents < 0 ? -(cents + 1) : cents) + (cents < 0 ? 1u : 0u);
    text += std::to_string(magnitude / 100);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    // The fraction is written even when zero, so 1200 gives "12.00".
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}

// Parsing the text makes the number from its decimal form, not from a division by 100; if the
// parser returns nothing, the result is a JSON null.
Json yuanNumber(Cents cents) { return NSJSONSerialization::JSONObjectWithData(yuanText(cents)).value_or(Json()); }

}  // namespace nw::money
