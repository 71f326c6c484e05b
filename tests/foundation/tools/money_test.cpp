/*
 * Pins down how yuan amounts turn into whole cents and back. Typed text is read strictly, while
 * server replies are read leniently and rounded to the nearest cent. Whatever cannot be read or
 * would leave the allowed range gives an empty optional, never a wrong amount. The writers and the
 * sums start from cents, so no binary fraction enters the arithmetic.
 */
#include <gtest/gtest.h>

#include "foundation/tools/money.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::money::Cents;

TEST(Money, TypedAmountsAreReadExactlyOrRefused)
{
    // A member's amount must be read digit by digit: 8.8 is 880 cents, never 879.
    struct Case {
        const char* text;
        std::optional<Cents> cents;
    };
    // Accepted are plain digits with, if there is a point, one or two digits after it and at least
    // one before. A single decimal counts as tens of cents: "200.5" is 20000 + 50. A third decimal
    // is refused here, not rounded, and so are blanks, signs, exponents, commas and full-width
    // digits.
    const Case cases[] = {
        {"1", 100},
        {"200", 20000},
        {"8.8", 880},
        {"12.35", 1235},
        {"0.5", 50},
        {"0.05", 5},
        {"007.10", 710},
        {"200.5", 20050},
        {"12.345", std::nullopt},
        {"12.", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1e2", std::nullopt},
        {"1,5", std::nullopt},
        {"１２", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(nw::money::centsOfTypedYuan(c.text), c.cents) << c.text;
}

TEST(Money, ReplyAmountsAreReadThroughTheirDecimalText)
{
    // A reply number the JSON reader holds as a real must still give the cents the server wrote.
    struct Case {
        Json value;
        std::optional<Cents> cents;
    };
    // Halves round up: 12.345 is 1234.5 cents and gives 1235, 0.005 gives 1, and 1e-05 gives 0.
    // The sum 0.1 + 0.2 is slightly above 0.3 in binary and must still give 30. Texts may have
    // blanks around them but nothing after the number.
    const Case cases[] = {
        {Json::parse("8.8"), 880},
        {Json::parse("0.1"), 10},
        {Json::parse("18"), 1800},
        {Json::parse("1.23"), 123},
        {Json::parse("12.345"), 1235},
        {Json::parse("-0.5"), -50},
        {Json::parse("1e-05"), 0},
        {Json::parse("2.5e1"), 2500},
        {Json::parse("0.005"), 1},
        {Json(0.1 + 0.2), 30},
        {"8.80", 880},
        {" 12 ", 1200},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {Json(), std::nullopt},
        {Json::array({1}), std::nullopt},
        {Json(true), std::nullopt},
        {Json::parse("1e300"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(nw::money::centsOfReplyYuan(c.value), c.cents) << c.value.dump();
}

TEST(Money, TextsAndNumbersAreWrittenFromCents)
{
    struct Case {
        Cents cents;
        const char* text;
    };
    // Trailing zeros are dropped, so 850 is "8.5" and 1800 is "18". The JSON number must print
    // exactly the same text.
    const Case cases[] = {{1800, "18"}, {850, "8.5"},   {123, "1.23"}, {1235, "12.35"}, {5, "0.05"},
                          {0, "0"},     {-880, "-8.8"}, {100, "1"},    {20000, "200"}};
    for (const auto& c : cases) {
        EXPECT_EQ(nw::money::yuanText(c.cents), c.text);
        EXPECT_EQ(nw::money::yuanNumber(c.cents).dump(), c.text);
    }
    // Whole yuan must be a JSON integer; held as a real, 5 would be dumped as 5.0.
    EXPECT_TRUE(nw::money::yuanNumber(500).is_number_integer());
    // Two decimals are kept even when zero, and the sign must survive when the yuan part is zero,
    // as in -5 cents.
    const Case fixed[] = {{1250, "12.50"}, {0, "0.00"}, {-5, "-0.05"}, {990, "9.90"}, {123456, "1234.56"}};
    for (const auto& c : fixed) EXPECT_EQ(nw::money::yuanTextTwoDecimals(c.cents), c.text);
}

TEST(Money, SumsAndProductsStayInCentsWithinBounds)
{
    // Ten times 0.1 yuan is exactly one yuan; overflow is refused, not wrapped.
    EXPECT_EQ(nw::money::multiply(10, 10), 100);
    EXPECT_EQ(nw::money::add(880, 1235), 2115);
    EXPECT_EQ(nw::money::add(-50, 50), 0);
    EXPECT_EQ(nw::money::multiply(nw::money::kMaxCents, 2), std::nullopt);
    EXPECT_EQ(nw::money::add(nw::money::kMaxCents, 1), std::nullopt);
    // A factor of zero is valid even at the limit; an overflow check that divides by the factor
    // has to allow for it.
    EXPECT_EQ(nw::money::multiply(nw::money::kMaxCents, 0), 0);
    EXPECT_EQ(nw::money::multiply(-3, 4), -12);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
