/*
 * Builds modal dialogs and checks where the card and its buttons land, how the message is aligned
 * and when a dialog leaves the window. Frames can be read straight after a call because they hold
 * the end position at once. Removal takes time, so it is observed by advancing the clock to just
 * before and just after the moment.
 */
#include <gtest/gtest.h>

#include "platform/ui/animation.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

namespace {
namespace NW_UNITY_ID {

using ConfirmCardsTest = nw::test::UiTest;

std::shared_ptr<UILabel> messageOf(const DeOrderView& dialog)
{
    for (const auto& view : dialog.bgView()->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) return label;
    return nullptr;
}

TEST_F(ConfirmCardsTest, CardRestsBelowTheBarScaledByScreenHeight)
{
    struct Case {
        nw::ScreenProfile profile;
        CGFloat top;
        CGFloat buttonFont;
    };
    // The top grows with the screen height against 568: 667 gives about 206.7 and 736 about 228.1.
    // The shortest screen keeps 176 and is not scaled down.
    const Case cases[] = {
        {nw::ScreenProfile::phone35(), 176, 18},
        {nw::ScreenProfile::phone47(), 667.0 / 568 * 176, 18},
        {nw::ScreenProfile::phone55(), 736.0 / 568 * 176, 20},
    };
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        const CGSize screen = c.profile.points;
        auto dialog = DeOrderView::initWithFrame({{0, 0}, screen}, "是否清空搜索记录？", 0);
        EXPECT_EQ(dialog->bgView()->frame(), (CGRect{{30, c.top}, {screen.width - 60, 155}}));
        const CGFloat half = (screen.width - 60) / 2;
        EXPECT_EQ(dialog->btnSure()->frame(), (CGRect{{0, 95}, {half, 60}}));
        EXPECT_EQ(dialog->btnCancle()->frame(), (CGRect{{half, 95}, {half, 60}}));
        EXPECT_EQ(dialog->btnSure()->currentTitle(), "确定");
        EXPECT_EQ(dialog->btnCancle()->currentTitle(), "取消");
        EXPECT_DOUBLE_EQ(dialog->btnSure()->titleLabel()->font.pointSize(), c.buttonFont);
    }
}

TEST_F(ConfirmCardsTest, LabCenterChoosesTheMessageAlignment)
{
    auto centred = DeOrderView::initWithFrame(window->bounds(), "删除订单", 0);
    auto factory = DeOrderView::initWithFrame(window->bounds(), "删除订单", 1);
    EXPECT_EQ(messageOf(*centred)->textAlignment, NSTextAlignmentCenter);
    EXPECT_EQ(messageOf(*factory)->textAlignment, NSTextAlignmentLeft);
    EXPECT_EQ(messageOf(*centred)->frame(), (CGRect{{20, 15}, {220, 60}}));
}

TEST_F(ConfirmCardsTest, CardSlidesUpAndCancelRemovesTheDialogAfterTheSlide)
{
    auto dialog = DeOrderView::initWithFrame(window->bounds(), "删除订单", 0);
    window->addSubview(dialog);
    // Emptied here so that the slide is the one record counted below.
    nw::resetViewAnimations();
    dialog->showDeOrderView();
    ASSERT_EQ(nw::viewAnimationLog().size(), 1u);
    EXPECT_EQ(nw::viewAnimationLog()[0].name, "View Flip");
    EXPECT_DOUBLE_EQ(nw::viewAnimationLog()[0].duration, 0.5);
    // Bits 16 and 17 of the options hold the curve; the mask drops whatever other options are set.
    EXPECT_EQ(nw::viewAnimationLog()[0].options & (3u << 16), UIViewAnimationOptionCurveEaseOut);
    EXPECT_EQ(dialog->bgView()->frame().origin.y, 176);
    advance(1);

    nw::tapView(dialog->btnCancle());
    // The frame already reads its end value, the bottom edge of the 568-point screen, while the
    // dialog stays in the window until about 0.6 s after the tap.
    EXPECT_EQ(dialog->bgView()->frame().origin.y, 568);
    advance(0.59);
    EXPECT_EQ(dialog->superview(), window);
    advance(0.02);
    EXPECT_FALSE(dialog->superview());

    auto kept = DeOrderView::initWithFrame(window->bounds(), "删除订单", 0);
    window->addSubview(kept);
    // Hiding by a direct call leaves the dialog in the window; the removal belongs to the cancel
    // tap.
    kept->hiddenDeOrderView();
    advance(2);
    EXPECT_EQ(kept->superview(), window);
}

TEST_F(ConfirmCardsTest, BaseAlertViewVariants)
{
    auto empty = BaseAlertView::initWithFrame(window->bounds(), UIColor::colorWithWhite(0, 0.4), 200, 0);
    EXPECT_FALSE(empty->btnSure());
    EXPECT_TRUE(empty->bgView()->subviews().empty());
    EXPECT_EQ(empty->bgView()->frame(), (CGRect{{30, 176}, {260, 200}}));
    EXPECT_DOUBLE_EQ(empty->bgView()->layer()->cornerRadius, 4);
    EXPECT_EQ(empty->backgroundColor(), UIColor::colorWithWhite(0, 0.4));

    auto buttons = BaseAlertView::initWithFrame(window->bounds(), UIColor::clearColor(), 180, 1);
    ASSERT_TRUE(buttons->btnSure());
    // The buttons start 60 points above the panel's lower edge: 180 - 60 = 120.
    EXPECT_EQ(buttons->btnSure()->frame().origin.y, 120);
    window->addSubview(buttons);
    buttons->showBaseAlertView();
    buttons->hiddenBaseAlertView();
    // No time passes between the call and this check: this dialog leaves at once, with no slide to
    // wait for.
    EXPECT_FALSE(buttons->superview());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
