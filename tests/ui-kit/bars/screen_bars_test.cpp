/*
 * Checks the starting state of several ready-made top bars: frames, hidden parts, pictures, text
 * and the order of the subviews. Most tests only build a bar and read its public parts; the back
 * tap test also puts its bar into the window and taps it, to follow the touch to the block. Where
 * a phone size matters, the screen profile is set before the bar is made.
 */
#include <gtest/gtest.h>

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {
namespace NW_UNITY_ID {

using ScreenBarsTest = nw::test::UiTest;

// Takes the four numbers in the order x, y, width, height, which keeps the frame comparisons on
// one line.
CGRect rect(CGFloat x, CGFloat y, CGFloat w, CGFloat h)
{
    return CGRect{{x, y}, {w, h}};
}

TEST_F(ScreenBarsTest, GeneralBarFollowsItsOwnWidthAndStartsWithOnlyTheBasicPartsShown)
{
    UIScreen::setProfile(nw::ScreenProfile::phone47());
    auto bar = UIView::make<KWNavigationBar>(rect(0, 0, 375, 64));

    // Positions on the right are counted back from the bar's width: 375 - 10 - 32 = 333 here, and
    // 375 - 100 - 60 = 215 for the share button. The title leaves 60 points on both sides, 375 - 2
    // x 60 = 255.
    EXPECT_EQ(bar->rightBtn->frame(), rect(333, 26, 32, 32));
    EXPECT_EQ(bar->shareBtn->frame(), rect(215, 22, 60, 40));
    EXPECT_EQ(bar->titleLable->frame(), rect(60, 31, 255, 20));
    EXPECT_EQ(bar->leftBtn->frame(), rect(10, 26, 32, 32));

    EXPECT_TRUE(bar->leftBtn->hidden());
    EXPECT_TRUE(bar->shareBtn->hidden());
    EXPECT_TRUE(bar->mainLable->hidden());
    EXPECT_FALSE(bar->rightBtn->hidden());
    EXPECT_FALSE(bar->titleLable->hidden());
    // The right button is visible but starts empty, with neither picture nor title; whoever uses
    // the bar has to fill it.
    EXPECT_EQ(bar->rightBtn->currentImage(), nullptr);
    EXPECT_EQ(bar->rightBtn->currentTitle(), "");
    ASSERT_NE(bar->backgroudView->image(), nullptr);
    EXPECT_EQ(bar->titleLable->textColor, UIColor::colorWithRGB(0x999999));

    // Background first, then the line, the small label, share, back, right, and the title on top.
    const auto& views = bar->subviews();
    // This has to be an ASSERT: with fewer views, the indexing below would read past the end of
    // the list.
    ASSERT_EQ(views.size(), 7u);
    EXPECT_EQ(views[0], bar->backgroudView);
    EXPECT_EQ(views[1]->frame(), rect(0, 63, 375, 1));
    EXPECT_EQ(views[1]->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));
    EXPECT_EQ(views[2], bar->mainLable);
    EXPECT_EQ(views[3], bar->shareBtn);
    EXPECT_EQ(views[4], bar->leftBtn);
    EXPECT_EQ(views[5], bar->rightBtn);
    EXPECT_EQ(views[6], bar->titleLable);
}

TEST_F(ScreenBarsTest, ReadyMadeBarReportsTheBackTapOnlyToItsBlock)
{
    auto bar = TQBarView::make(rect(0, 0, 320, 64), "设置");
    window->addSubview(bar);
    auto back = bar->bar()->leftBtn;
    EXPECT_FALSE(back->hidden());
    EXPECT_EQ(back->imageForState(UIControlStateNormal), UIImage::imageNamed("fanhui_new"));
    EXPECT_EQ(bar->bar()->titleLable->text(), "设置");
    EXPECT_EQ(bar->bar()->titleLable->textColor, UIColor::colorWithRGB(0x333333));

    // tapView returns the view that was hit, so this proves that the tap reached the button even
    // though no block is set.
    EXPECT_EQ(nw::tapView(back), back);  // no block: nothing happens

    std::vector<std::shared_ptr<UIButton>> received;
    // The block captures received by reference, so it may run only while that vector is in scope.
    bar->myblock = [&](const std::shared_ptr<UIButton>& button) { received.push_back(button); };
    nw::tapView(back);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], back);

    bar->setTitle("关于");
    EXPECT_EQ(bar->bar()->titleLable->text(), "关于");
}

TEST_F(ScreenBarsTest, WhiteBarsStartWithTheirFixedParts)
{
    auto white = UIView::make<KWWhiteNavigationBar>(rect(0, 0, 320, 64));
    EXPECT_TRUE(white->rightButton->hidden());
    EXPECT_TRUE(white->commentButton->hidden());
    EXPECT_FALSE(white->backButton->hidden());
    EXPECT_EQ(white->commentButton->frame(), rect(270, 30, 40, 28));
    auto comment = white->commentButton->backgroundImageForState(UIControlStateHighlighted);
    ASSERT_NE(comment, nullptr);
    // The caps mark the left 10 and top 17 points as unstretched, so the picture can fill the 40 x
    // 28 button without distorting those edges.
    EXPECT_EQ(comment->leftCapWidth(), 10);
    EXPECT_EQ(comment->topCapHeight(), 17);
    // Comparing the whole list fixes the drawing order and also rules out an extra view; hidden
    // buttons are in it too.
    EXPECT_EQ(white->subviews(), (std::vector<std::shared_ptr<UIView>>{white->navigationBarImageView, white->backButton,
                                                                       white->rightButton, white->commentButton}));

    auto change = UIView::make<KWWhiteNavigationBarChange>(rect(0, 0, 320, 64));
    EXPECT_EQ(change->rightButton->currentTitle(), "提交");
    // 320 - 44 - 5 = 271 leaves 5 points at the right, and 20 + 44 = 64 ends at the bar's lower
    // edge.
    EXPECT_EQ(change->rightButton->frame(), rect(271, 20, 44, 44));
    EXPECT_EQ(change->navTitle->frame(), rect(85, 32, 150, 20));
    EXPECT_EQ(change->navTitle->font, UIFont::boldSystemFontOfSize(20));
}

TEST_F(ScreenBarsTest, CustomNavViewCentresItsTitleBelowTheMiddleAndSizesItByPhone)
{
    auto nav = UIView::make<MyCustomNavView>(rect(0, 0, 320, 64));
    // The bar's own middle is at y 32; 42 is the middle of the part from y 20 to 64.
    EXPECT_EQ(nav->titleLabel->center(), (CGPoint{160, 42}));
    EXPECT_EQ(nav->titleLabel->font.pointSize(), 18);
    EXPECT_EQ(nav->rightButton->frame(), rect(230, 28, 80, 30));
    EXPECT_EQ(nav->lineLabel->frame(), rect(0, 63, 320, 1));

    // The profile changes before the second bar is made, and only that bar is expected to have the
    // larger font. Its title centre moves across with the width, 414 / 2 = 207, but stays at y 42.
    UIScreen::setProfile(nw::ScreenProfile::phone55());
    auto large = UIView::make<MyCustomNavView>(rect(0, 0, 414, 64));
    EXPECT_EQ(large->titleLabel->font.pointSize(), 20);
    EXPECT_EQ(large->titleLabel->center(), (CGPoint{207, 42}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
