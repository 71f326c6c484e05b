/*
 * Puts the tab controller into a key window and checks its five tabs, the mall that is presented
 * over them, and screens pushed from the app shell. Taps go to the buttons of the custom bar,
 * followed by a pump and a second of simulated time, so that state is read after transitions. Root
 * screens come from the registry by class name, and a placeholder appears where a name is not
 * registered; tests therefore change the registry before install().
 */
#include <gtest/gtest.h>

#include "app/root/placeholder_screen.hpp"
#include "app/root/root_view_controller.hpp"
#include "app-kit/routing/typed_jump.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class RootTabsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = UIView::make<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window and the controllers it holds are released while what
        // AppTest::SetUp prepared is still in place.
        window.reset();
        AppTest::TearDown();
    }
    // The window keeps the controller as its root; the returned pointer lets a test inspect the
    // same instance.
    std::shared_ptr<RootViewController> install()
    {
        auto root = UIViewController::make<RootViewController>();
        window->setRootViewController(root);
        pump();
        return root;
    }
    // The screen at the root of tab `index`.
    static std::shared_ptr<UIViewController> tabRoot(RootViewController& root, std::size_t index)
    {
        // Null when the tab is not a navigation controller. front() is the bottom of the stack, so
        // screens pushed later do not change the answer; `index` must be below the number of tabs.
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(root.viewControllers()[index]);
        return navigation ? navigation->viewControllers().front() : nullptr;
    }
    // Presses the bar's button instead of setting selectedIndex, so the controller's own rule for
    // the mall tab takes part.
    void tapTab(RootViewController& root, long index)
    {
        tapView(root.tabbar->buttonAt(index));
        pump();
        advance(1.0);
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(RootTabsTest, FiveTabsOfRegisteredScreensInHiddenBarNavigations)
{
    auto root = install();
    ASSERT_EQ(root->viewControllers().size(), 5u);
    // In tab order. The mall tab at index 3 has a web screen as its root, yet tapping it presents
    // "RQMallRootVC" instead, as a later test shows.
    const std::vector<std::string> classes{"DOVuzaViewController", "ChannelHomeViewController",
                                           "QJSquareViewController", "RQMallWebViewController", "RQMyViewController"};
    for (std::size_t i = 0; i < classes.size(); ++i) {
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(root->viewControllers()[i]);
        ASSERT_TRUE(navigation);
        EXPECT_TRUE(navigation->navigationBarHidden());
        EXPECT_EQ(recorded(tabRoot(*root, i))->className, classes[i]);
    }
    // The navigation class differs by tab: the first and third use QJNavigationController, the
    // second does not.
    EXPECT_TRUE(std::dynamic_pointer_cast<QJNavigationController>(root->viewControllers()[0]));
    EXPECT_FALSE(std::dynamic_pointer_cast<QJNavigationController>(root->viewControllers()[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<QJNavigationController>(root->viewControllers()[2]));
    // The custom bar covers the system bar, with the five titles.
    EXPECT_EQ(root->tabbar->superview(), root->tabBar());
    EXPECT_EQ(root->tabbar->frame(), root->tabBar()->bounds());
    std::vector<std::string> titles;
    for (long i = 0; i < 5; ++i) titles.push_back(root->tabbar->titleLabelAt(i)->text());
    EXPECT_EQ(titles, (std::vector<std::string>{"新闻", "政务", "广场", "商城", "我"}));
}

TEST_F(RootTabsTest, TabsWithoutARegisteredRootShowAPlaceholderWithTheirTitle)
{
    // Emptied before install(), so that building the tabs finds no registered class for their
    // roots.
    ScreenRegistry::reset();
    auto root = install();
    for (std::size_t i = 0; i < 5; ++i) {
        auto placeholder = std::dynamic_pointer_cast<app::PlaceholderScreen>(tabRoot(*root, i));
        ASSERT_TRUE(placeholder);
        // Asking for the view makes the controller load it, as in UIKit, before its title and left
        // view are read.
        placeholder->view();
        EXPECT_EQ(placeholder->centerTitle(), root->tabbar->titleLabelAt(static_cast<long>(i))->text());
        // A tab root has nothing to go back to, so it shows no left view; the presented mall
        // placeholder below does have one.
        EXPECT_FALSE(placeholder->leftView());
    }
}

TEST_F(RootTabsTest, TheMallPresentsOverTheTabsWithoutMovingTheSelection)
{
    // Guards the mall tab: it presents the native mall each time and never becomes selected.
    auto root = install();
    // Moves away from the first tab, so that an unchanged selection of 1 cannot be confused with a
    // reset to 0.
    tapTab(*root, 1);
    EXPECT_EQ(root->selectedIndex(), 1u);

    tapTab(*root, RootViewController::kMallIndex);
    EXPECT_EQ(root->selectedIndex(), 1u);
    // The buttons carry their own selected state, so it is checked apart from selectedIndex; the
    // two could drift apart.
    EXPECT_TRUE(root->tabbar->buttonAt(1)->selected());
    EXPECT_FALSE(root->tabbar->buttonAt(RootViewController::kMallIndex)->selected());
    auto mall = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(mall);
    EXPECT_TRUE(mall->navigationBarHidden());
    EXPECT_EQ(recorded(mall->topViewController())->className, "RQMallRootVC");

    // The first mall has to be gone before the second tap, since a controller presents one screen
    // at a time.
    mall->dismissViewControllerAnimated(false);
    pump();
    advance(1.0);
    tapTab(*root, RootViewController::kMallIndex);
    auto again = root->presentedViewController();
    ASSERT_TRUE(again);
    // `mall` still keeps the first instance alive, so a new one cannot reuse its address and the
    // pointers differ reliably.
    EXPECT_NE(again, mall);

    // Tapping the selected tab keeps it.
    again->dismissViewControllerAnimated(false);
    pump();
    tapTab(*root, 1);
    EXPECT_EQ(root->selectedIndex(), 1u);
}

TEST_F(RootTabsTest, TheMallPlaceholderIsDismissedByItsBackButton)
{
    // Removes just this name, so the tabs keep their registered roots and the placeholder appears
    // in the presented mall alone.
    ScreenRegistry::unregisterScreen("RQMallRootVC");
    auto root = install();
    tapTab(*root, RootViewController::kMallIndex);
    auto mall = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(mall);
    auto placeholder = std::dynamic_pointer_cast<app::PlaceholderScreen>(mall->topViewController());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->centerTitle(), "商城");
    ASSERT_TRUE(placeholder->leftView());
    // The left view is the way out of the presented screen: tapping it must dismiss the whole
    // navigation, which the empty presentedViewController confirms.
    tapView(placeholder->leftView());
    pump();
    advance(1.0);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(RootTabsTest, ShellPushesLandOnTheNewsTabWhateverTabIsSelected)
{
    auto root = install();
    // Selects the last tab first, so that the push is aimed at a stack that is not on screen.
    tapTab(*root, 4);
    // The jump type "livelist" resolves to RQLiveListController, which goes onto the news stack
    // without changing the selection.
    app::pushJumpScreen(root->newsNavigationController(), app::shellScreenForJump({{"type", "livelist"}}));
    pump();
    advance(1.0);
    EXPECT_EQ(root->selectedIndex(), 4u);
    EXPECT_EQ(recorded(root->newsNavigationController()->topViewController())->className, "RQLiveListController");
    auto me = std::dynamic_pointer_cast<UINavigationController>(root->viewControllers()[4]);
    // A stack of one proves that the push did not land in the tab the user is looking at.
    EXPECT_EQ(me->viewControllers().size(), 1u);
    // Shown when the news tab is chosen, with the bottom bar hidden.
    tapTab(*root, 0);
    EXPECT_TRUE(root->tabBar()->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
