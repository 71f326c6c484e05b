#include <gtest/gtest.h>

#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/view_controller.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ScreenBlocksTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ScreenRegistry::reset();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        UiTest::TearDown();
    }
};

TEST_F(ScreenBlocksTest, BlocksReachOnlyTheScreenTheyWereHandedTo)
{
    // Guards the hand-over: the opener's block must reach the screen under its name, never a screen
    // that screen's maker makes in turn, and a plain `make` must hand none.
    ScreenBlocks::Blocks outerGot, innerGot;
    ScreenBlocks::registerScreen("SubscribeViewController", [&](const Json&, const ScreenBlocks::Blocks& blocks) {
        innerGot = blocks;
        return UIViewController::make();
    });
    ScreenBlocks::registerScreen("SubscribeDetailViewController", [&](const Json& arguments,
                                                                      const ScreenBlocks::Blocks& blocks) {
        EXPECT_EQ(arguments, Json({{"dataDic", {{"id", "7"}}}}));
        outerGot = blocks;
        ScreenRegistry::make("SubscribeViewController");
        return UIViewController::make();
    });
    Json told;
    const ScreenBlocks::Blocks blocks{{"block", [&](const Json& value) { told = value; }}};
    auto page = ScreenBlocks::make("SubscribeDetailViewController", {{"dataDic", {{"id", "7"}}}}, blocks);
    ASSERT_TRUE(page);
    EXPECT_EQ(ScreenRegistry::classNameOf(page), "SubscribeDetailViewController");
    ASSERT_EQ(outerGot.count("block"), 1u);
    EXPECT_TRUE(innerGot.empty());
    outerGot.at("block")(Json("reload"));
    EXPECT_EQ(told, Json("reload"));

    ScreenRegistry::make("SubscribeDetailViewController", {{"dataDic", {{"id", "7"}}}});
    EXPECT_TRUE(outerGot.empty());
}

TEST_F(ScreenBlocksTest, APlainMakerStillOpensAndAnEmptyMakerUnregisters)
{
    // A test's recording maker replaces a block-taking screen: opening it with blocks must still work.
    ScreenRegistry::registerScreen("SubscribeViewController", [](const Json&) { return UIViewController::make(); });
    EXPECT_TRUE(ScreenBlocks::make("SubscribeViewController", Json::object(), {{"block", [](const Json&) {}}}));
    ScreenBlocks::registerScreen("SubscribeViewController", nullptr);
    EXPECT_FALSE(ScreenRegistry::isRegistered("SubscribeViewController"));
    EXPECT_FALSE(ScreenBlocks::make("SubscribeViewController", Json::object(), {}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
