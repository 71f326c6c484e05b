/*
 * Sends hand-made touches straight to the responder to count status bar notifications, then pushes
 * and pops on a live navigation controller to check the segue durations and transition directions.
 * The second test reads the running transition back from the navigation view's layer, so each
 * check comes right after the call and before time is advanced.
 */
#include <gtest/gtest.h>

#include "foundation/screens/app_frame.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using AppFrameTest = nw::test::UiTest;

class PortraitScreen : public UIViewController {
public:
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }
};

TEST_F(AppFrameTest, StatusBarTouchPostsOnce)
{
    int posted = 0;
    // The block captures the counter by reference, so the observer has to be removed before the
    // counter goes out of scope.
    auto token = NSNotificationCenter::defaultCenter().addObserverForName(
        kStatusBarTappedNotification, nullptr, [&](const auto&) { ++posted; });
    auto delegate = std::make_shared<QJResponder>();
    auto touchAt = [&](CGFloat y) {
        auto touch = std::make_shared<UITouch>();
        touch->windowLocation = CGPoint{100, y};
        touch->hitWindow = window;
        delegate->touchesBegan({touch}, nullptr);
    };
    touchAt(10);
    EXPECT_EQ(posted, 1);
    // One point past the status bar's height must leave the count at 1.
    touchAt(UIApplication::sharedApplication()->statusBarFrame().size.height + 1);
    EXPECT_EQ(posted, 1);
    NSNotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AppFrameTest, DurationRuleAndPushPopTransitions)
{
    // Zero selects the default of 0.38 and values above 1 are cut to 1, while 1 and 0.5 pass
    // through unchanged.
    EXPECT_DOUBLE_EQ(QJSegueViewController::normalizedDuration(0), 0.38);
    EXPECT_DOUBLE_EQ(QJSegueViewController::normalizedDuration(3), 1);
    EXPECT_DOUBLE_EQ(QJSegueViewController::normalizedDuration(1), 1);
    EXPECT_DOUBLE_EQ(QJSegueViewController::normalizedDuration(0.5), 0.5);

    auto navigation = UINavigationController::withRoot<QJNavigationController>(UIViewController::make());
    window->setRootViewController(navigation);
    advance(1);
    // Searches by type because the test does not rely on a fixed animation key; the result is null
    // when no CATransition is attached.
    auto transitionOn = [&]() -> std::shared_ptr<CATransition> {
        for (const auto& key : navigation->view()->layer()->animationKeys())
            if (auto t = std::dynamic_pointer_cast<CATransition>(navigation->view()->layer()->animationForKey(key)))
                return t;
        return nullptr;
    };
    auto screen = UIViewController::make<PortraitScreen>();
    QJSegueViewController::pushViewControllerWithNavigationController(navigation, screen);
    auto push = transitionOn();
    ASSERT_TRUE(push);
    // A push without a duration takes 0.4, not the 0.38 that the pop below takes.
    EXPECT_DOUBLE_EQ(push->duration, 0.4);
    EXPECT_EQ(push->subtype, kCATransitionFromRight);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // The front screen decides about rotation.
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    EXPECT_FALSE(navigation->shouldAutorotate());
    // Outlasts the 0.4 push, so the next lookup cannot return the old transition.
    advance(1);

    QJSegueViewController::popViewControllerWithNavigationController(navigation);
    auto pop = transitionOn();
    ASSERT_TRUE(pop);
    EXPECT_DOUBLE_EQ(pop->duration, 0.38);
    EXPECT_EQ(pop->subtype, kCATransitionFromLeft);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
