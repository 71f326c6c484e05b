#pragma once
// Money in whole cents (fen). Amounts come in as decimal text (what a member typed, what a reply
// holds) or as a reply number, and are read digit by digit into cents; sums and products stay in
// cents; the texts shown and the numbers sent are written from cents. No amount ever passes
// through a floating-point value of ours: a reply number that the JSON reader holds as a real is
// read through its shortest decimal text, which is the text the server wrote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"

namespace nw::money {

using Cents = std::int64_t;

// The largest amount handled, 10^13 yuan: far beyond any order, far below overflow.
inline constexpr Cents kMaxCents = 1'000'000'000'000'000;

// A member's own amount: digits, then optionally a point and one or two digits ("8", "8.8",
// "12.35"); nothing else (no sign, blank, exponent, "12." or ".5"). None when it does not match
// or is larger than kMaxCents.
std::optional<Cents> centsOfTypedYuan(std::string_view text);

// An amount in yuan from a reply: a JSON number or a numeric text (sign, digits, fraction and an
// exponent allowed, blanks around it ignored), rounded half away from zero to whole cents. None
// for anything else (null, "", "abc", arrays) and beyond kMaxCents.
std::optional<Cents> centsOfReplyYuan(const Json& value);
std::optional<Cents> centsOfReplyYuanText(std::string_view text);

// Sums and products; none when the result leaves ±kMaxCents.
std::optional<Cents> add(Cents a, Cents b);
std::optional<Cents> multiply(Cents amount, std::int64_t count);

// The amount in yuan in its shortest form: 1800 → "18", 850 → "8.5", 123 → "1.23", -880 → "-8.8".
std::string yuanText(Cents cents);
// The amount in yuan with exactly two decimals: 1250 → "12.50", 0 → "0.00", -5 → "-0.05".
std::string yuanTextTwoDecimals(Cents cents);
// The amount in yuan as a JSON number written from yuanText (5 → 5, 8.8 → 8.8), for parameters
// that carry yuan as a number.
Json yuanNumber(Cents cents);

}  // namespace nw::money
