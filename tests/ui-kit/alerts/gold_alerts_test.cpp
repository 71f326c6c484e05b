/*
 * Shows the two kinds of small toast and checks where they sit and when they leave. Lifetimes are
 * pinned by advancing the clock to a hundredth of a second before the expected removal and then
 * two hundredths on, so the toast must still have its superview at the first point and have lost
 * it at the second. The older toast goes into a host view, the newer onto the fixture's window.
 */
#include <gtest/gtest.h>

#include "platform/ui/screen.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {
namespace NW_UNITY_ID {

using GoldAlertsTest = nw::test::UiTest;

TEST_F(GoldAlertsTest, OlderToastSitsAtTheClampedHeightAndLeavesThreeTenthsIntoItsFade)
{
    struct Case {
        double vertical;
        CGFloat centreY;
    };
    // The centre is a fraction of the host's 400 points, held within 0 to 1: 0.4 gives 160, -0.3
    // gives 0 and 1.7 gives 400.
    const Case cases[] = {{0.5, 200}, {-0.3, 0}, {1.7, 400}, {0.4, 160}};
    for (const auto& c : cases) {
        auto host = UIView::make<UIView>(CGRect{{0, 0}, {300, 400}});
        auto toast = GoldViewAlert::showInfo("阅读+5金币", UIColor::blackColor(), host, c.vertical);
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->superview(), host);
        EXPECT_EQ(toast->center(), (CGPoint{150, c.centreY})) << c.vertical;
        EXPECT_EQ(toast->frame().size, GoldViewAlert::kSize);
        EXPECT_EQ(toast->infoLab()->text(), "阅读+5金币");
        EXPECT_FALSE(toast->userInteractionEnabled);
        advance(1.5 + 0.29);
        EXPECT_EQ(toast->superview(), host);
        advance(0.02);
        EXPECT_EQ(toast->superview(), nullptr);
    }
    EXPECT_EQ(GoldViewAlert::showInfo("x", UIColor::blackColor(), nullptr, 0.5), nullptr);
}

TEST_F(GoldAlertsTest, NewerToastIsCentredOnTheWindowAndFadesAfterHalfASecond)
{
    const CGRect frame = QJGlodAlert::standardFrame();
    EXPECT_EQ(frame, (CGRect{{0, 0}, {150, 100}}));  // 320-point screen taller than 480
    UIScreen::setProfile(nw::ScreenProfile::phone47());
    EXPECT_EQ(QJGlodAlert::standardFrame(), (CGRect{{0, 0}, {150 * 375.0 / 320, 100 * 375.0 / 320}}));
    UIScreen::setProfile(nw::ScreenProfile::phone35());
    EXPECT_EQ(QJGlodAlert::standardFrame(), (CGRect{{0, 0}, {150, 100}}));

    auto toast = QJGlodAlert::make(CGRect{{0, 0}, {150, 100}}, "分享成功");
    toast->showGlod();
    EXPECT_EQ(toast->superview(), window);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The profile was switched after SetUp made the window, so the place follows the current
    // screen: 320 x 480 gives an origin of (85, 190).
    EXPECT_EQ(toast->bgView.lock()->frame(),
              (CGRect{{screen.width / 2 - 75, screen.height / 2 - 50}, {150, 100}}));
    // The text lies on the picture.
    EXPECT_EQ(toast->lblTitle.lock()->superview(), toast->imgView.lock());
    advance(0.5 + 0.99);
    EXPECT_EQ(toast->superview(), window);
    advance(0.02);
    EXPECT_EQ(toast->superview(), nullptr);

    // With its own look the title goes above the picture.
    auto custom = QJGlodAlert::make(CGRect{{0, 0}, {150, 100}}, "");
    custom->glodShowWithTitle("+10", UIColor::whiteColor(), 6);
    custom->layoutSubviews();
    // The title's room is the top 25 of the 100 points, and the picture gets the other 75.
    EXPECT_EQ(custom->imgView.lock()->frame(), (CGRect{{0, 25}, {150, 75}}));
    EXPECT_EQ(custom->lblTitle.lock()->text(), "+10");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
