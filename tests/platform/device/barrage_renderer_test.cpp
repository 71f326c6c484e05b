// Bullet comments on the virtual clock: where a sprite walks, when it goes, what stop and a
// renderer that was never started do, and the seeded random source.
#include <gtest/gtest.h>

#include "platform/device/barrage_renderer.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class BarrageRendererTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
        renderer = UIView::make<BarrageRenderer>(CGRectMake(0, 0, 320, 160));
    }
    BarrageWalkTextSpriteDescriptor bullet(double speed, int direction = BarrageWalkDirectionR2L)
    {
        BarrageWalkTextSpriteDescriptor descriptor;
        descriptor.text = "加油加油";
        descriptor.speed = speed;
        descriptor.direction = direction;
        return descriptor;
    }
    std::shared_ptr<BarrageRenderer> renderer;
};

TEST_F(BarrageRendererTest, ASpriteWalksFromTheRightEdgeUntilPastTheLeft)
{
    // Guards the walk: position from the clock at the given speed, removal only once wholly out.
    renderer->start();
    renderer->receive(bullet(100));
    ASSERT_EQ(renderer->spritesNumber(), 1u);
    auto label = renderer->spriteViews().front();
    EXPECT_EQ(label->text(), "加油加油");
    EXPECT_EQ(label->textColor, UIColor::whiteColor());
    EXPECT_EQ(label->shadowColor, UIColor::blackColor());
    EXPECT_EQ(label->superview(), renderer);
    const CGFloat width = label->frame().size.width;
    ASSERT_GT(width, 0);
    EXPECT_DOUBLE_EQ(label->frame().origin.x, 320);

    advance(1.0);
    EXPECT_NEAR(label->frame().origin.x, 220, 0.5);
    advance(2.2);
    EXPECT_NEAR(label->frame().origin.x, 320 - 320, 0.5);
    EXPECT_EQ(renderer->spritesNumber(), 1u);
    advance(width / 100 + 0.1);
    EXPECT_EQ(renderer->spritesNumber(), 0u);
    EXPECT_FALSE(label->superview());
}

TEST_F(BarrageRendererTest, LeftToRightMirrorsTheWalk)
{
    renderer->start();
    renderer->receive(bullet(50, BarrageWalkDirectionL2R));
    auto label = renderer->spriteViews().front();
    const CGFloat width = label->frame().size.width;
    EXPECT_DOUBLE_EQ(label->frame().origin.x, -width);
    advance(2.0);
    EXPECT_NEAR(label->frame().origin.x, 100 - width, 0.5);
}

TEST_F(BarrageRendererTest, StopRemovesSpritesAndNothingEntersWhileNotStarted)
{
    // Guards the switch: bullets neither show before start nor stay after stop.
    renderer->receive(bullet(100));
    EXPECT_EQ(renderer->spritesNumber(), 0u);
    renderer->start();
    renderer->receive(bullet(100));
    renderer->receive(bullet(120));
    EXPECT_EQ(renderer->spritesNumber(), 2u);
    // The second takes another lane while the first is still entering.
    EXPECT_NE(renderer->spriteViews()[0]->frame().origin.y, renderer->spriteViews()[1]->frame().origin.y);
    renderer->stop();
    EXPECT_EQ(renderer->spritesNumber(), 0u);
    EXPECT_TRUE(renderer->subviews().empty());
    renderer->receive(bullet(100));
    EXPECT_EQ(renderer->spritesNumber(), 0u);
}

TEST_F(BarrageRendererTest, TheRandomSourceRepeatsItsSequenceForASeedAndStaysInRange)
{
    BarrageRandom::seed(7);
    std::vector<long> first;
    for (int i = 0; i < 200; ++i) first.push_back(BarrageRandom::random());
    BarrageRandom::seed(7);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(BarrageRandom::random(), first[i]);
    for (long value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 2147483647L);
    }
    BarrageRandom::seed(8);
    EXPECT_NE(BarrageRandom::random(), first[0]);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
