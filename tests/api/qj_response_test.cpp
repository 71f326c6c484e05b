/*
 * Checks how a JSON reply becomes a response model and is written back as a dictionary, and how
 * percent-encoded text is decoded. Each model test parses a literal, builds the model from it and
 * compares its fields and its dictionary.
 */
#include <gtest/gtest.h>

#include "api/models/qj_response.hpp"

namespace {
namespace NW_UNITY_ID {

TEST(QJResponseTest, FillsItsFieldsAndIgnoresOtherKeys)
{
    auto model = QJResponse::modelOfDictionary(
        Json::parse(R"({"state": "1", "msg": "成功", "userid": 10086, "recode": "77", "gift": "5", "other": [1]})"));
    // Types are converted both ways: state and recode arrive as text and are read as numbers,
    // userid arrives as a number and is read as text.
    EXPECT_EQ(model->state, 1);
    EXPECT_EQ(model->msg, "成功");
    EXPECT_EQ(model->userid, "10086");
    EXPECT_EQ(model->recode, 77);
    EXPECT_EQ(model->gift, "5");
    EXPECT_EQ(model->dictionary(),
              Json::parse(R"({"state": 1, "msg": "成功", "userid": "10086", "recode": 77, "gift": "5"})"));
}

TEST(QJResponseTest, IsAnEnvelopeModelArchivedAsItsOwnFields)
{
    auto model = QJResponse::modelOfDictionary(Json::parse(R"({"state": 1, "total": 3, "error": "无"})"));
    const QJModel& envelope = *model;
    EXPECT_EQ(envelope.total, 3);
    EXPECT_EQ(envelope.error, "无");
    EXPECT_EQ(model->dictionary(), Json::parse(R"({"state": 1, "recode": 0})"));
}

TEST(QJResponseTest, URLDecodingReadsPlusAsSpaceAndRefusesBrokenUTF8)
{
    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    };
    // %E6%99 holds two of the three bytes of 晚, and 100% ends without hex digits; both give no
    // value, not a partial text.
    const Case cases[] = {
        {"a+b%2Bc", "a b+c"},     {"plain-text", "plain-text"}, {"%E6%99%9A%E6%8A%A5", "晚报"},
        {"%E6%99", std::nullopt}, {"100%", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(nw::URLDecodedString(c.text), c.decoded) << c.text;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
