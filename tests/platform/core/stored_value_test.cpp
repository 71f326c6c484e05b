// Stored values are CBOR: every form is checked against the worked examples of RFC 8949
// (Appendix A), and what the reader makes of any bytes must be what the JSON library's own CBOR
// reader makes of them, whether our quick path or the general one reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/stored_value.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

Bytes hex(const std::string& text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

std::optional<Json> libraryReading(const Bytes& bytes)
{
    Json value = Json::from_cbor(bytes.begin(), bytes.end(), true, false, Json::cbor_tag_handler_t::store);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

struct Vector {
    const char* cbor;
    Json value;
};

TEST(StoredValueTest, ReadsThePublishedExamples)
{
    const std::vector<Vector> vectors = {
        {"00", 0},
        {"17", 23},
        {"1818", 24},
        {"1903e8", 1000},
        {"1b000000e8d4a51000", 1000000000000},
        {"1bffffffffffffffff", 18446744073709551615ull},
        {"20", -1},
        {"3863", -100},
        {"3903e7", -1000},
        {"fa47c35000", 100000.0},
        {"fb3ff199999999999a", 1.1},
        {"fbc010666666666666", -4.1},
        {"f93c00", 1.0},
        {"f4", false},
        {"f5", true},
        {"f6", nullptr},
        {"60", ""},
        {"6161", "a"},
        {"6449455446", "IETF"},
        {"62c3bc", "\xc3\xbc"},
        {"63e6b0b4", "\xe6\xb0\xb4"},
        {"80", Json::array()},
        {"83010203", Json::array({1, 2, 3})},
        {"8301820203820405", Json::array({1, Json::array({2, 3}), Json::array({4, 5})})},
        {"a0", Json::object()},
        {"a26161016162820203", Json{{"a", 1}, {"b", Json::array({2, 3})}}},
        {"826161a161626163", Json::array({"a", Json{{"b", "c"}}})},
        {"4401020304", Json::binary({1, 2, 3, 4})},
        {"9f018202039f0405ffff", Json::array({1, Json::array({2, 3}), Json::array({4, 5})})},
        {"7f657374726561646d696e67ff", "streaming"},
    };
    for (const auto& [cbor, value] : vectors) {
        SCOPED_TRACE(cbor);
        auto read = decodeStoredValue(hex(cbor));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, value);
    }
}

TEST(StoredValueTest, AgreesWithTheLibraryReaderOnOddAndBrokenBytes)
{
    const std::vector<const char*> inputs = {
        "d818456449455446",    // data tagged 24
        "d8644400000000",      // a date's tag on four bytes
        "d9010044010203",      // a two-byte tag
        "c074323031332d30332d32315432303a30343a30305a",  // a tag on a text
        "a2616101616102",      // a repeated key keeps the last value
        "a2616201616101",      // keys out of order
        "a201020304",          // whole numbers as keys
        "3bffffffffffffffff",  // below the least whole number
        "",                    // nothing
        "18",                  // an argument cut short
        "6449455",             // a text cut short
        "8301",                // an array cut short
        "a161",                // a key without its value
        "0000",                // bytes left over
        "f7",                  // undefined
        "1c",                  // a reserved argument size
        "ff",                  // a break with nothing open
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const Bytes bytes = hex(input);
        EXPECT_EQ(decodeStoredValue(bytes), bytes.empty() ? std::nullopt : libraryReading(bytes));
    }
}

TEST(StoredValueTest, WrittenValuesComeBackWithEveryKind)
{
    Json record = {{"newsid", "880001"},   {"clickNum", 1207},      {"ratio", 0.5},
                   {"tiny", 1.5f},         {"negative", -42},       {"top", false},
                   {"pictures", Json::array({"a.jpg", "b.jpg"})}, {"nested", Json{{"deep", Json::array({Json::object()})}}},
                   {"blob", jsonData({9, 8, 7})}, {"when", jsonDate(NSDate(1765700000.25))}, {"none", nullptr}};
    const Bytes bytes = encodeStoredValue(record);
    EXPECT_EQ(decodeStoredValue(bytes), record);
    EXPECT_EQ(decodeStoredValue(bytes), libraryReading(bytes));
    EXPECT_EQ(dateFromJson((*decodeStoredValue(bytes))["when"])->timeIntervalSince1970(), 1765700000.25);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
