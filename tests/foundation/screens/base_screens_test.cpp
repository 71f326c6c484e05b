/*
 * Loads the sibling base screens and checks what they share and where they differ: hook order, bar
 * geometry, title font and button behaviour. Calling view() triggers loading, which builds the bar
 * and then runs initViews before initData. The last test puts two screens in a navigation
 * controller and taps their buttons to separate the left button, which pops, from the right one,
 * which leaves the stack alone.
 */
#include <gtest/gtest.h>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

// Records the order of the hooks and what was in place when each ran.
template <class Base>
class HookedScreen : public Base {
public:
    std::vector<std::string> order;
    // Stays at -1 if the hook never ran or the base has no page counter, so a checked value of 1
    // must have come from the base.
    long pageAtViews = -1;
    bool barAtViews = false;

    void initViews() override
    {
        order.push_back("views");
        // Requires the bar to be attached to the view already, not merely created.
        barAtViews = this->imgViewBg && this->imgViewBg->superview() == this->view();
        // The test depends on the template parameter, so a base without the counter still compiles
        // and skips the assignment.
        if constexpr (requires { this->pageIndex; }) pageAtViews = this->pageIndex;
    }
    void initData() override { order.push_back("data"); }
};

using BaseScreensTest = nw::test::UiTest;

TEST_F(BaseScreensTest, HooksRunAfterTheBarWithPageCountersAtOne)
{
    auto screen = UIViewController::make<HookedScreen<BaseViewController>>();
    // Making the screen is not enough: the first access to its view runs the hooks.
    screen->view();
    EXPECT_EQ(screen->order, (std::vector<std::string>{"views", "data"}));
    EXPECT_TRUE(screen->barAtViews);
    EXPECT_EQ(screen->pageAtViews, 1);
    EXPECT_EQ(screen->pageIndex2, 1);
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets);

    auto nav = UIViewController::make<HookedScreen<BaseNavViewController>>();
    nav->view();
    EXPECT_EQ(nav->pageAtViews, 1);
    auto mall = UIViewController::make<HookedScreen<BaseMallViewController>>();
    mall->view();
    EXPECT_EQ(mall->order, (std::vector<std::string>{"views", "data"}));
    EXPECT_TRUE(mall->barAtViews);
}

TEST_F(BaseScreensTest, BarLayoutOfTheSiblings)
{
    auto plain = UIViewController::make<BaseViewController>();
    plain->view();
    // The title is centred on the 320-point width, as 95 + 130 / 2 = 160.
    EXPECT_EQ(plain->labelTitle->frame(), (CGRect{{95, 28}, {130, 28}}));
    EXPECT_EQ(plain->labelTitle->font.pointSize(), 18);
    EXPECT_EQ(plain->btnLeft->frame(), (CGRect{{5, 20}, {44, 44}}));
    // This right button ends flush with the screen edge (276 + 44 = 320); the later siblings end
    // at 315 and 310.
    EXPECT_EQ(plain->btnRight->frame(), (CGRect{{276, 20}, {44, 44}}));
    EXPECT_TRUE(plain->btnRight->hidden());
    EXPECT_TRUE(plain->imgLine->hidden());

    auto nav = UIViewController::make<BaseNavViewController>();
    nav->view();
    EXPECT_EQ(nav->btnRight->frame(), (CGRect{{271, 20}, {44, 44}}));
    EXPECT_FALSE(nav->btnRight->hidden());
    EXPECT_FALSE(nav->imgLine->hidden());
    EXPECT_EQ(nav->imgViewBg->backgroundColor(), UIColor::whiteColor());

    auto mall = UIViewController::make<BaseMallViewController>();
    mall->view();
    EXPECT_EQ(mall->btnLeft->frame(), (CGRect{{0, 20}, {44, 44}}));
    EXPECT_EQ(mall->btnRight->frame(), (CGRect{{266, 20}, {44, 44}}));
    EXPECT_EQ(mall->labelTitle->font.pointSize(), 18);
    EXPECT_EQ(mall->labelTitle->textColor, UIColor::blackColor());

    // The profile is switched before a new screen is made and loaded, because the title size is
    // checked on a fresh bar: 20 for this profile and 18 for the next.
    UIScreen::setProfile(nw::ScreenProfile::phone55());
    auto large = UIViewController::make<BaseMallViewController>();
    large->view();
    EXPECT_EQ(large->labelTitle->font.pointSize(), 20);
    UIScreen::setProfile(nw::ScreenProfile::phone47());
    auto medium = UIViewController::make<BaseMallViewController>();
    medium->view();
    EXPECT_EQ(medium->labelTitle->font.pointSize(), 18);
}

TEST_F(BaseScreensTest, BackPopsAndTheRightButtonOnlyLogs)
{
    auto root = UIViewController::make<BaseNavViewController>();
    auto navigation = UINavigationController::withRootViewController(root);
    navigation->setNavigationBarHidden(true, false);  // the screens draw their own bar
    window->setRootViewController(navigation);
    auto pushed = UIViewController::make<BaseNavViewController>();
    // The back button needs a screen beneath it, so the tests tap the pushed screen and not the
    // root.
    navigation->pushViewController(pushed, false);
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);

    nw::LogCapture log;
    // The tap must come back with the button itself, so a view covering it would fail the check.
    EXPECT_EQ(nw::tapView(pushed->btnRight), pushed->btnRight);
    EXPECT_TRUE(log.contains("点击右按钮"));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // Starts from the light style so that finding the default style afterwards proves the way back
    // changed it.
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent);
    EXPECT_EQ(nw::tapView(pushed->btnLeft), pushed->btnLeft);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleDefault);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
