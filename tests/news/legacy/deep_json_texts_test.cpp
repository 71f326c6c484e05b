#include <gtest/gtest.h>

#include <string>

#include "news/legacy-article/legacy_article_rules.hpp"
#include "news/legacy/column/column_slots.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/values.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace legacy = news::legacy;

using DeepJsonTexts = PlatformTest;

// A jump of a known type with a member nested `depth` deep (two bytes a level).
std::string deepJump(std::size_t depth)
{
    return R"({"type":"newsdetail","id":1,"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(DeepJsonTexts, TheNewsRoutersTakeATextNestedTooDeepForNoJson)
{
    // Guards the depth limit on the jump texts the news screens read (a row's "veer", an article's
    // jump, a column slot's link): past the limit a text is read as no JSON at all, and each router
    // does what it does with any other text that is no JSON object. At the limit it still routes.
    const std::string deep = deepJump(40000);
    EXPECT_FALSE(legacy::legacyJumpTarget(deep));
    ASSERT_TRUE(legacy::legacyJumpTarget(deepJump(kMaxJsonDepth - 1)));
    EXPECT_EQ(legacy::legacyJumpTarget(deepJump(kMaxJsonDepth - 1))->className, "NVRNewsDetailViewController");

    const auto page = news::legacyarticle::pageJump(deep);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->className, "NVRNewsDetailViewController");
    EXPECT_EQ(page->arguments, (Json{{"dataDictionary", Json::object()}}));

    const auto slot = legacy::slotLinkTarget({{"positionurl", deep}}, legacy::kFirstSlotTag);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->className, "KWAdViewController");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
