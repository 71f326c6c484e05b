/*
 * Shows progress HUDs over a view and checks how they stack, when they leave and whether they
 * block touches. Hiding without animation removes a HUD at once, while an animated hide keeps it
 * in place until the fade has run on the test clock. The delegate and the completion block are
 * counted to show that each is told once.
 */
#include "platform/ui/progress_hud.hpp"

#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::ProgressHud;
using nw::test::UiTest;

struct Hidden : nw::ProgressHudDelegate {
    int count = 0;
    void hudWasHidden(ProgressHud&) override { ++count; }
};

class ProgressHudTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        page = UIView::make(CGRectMake(0, 64, 320, 504));
        window->addSubview(page);
    }
    std::shared_ptr<UIView> page;
};

TEST_F(ProgressHudTest, EachShowAddsOneAndEachHideRemovesOne)
{
    auto first = ProgressHud::showHUDAddedTo(page, true);
    first->setLabelText("加载中");
    auto second = ProgressHud::showHUDAddedTo(page, false);
    EXPECT_EQ(ProgressHud::allHUDsForView(page).size(), 2u);
    EXPECT_EQ(ProgressHud::HUDForView(page), second);
    // The HUD fills the view in the view's own coordinates, so it starts at y 0 although the page
    // itself starts at 64.
    EXPECT_EQ(first->frame(), page->bounds());

    // The newest HUD goes first, which leaves the one added before it.
    EXPECT_TRUE(ProgressHud::hideHUDForView(page, false));
    EXPECT_EQ(ProgressHud::allHUDsForView(page), std::vector<std::shared_ptr<ProgressHud>>{first});
    EXPECT_TRUE(ProgressHud::hideHUDForView(page, true));
    EXPECT_EQ(ProgressHud::allHUDsForView(page).size(), 1u) << "fading out";
    EXPECT_FALSE(ProgressHud::hideHUDForView(page, true)) << "the fading one is not hidden twice";
    advance(ProgressHud::kFadeDuration);
    EXPECT_TRUE(ProgressHud::allHUDsForView(page).empty());
    EXPECT_FALSE(ProgressHud::hideHUDForView(page, false)) << "a view without a HUD: nothing";
}

TEST_F(ProgressHudTest, HidesAfterItsDelayOnTheClock)
{
    auto hidden = std::make_shared<Hidden>();
    auto hud = ProgressHud::showHUDAddedTo(window, false);
    hud->mode = nw::ProgressHudMode::Text;
    hud->delegate = hidden;
    int completions = 0;
    hud->completionBlock = [&] { ++completions; };
    // The delay and the fade add up: the HUD is still in place at 1.9 s and gone at 2.0 s plus the
    // fade.
    hud->hide(true, 2.0);
    advance(1.9);
    EXPECT_EQ(hud->superview(), window);
    advance(0.1 + ProgressHud::kFadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(hidden->count, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ProgressHudTest, TakesTheTouchesOfTheCoveredViewUnlessTold)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 320, 504));
    int taps = 0;
    button->addTarget(nullptr, "tap", [&](const auto&) { ++taps; }, UIControlEventTouchUpInside);
    page->addSubview(button);

    auto hud = ProgressHud::showHUDAddedTo(page, false);
    nw::tapAt({160, 300});
    EXPECT_EQ(taps, 0);
    // The HUD stays on screen but no longer takes touches, so the same tap now reaches the button
    // beneath it.
    hud->userInteractionEnabled = false;
    nw::tapAt({160, 300});
    EXPECT_EQ(taps, 1);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
