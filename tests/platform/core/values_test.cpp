/*
 * Checks how texts and JSON values become numbers, booleans and printable text, and how JSON is
 * written and read. The conversions do not fail: a missing value or one of an unfit kind gives
 * zero, false or an empty text. Lookups return a pointer that is null when nothing is there, and
 * the converters accept that null, so the two can be chained without a check between them. The
 * last tests fix the nesting limit, which keeps recursive code away from very deep values.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ValuesTest = PlatformTest;

TEST_F(ValuesTest, TextsConvertByTheirLeadingNumber)
{
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* text;
        // Integer reading stops at the first character that is no digit, so "1.9e2kg" gives 1
        // while the real reads on through the exponent to 190. A space after the sign, as in "-
        // 5", leaves no number.
        std::int64_t integer;
        // Clamped separately from the 64-bit value: 99999999999 fits there but becomes int32Max
        // here.
        std::int32_t int32;
        double real;
        // Goes by the whole part or a yes/true word: "0.5" is false because its integer is 0, and
        // "yes" is true although it holds no number.
        bool boolean;
    };
    const Case cases[] = {
        {"12abc", 12, 12, 12.0, true},
        {" -3x", -3, -3, -3.0, true},
        {"\t+5", 5, 5, 5.0, true},
        {"007", 7, 7, 7.0, true},
        {"abc", 0, 0, 0.0, false},
        {"", 0, 0, 0.0, false},
        {"- 5", 0, 0, 0.0, false},
        {"1.9e2kg", 1, 1, 190.0, true},
        {".5", 0, 0, 0.5, false},
        {"0.5", 0, 0, 0.5, false},
        {"-0.25e-1", 0, 0, -0.025, false},
        {"3.", 3, 3, 3.0, true},
        {"2e", 2, 2, 2.0, true},
        {"yes", 0, 0, 0.0, true},
        {"True", 0, 0, 0.0, true},
        {"NO", 0, 0, 0.0, false},
        {"99999999999", 99999999999, int32Max, 99999999999.0, true},
        {"-99999999999999999999", int64Min, int32Min, -99999999999999999999.0, true},
        {"99999999999999999999", int64Max, int32Max, 99999999999999999999.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(integerValue(c.text), c.integer);
        EXPECT_EQ(intValue(c.text), c.int32);
        EXPECT_DOUBLE_EQ(doubleValue(c.text), c.real);
        EXPECT_EQ(boolValue(c.text), c.boolean);
    }
    // Too large for a double gives infinity, and too small gives zero.
    EXPECT_TRUE(std::isinf(doubleValue("1e400")));
    EXPECT_EQ(doubleValue("1e-400"), 0.0);
}

TEST_F(ValuesTest, FloatValueIsSinglePrecision)
{
    EXPECT_EQ(floatValue("0.1"), 0.1f);
    // Widening the float back must show the lost digits; a result computed in double would pass as
    // 0.1.
    EXPECT_NE(static_cast<double>(floatValue("0.1")), 0.1);
    // 2^24 + 1 has no single-precision form: it rounds to 2^24.
    EXPECT_EQ(floatValue("16777217"), 16777216.0f);
    // The sum starts from the rounded 16777216, hence 16777266 and not 16777267.
    EXPECT_EQ(floatValue(Json(16777217)) + 50.0f, 16777266.0f);
}

TEST_F(ValuesTest, ReplyValuesConvertAndPrintAsThePhoneDoes)
{
    struct Case {
        const char* name;
        Json value;
        // Reals are cut toward zero, -2.7 to -2, and one beyond the range sticks at the limit.
        std::int64_t integer;
        double real;
        // A number is true when it is not zero, so 0.0001 is true although its integer is 0. A
        // text such as "0.5" differs: it reads as false.
        bool boolean;
        // Booleans print as 1 and 0, a whole real loses its fraction, and lists and dictionaries
        // print as compact JSON with slashes left unescaped.
        const char* text;
    };
    const std::vector<Case> cases = {
        {"null", Json(nullptr), 0, 0.0, false, ""},
        {"true", Json(true), 1, 1.0, true, "1"},
        {"false", Json(false), 0, 0.0, false, "0"},
        {"whole real", Json(1.0), 1, 1.0, true, "1"},
        {"real", Json(1.5), 1, 1.5, true, "1.5"},
        {"negative real", Json(-2.7), -2, -2.7, true, "-2.7"},
        // Shortest forms, as python3's repr() gives them.
        {"inexact sum", Json(0.1 + 0.2), 0, 0.1 + 0.2, true, "0.30000000000000004"},
        {"large real", Json(1e20), std::numeric_limits<std::int64_t>::max(), 1e20, true, "1e+20"},
        {"small real", Json(0.0001), 0, 0.0001, true, "0.0001"},
        {"tiny real", Json(2.5e-5), 0, 2.5e-5, true, "2.5e-05"},
        {"long real", Json(123456789.5), 123456789, 123456789.5, true, "123456789.5"},
        {"integer", Json(20), 20, 20.0, true, "20"},
        {"unsigned", Json(std::uint64_t{7}), 7, 7.0, true, "7"},
        {"numeric text", Json("12abc"), 12, 12.0, true, "12abc"},
        {"zero text", Json("0"), 0, 0.0, false, "0"},
        {"array", Json::array({1, "a/b"}), 0, 0.0, false, "[1,\"a/b\"]"},
        {"dictionary", Json::object({{"k", 1}}), 0, 0.0, false, "{\"k\":1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(integerValue(c.value), c.integer);
        EXPECT_DOUBLE_EQ(doubleValue(c.value), c.real);
        EXPECT_EQ(boolValue(c.value), c.boolean);
        EXPECT_EQ(description(c.value), c.text);
    }
    // A missing value reads as nothing at all: no "(null)" to show or send.
    const Json* missing = nullptr;
    EXPECT_EQ(integerValue(missing), 0);
    EXPECT_EQ(floatValue(missing), 0.0f);
    EXPECT_FALSE(boolValue(missing));
    EXPECT_EQ(description(missing), "");
    // A number keeps the low 32 bits as an int; a text sticks at the limit.
    EXPECT_EQ(intValue(Json(std::int64_t{3000000000})), -1294967296);
    // The number above wraps by 2^32: 3000000000 - 4294967296 = -1294967296. The same digits as a
    // text stop at 2147483647.
    EXPECT_EQ(intValue(Json("3000000000")), std::numeric_limits<std::int32_t>::max());
}

TEST_F(ValuesTest, LookupsAndEqualityAreFalseForMissingValues)
{
    Json reply = {{"state", "1"}, {"code", 1}, {"none", nullptr}};
    // Only a text can be equal: the number 1 does not match "1", and neither a null nor an absent
    // entry matches the empty text.
    EXPECT_TRUE(isEqualToString(objectForKey(reply, "state"), "1"));
    EXPECT_FALSE(isEqualToString(objectForKey(reply, "code"), "1"));
    EXPECT_FALSE(isEqualToString(objectForKey(reply, "none"), ""));
    EXPECT_FALSE(isEqualToString(objectForKey(reply, "absent"), ""));
    // Looking up a key in something that is no dictionary gives a null pointer, as an absent key
    // does.
    EXPECT_EQ(objectForKey(Json("text"), "state"), nullptr);
    EXPECT_EQ(description(objectForKey(reply, "absent")), "");
    EXPECT_EQ(integerValue(objectForKey(reply, "state")), 1);

    std::optional<std::string> nickname;  // not set
    // Pairs are written value first, then key. The first unset value ends the list, so "type" is
    // dropped along with "name" although it has a value.
    EXPECT_EQ(dictionaryWithObjectsAndKeys({{"7", "userid"}, {nickname, "name"}, {Json(1), "type"}}),
              (Json{{"userid", "7"}}));
    // A JSON null is a value in its own right and does not end the list.
    EXPECT_EQ(dictionaryWithObjectsAndKeys({{Json(nullptr), "a"}, {Json(2), "b"}}), (Json{{"a", nullptr}, {"b", 2}}));

    Json list = {"a", 2};
    EXPECT_EQ(integerValue(objectAtIndex(list, 1)), 2);
    EXPECT_EQ(objectAtIndex(list, 2), nullptr);
    // A dictionary has no positions, so index 0 finds nothing even though it has entries.
    EXPECT_EQ(objectAtIndex(reply, 0), nullptr);
}

TEST_F(ValuesTest, FormatRoundsAsC)
{
    // Exact halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4 and 0.5 down to 0.
    EXPECT_EQ(format("%.0f|%.0f|%.0f", 2.5, 3.5, 0.5), "2|4|0");
    EXPECT_EQ(format("%fm", 500.0), "500.000000m");
    EXPECT_EQ(format("%.01f%%", 12.345), "12.3%");
    EXPECT_EQ(format("%ld-%ld %ld:0%ld", 3L, 5L, 9L, 7L), "3-5 9:07");
    EXPECT_EQ(format("%02X%02x", 0xAB, 0xCD), "ABcd");
    // Long enough to show that the result is not cut at a small fixed buffer.
    EXPECT_EQ(format("%s", std::string(3000, 'x').c_str()).size(), 3000u);
    EXPECT_EQ(format("%s", ""), "");
}

TEST_F(ValuesTest, JsonWritingKeepsTypesAndSortsKeys)
{
    Json params = {{"pageSize", 20}, {"page", "2"}, {"total_fee", 0.01}, {"ishot", true}, {"whole", 1.0},
                   {"title", "晚报/新闻"}, {"list", Json::array({1, nullptr, Json::object()})},
                   {"ctrl", "a\"b\\c\n\x01"}};
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(params),
              R"({"ctrl":"a\"b\\c\n\u0001","ishot":true,"list":[1,null,{}],"page":"2","pageSize":20,)"
              R"("title":"晚报\/新闻","total_fee":0.01,"whole":1})");
    // Slashes are escaped unless this option is given.
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(Json{{"u", "a/b"}}, NSJSONWritingWithoutEscapingSlashes),
              R"({"u":"a/b"})");
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(Json::object()), "{}");
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(Json::object(), NSJSONWritingPrettyPrinted), "{}");
    // The pretty form indents by two spaces and puts a space on both sides of the colon; an empty
    // dictionary stays on one line.
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(Json{{"a", Json::array({1, 2})}, {"b", "晚"}},
                                                      NSJSONWritingPrettyPrinted),
              "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : \"晚\"\n}");
    // Bytes that are no UTF-8 never stop the writer.
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(Json("a\xFF" "b")), "\"a\xEF\xBF\xBD" "b\"");
}

TEST_F(ValuesTest, JsonReadingGivesNothingForBadInput)
{
    auto parsed = NSJSONSerialization::JSONObjectWithData(R"({"i":1,"d":1.5,"b":true,"s":"2","n":null,"u":"\/"})");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE((*parsed)["i"].is_number_integer());
    EXPECT_TRUE((*parsed)["d"].is_number_float());
    EXPECT_TRUE((*parsed)["b"].is_boolean());
    EXPECT_TRUE((*parsed)["s"].is_string());
    EXPECT_TRUE((*parsed)["n"].is_null());
    EXPECT_EQ((*parsed)["u"], "/");
    // A bare value at the top level is accepted, not just a list or dictionary.
    EXPECT_TRUE(NSJSONSerialization::JSONObjectWithData("\"leaf\""));

    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The last two are a text with a byte that is no UTF-8, and a complete value with something
    // left over behind it.
    for (std::string bad : {"", "{", "[1,]", "{'a':1}", "nul", "\"\xFF\"", "{\"a\":1}x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(NSJSONSerialization::JSONObjectWithData(bad));
    }
    EXPECT_FALSE(NSJSONSerialization::JSONObjectWithData(deep));
    EXPECT_TRUE(NSJSONSerialization::JSONObjectWithData(std::string(100, '[') + std::string(100, ']')));
}

TEST_F(ValuesTest, NestingIsMeasuredWithoutRecursionAndTooDeepValuesAreNotWritten)
{
    EXPECT_EQ(jsonDepth(Json(1)), 0u);
    // Each list or dictionary adds a level: the outer list is 1, the dictionary 2 and the empty
    // list 3. Brackets within a text do not count.
    EXPECT_EQ(jsonDepth(Json::parse(R"([1, {"a": []}, "[[["])")), 3u);
    // Works on raw text, which need not be valid JSON. The escaped quote does not end the string,
    // so the brackets before it stay uncounted, and the surplus closing ones leave the maximum at
    // 3.
    EXPECT_EQ(jsonTextDepth(R"(["[[[\"", {"a": [1]}] ]]]])"), 3u);

    // The parser copes with any depth; what is built on its value must not recurse through it.
    const Json deep = Json::parse(std::string(100000, '[') + std::string(100000, ']'));
    // Counting stops one level past the limit, which is enough to know that the value is too deep.
    // A larger second argument lets it reach the true 100000.
    EXPECT_EQ(jsonDepth(deep), kMaxJsonDepth + 1);
    EXPECT_EQ(jsonDepth(deep, 200000), 100000u);
    LogCapture log;
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(deep), "");
    EXPECT_EQ(description(deep), "");
    EXPECT_TRUE(log.contains("nests deeper than 512 levels"));

    // Exactly at the limit is still allowed, for reading and writing alike.
    const std::string limit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    auto read = NSJSONSerialization::JSONObjectWithData(limit);
    ASSERT_TRUE(read);
    EXPECT_EQ(NSJSONSerialization::dataWithJSONObject(*read), limit);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
