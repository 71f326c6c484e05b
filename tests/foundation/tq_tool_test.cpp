/*
 * Feeds parsed replies to the check and compares its verdict.
 */
#include <gtest/gtest.h>

#include "foundation/models/tq_tool.hpp"

TEST(TQToolTest, AcceptsOnlyADictionaryWhoseDataIsAnArray)
{
    struct Case {
        const char* reply;
        bool accepted;
    };
    // An empty array is enough, and the contents are not judged. The key is matched by case, and
    // an array around the dictionary is refused.
    const Case cases[] = {
        {R"({"data": []})", true},
        {R"({"data": [{"state": 0, "msg": "失败"}], "verification": 0})", true},
        {R"({"data": {}})", false},
        {R"({"data": "[]"})", false},
        {R"({"data": null})", false},
        {R"({"Data": []})", false},
        {R"([{"data": []}])", false},
        {R"("data")", false},
        {"null", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TQTool::checkData(Json::parse(c.reply)), c.accepted) << c.reply;
    }
}
