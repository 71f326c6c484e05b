// The window's scale when the command line names none: the largest up to 2 that fits the display.
#include <gtest/gtest.h>

#include "app/shell/options.hpp"
#include "platform/window/sdl_window.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

TEST(WindowScaleTest, TheWindowTakesTheLargestScaleThatFitsTheDisplay)
{
    // Guards the top bar and the tab bar on the screen: 568 points at 2x are 1136 pixels, taller
    // than a 1024- or 1080-line display.
    const struct {
        CGSize usable;
        double scale;
    } cases[] = {
        {{1920, 1200}, 2},   {{2560, 1440}, 2},    {{1920, 1080}, 1.83}, {{1280, 1024}, 1.73},
        {{1366, 768}, 1.28}, {{1920, 1032}, 1.74}, {{100, 100}, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usable.height);
        const double scale = fittingScale({320, 568}, c.usable);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        if (c.scale > 0.25) {
            EXPECT_LE(568 * scale + 40, c.usable.height);
        }
    }
    std::string error;
    const char* plain[] = {"nearwell"};
    const auto options = shell::parseOptions(1, const_cast<char**>(plain), error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->scale, 0) << "no --scale: fit the display";
    const char* given[] = {"nearwell", "--scale", "1"};
    EXPECT_EQ(shell::parseOptions(3, const_cast<char**>(given), error)->scale, 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
