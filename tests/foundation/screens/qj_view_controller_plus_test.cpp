/*
 * Exercises the screen kit from bar construction to the ways of leaving a screen. Taps travel
 * through hit testing to the bar and then to overridable hooks, while status bar taps reach loaded
 * screens as a notification. Pops come in two visible forms, a layer transition on the navigation
 * view or a fading snapshot in the window, and the tests tell them apart by counting log entries
 * and window subviews. Those counts and end values are read right after a call, and time is then
 * advanced to see the cleanup.
 */
#include <gtest/gtest.h>

#include "foundation/screens/app_frame.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

// Records what reaches the hooks; answers the two-argument tap form only when asked to.
class RecordingScreen : public QJViewControllerPlus {
public:
    // When false, the two-argument hook declines the tap, which makes the bar go on to the form
    // that also carries the view.
    bool answerShortForm = true;
    std::vector<std::string> calls;

    void viewDidLoad() override
    {
        // The base call has to come first because it builds the bar; views set earlier would have
        // no bar to go to.
        QJViewControllerPlus::viewDidLoad();
        setLeftView(UIView::make(CGRect{{0, 0}, {35, 35}}));
        // Two views on the same side let the tests tell index 0 from index 1.
        setRightViews({UIView::make(CGRect{{0, 0}, {35, 35}}), UIView::make(CGRect{{0, 0}, {35, 35}})});
    }
    bool navgationBarPlusDidClicked(long side, long index) override
    {
        if (!answerShortForm) return false;
        calls.push_back("short " + std::to_string(side) + " " + std::to_string(index));
        return true;
    }
    bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index) override
    {
        // Records the tag as well, to show which view was handed over.
        calls.push_back("long " + std::to_string(view->tag) + " " + std::to_string(side) + " " + std::to_string(index));
        return true;
    }
    bool navgationBarPlusStatusBarDidClick() override
    {
        calls.push_back("status");
        return true;
    }
};

class ScreensPlusTest : public nw::test::UiTest {
protected:
    // A navigation controller with the system bar hidden, as the app keeps it, in the key window.
    std::shared_ptr<UINavigationController> show(const std::shared_ptr<UIViewController>& root)
    {
        // This navigation controller type passes orientation questions to its front screen and
        // takes part in the segue tests below.
        auto navigation = UINavigationController::withRoot<QJNavigationController>(root);
        navigation->setNavigationBarHidden(true, false);
        window->setRootViewController(navigation);
        advance(1);
        return navigation;
    }
    static std::shared_ptr<CATransition> lastTransition(const std::shared_ptr<UIView>& view)
    {
        // Walks the log from the newest entry back, so the latest transition wins even if older
        // ones are still recorded. Other kinds of animation are skipped, and null means none was
        // found.
        for (auto it = view->layer()->animationLog().rbegin(); it != view->layer()->animationLog().rend(); ++it)
            if (auto t = std::dynamic_pointer_cast<CATransition>(*it)) return t;
        return nullptr;
    }
};

TEST_F(ScreensPlusTest, BarIsBuiltAtLoadAndTheSettersForwardToIt)
{
    auto screen = UIViewController::make<QJViewControllerPlus>();
    screen->setCenterTitle("早");  // before the view: kept, but reaches no bar
    screen->setMargin(9);
    // The comma operator forces the view to load before the weak bar pointer is locked; in the
    // other order the bar would not exist yet.
    auto bar = (screen->view(), screen->navBarView.lock());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), screen->view());
    EXPECT_EQ(bar->frame(), (CGRect{{0, 0}, {320, 64}}));
    // The cast converts the screen to its protocol base, so that the same base pointer is compared
    // on both sides even if that base lies at an offset inside the object.
    EXPECT_EQ(bar->delegate.lock().get(), static_cast<QJNavgationBarProtocol*>(screen.get()));
    EXPECT_EQ(screen->edgesForExtendedLayout, unsigned(UIRectEdgeNone));
    EXPECT_EQ(screen->centerTitle(), "早");
    // The title set before loading is still returned by the screen, yet the bar has made no label
    // for it. The margin of 9 likewise left the bar at 0.
    EXPECT_FALSE(bar->lblTitle());
    EXPECT_EQ(bar->margin(), 0);

    screen->setBackgroundColor(UIColor::redColor());
    screen->setAlpha(0.5);
    screen->setShadowColor(UIColor::blueColor());
    screen->setCenterTitle("晚");
    EXPECT_EQ(bar->backgroundColor(), UIColor::redColor());
    // The background colour goes to the bar alone and leaves the screen's own view without one.
    EXPECT_EQ(screen->view()->backgroundColor(), std::nullopt);
    EXPECT_EQ(bar->alpha(), 0.5);
    EXPECT_EQ(bar->lineView()->backgroundColor(), UIColor::blueColor());
    // Setting a title now that the bar exists creates the label that was absent above.
    EXPECT_EQ(bar->lblTitle()->text(), "晚");

    // A content view added later lies above the bar until the bar is put above it.
    auto content = UIView::make(CGRect{{0, 0}, {320, 568}});
    screen->view()->addSubview(content);
    screen->setAboveToView(content);
    EXPECT_EQ(screen->view()->subviews().back(), bar);

    EXPECT_EQ(screen->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    EXPECT_TRUE(screen->shouldAutorotate());
}

TEST_F(ScreensPlusTest, BarTapsReachTheHooksThroughHitTesting)
{
    auto screen = UIViewController::make<RecordingScreen>();
    show(screen);
    auto bar = screen->navBarView.lock();
    ASSERT_TRUE(bar);
    pump();

    nw::tapView(screen->rightViews()[1]);
    nw::tapView(screen->leftView());
    // The first number is the side, 2 for right and 0 for left, and the second is the index within
    // it. The second right view therefore gives "short 2 1".
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"short 2 1", "short 0 0"}));

    // Without the short form the tapped view comes along.
    screen->calls.clear();
    screen->answerShortForm = false;
    nw::tapView(screen->rightViews()[0]);
    // Tag 300 belongs to the first right view, followed by side 2 and index 0. No short entry
    // appears because the declining hook returns before recording.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"long 300 2 0"}));
}

TEST_F(ScreensPlusTest, StatusBarTapReachesEveryLoadedScreen)
{
    auto delegate = std::make_shared<QJResponder>();
    // The responder turns a touch in the status bar into the notification, so it has to be in
    // place before the tap.
    UIApplication::sharedApplication()->setDelegate(delegate);
    auto first = UIViewController::make<RecordingScreen>();
    auto second = UIViewController::make<RecordingScreen>();
    auto navigation = show(first);
    // The second screen covers the first, but both views are loaded, and the covered one must
    // still get the notification.
    navigation->pushViewController(second, false);
    advance(1);

    nw::tapAt({160, 10});
    EXPECT_EQ(first->calls, (std::vector<std::string>{"status"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"status"}));

    // Just below the status bar the touch lands on the screen's own bar, not on the status bar.
    const CGFloat below = UIApplication::sharedApplication()->statusBarFrame().size.height + 1;
    nw::tapAt({160, below});
    // Each list still holds just the entry from the first tap.
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
}

TEST_F(ScreensPlusTest, PushAndPopDurations)
{
    auto root = UIViewController::make<QJViewControllerPlus>();
    auto navigation = show(root);
    struct Case {
        double asked, used;
    };
    // The -1 is a marker for calling the overload without a duration, which uses 0.5 in both
    // directions. The other rows follow the clamping rule: 0 becomes 0.38, 3 is cut to 1 and 0.7
    // is kept.
    for (const Case& c : {Case{-1, 0.5}, Case{0, 0.38}, Case{3, 1}, Case{0.7, 0.7}}) {
        SCOPED_TRACE(c.asked);
        auto next = UIViewController::make<QJViewControllerPlus>();
        if (c.asked < 0) root->pushViewController(next);
        else root->pushViewController(next, c.asked);
        auto push = lastTransition(navigation->view());
        ASSERT_TRUE(push);
        EXPECT_DOUBLE_EQ(push->duration, c.used);
        EXPECT_EQ(push->type, kCATransitionPush);
        EXPECT_EQ(push->subtype, kCATransitionFromRight);
        EXPECT_EQ(navigation->viewControllers().back(), next);
        // One second covers the longest duration in the table, so the push has ended before the
        // pop begins.
        advance(1);

        if (c.asked < 0) next->popViewController();
        else next->popViewControllerWithDuration(c.asked);
        auto pop = lastTransition(navigation->view());
        ASSERT_TRUE(pop);
        // Push and pop have equal durations within a row, so a distinct object is needed to show
        // that the pop added its own transition.
        EXPECT_NE(pop, push);
        EXPECT_DOUBLE_EQ(pop->duration, c.used);
        EXPECT_EQ(pop->subtype, kCATransitionFromLeft);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        advance(1);
    }
}

TEST_F(ScreensPlusTest, SnapshotPopsMoveAndFadeThenLeave)
{
    auto root = UIViewController::make<QJViewControllerPlus>();
    auto navigation = show(root);
    const CGFloat W = 320, H = 568;
    struct Case {
        long style;
        CGRect end;
    };
    // Each row pairs a style with the frame the snapshot ends in. Styles 1 to 4 collapse it to
    // zero width or height beyond one screen edge, and 5 to 8 shrink it to a fifth in a corner;
    // style 8 ends at {256, 454.4} with size {64, 113.6}. Style 9 only fades in place. Style 11
    // grows to {480, 852} from {-80, -142}, which keeps the centre at {160, 284}, and 42 flattens
    // to a line at y = 284.
    for (const Case& c : {Case{1, {{-W, 0}, {0, H}}}, Case{2, {{2 * W, 0}, {0, H}}}, Case{3, {{0, -H}, {W, 0}}},
                          Case{4, {{0, 2 * H}, {W, 0}}}, Case{5, {{0, 0}, {0.2 * W, 0.2 * H}}},
                          Case{6, {{0, 0.8 * H}, {0.2 * W, 0.2 * H}}}, Case{7, {{0.8 * W, 0}, {0.2 * W, 0.2 * H}}},
                          Case{8, {{0.8 * W, 0.8 * H}, {0.2 * W, 0.2 * H}}}, Case{9, {{0, 0}, {W, H}}},
                          Case{11, {{-W / 4, -H / 4}, {1.5 * W, 1.5 * H}}}, Case{42, {{0, H / 2}, {W, 0}}}}) {
        SCOPED_TRACE(c.style);
        navigation->pushViewController(UIViewController::make<QJViewControllerPlus>(), false);
        advance(1);
        // Both counts are taken after the push has settled, so later differences come from the pop
        // alone.
        const std::size_t before = window->subviews().size();
        const std::size_t transitions = navigation->view()->layer()->animationLog().size();
        QJSegueViewController::popViewControllerWithNavigationController(navigation, 0.6, c.style);
        // The stack shrinks at once; only the snapshot of the old screen stays behind to animate.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_EQ(navigation->view()->layer()->animationLog().size(), transitions);  // no layer transition
        ASSERT_EQ(window->subviews().size(), before + 1);
        // The snapshot is added last, which puts it above the window's other views.
        auto snapshot = std::dynamic_pointer_cast<UIImageView>(window->subviews().back());
        ASSERT_TRUE(snapshot);
        ASSERT_TRUE(snapshot->image());
        EXPECT_EQ(snapshot->image()->size(), (CGSize{W, H}));
        // Frame and alpha already hold their end values while the animation runs, so the
        // destination can be checked without waiting.
        const CGRect f = snapshot->frame();
        // A tolerance is used because products such as 0.8 * 568 need not be exact in floating
        // point.
        EXPECT_NEAR(f.origin.x, c.end.origin.x, 1e-9);
        EXPECT_NEAR(f.origin.y, c.end.origin.y, 1e-9);
        EXPECT_NEAR(f.size.width, c.end.size.width, 1e-9);
        EXPECT_NEAR(f.size.height, c.end.size.height, 1e-9);
        EXPECT_EQ(snapshot->alpha(), 0);
        // At 0.59 of the 0.6 seconds the snapshot must still be in the window, and at 0.61 it must
        // be gone.
        advance(0.59);
        EXPECT_EQ(snapshot->superview(), window);
        advance(0.02);
        EXPECT_FALSE(snapshot->superview());
    }
}

TEST_F(ScreensPlusTest, FramedPopUsesTheTransitionWhenTheFrameHoldsTheOrigin)
{
    auto root = UIViewController::make<QJViewControllerPlus>();
    auto navigation = show(root);
    // Both frames lead to the sideways transition: the zero rectangle sits at the origin, and the
    // other spans -10 to 40 on each axis with the origin inside.
    for (CGRect frame : {CGRectZero, CGRect{{-10, -10}, {50, 50}}}) {
        navigation->pushViewController(UIViewController::make<QJViewControllerPlus>(), false);
        advance(1);
        const std::size_t before = window->subviews().size();
        QJSegueViewController::popViewControllerWithNavigationController(navigation, frame);
        auto pop = lastTransition(navigation->view());
        ASSERT_TRUE(pop);
        EXPECT_EQ(pop->subtype, kCATransitionFromLeft);
        EXPECT_DOUBLE_EQ(pop->duration, 0.38);
        // An unchanged subview count shows that no snapshot was made.
        EXPECT_EQ(window->subviews().size(), before);
        advance(1);
    }

    navigation->pushViewController(UIViewController::make<QJViewControllerPlus>(), false);
    advance(1);
    // This frame starts at {10, 10} and leaves the origin outside, so the snapshot form is used,
    // with the given frame as its destination.
    QJSegueViewController::popViewControllerWithNavigationController(navigation, 0.5, CGRect{{10, 10}, {100, 100}});
    auto snapshot = window->subviews().back();
    EXPECT_EQ(snapshot->frame(), (CGRect{{10, 10}, {100, 100}}));
    EXPECT_EQ(snapshot->alpha(), 0);
    // The full 0.5 seconds is enough for removal, with no extra step of time.
    advance(0.5);
    EXPECT_FALSE(snapshot->superview());
}

TEST_F(ScreensPlusTest, ReadyMadeFlavours)
{
    auto home = UIViewController::make<QJBaseViewController>();
    auto navigation = UINavigationController::withRoot<QJNavigationController>(home);
    window->setRootViewController(navigation);
    advance(1);
    // Nothing in this test hides the system bar, so the screen has to do it while being shown.
    EXPECT_TRUE(navigation->navigationBarHidden());
    ASSERT_TRUE(home->centerView());
    // The centre image is centred at x = 160 (124 + 72 / 2) and y = 42 (28 + 28 / 2).
    EXPECT_EQ(home->centerView()->frame(), (CGRect{{124, 28}, {72, 28}}));
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(home->centerView())->image());
    ASSERT_TRUE(home->rightView());
    // The right view ends 10 points from the edge (275 + 35 = 310) and shares the centre image's
    // middle line, as 24.5 + 17.5 = 42.
    EXPECT_EQ(home->rightView()->frame(), (CGRect{{275, 24.5}, {35, 35}}));
    EXPECT_EQ(home->navBarView.lock()->lineView()->backgroundColor(), UIColor::colorWithRGB(0xE6E6E6));
    // Both containers let the kit screen decide: portrait only.
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    auto tabs = UIViewController::make<QJTabBarController>();
    // The question now passes through two containers, from the tabs to the navigation controller
    // and on to its front screen.
    tabs->setViewControllers({navigation});
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));

    auto back = UIViewController::make<QJBackViewController>();
    navigation->pushViewController(back, false);
    advance(1);
    ASSERT_TRUE(back->leftView());
    EXPECT_EQ(back->leftView()->frame(), (CGRect{{5, 24.5}, {35, 35}}));
    EXPECT_EQ(back->view()->backgroundColor(), UIColor::whiteColor());
    EXPECT_EQ(back->navBarView.lock()->backgroundColor(), UIColor::whiteColor());
    auto button = std::dynamic_pointer_cast<UIButton>(back->leftView());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->imageForState(UIControlStateNormal));

    // The back arrow pops with the system's animation, not with a segue transition.
    const std::size_t transitions = navigation->view()->layer()->animationLog().size();
    nw::tapView(back->leftView());
    // Checked before time advances, since a segue transition would have been logged as soon as the
    // tap was handled.
    EXPECT_EQ(navigation->view()->layer()->animationLog().size(), transitions);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ScreensPlusTest, OlderBaseDecoratesTheSystemBar)
{
    // The root is a plain controller, so the changes to the system bar checked below come from the
    // pushed screen.
    auto root = UIViewController::make();
    auto navigation = UINavigationController::withRootViewController(root);
    window->setRootViewController(navigation);
    advance(1);
    auto screen = UIViewController::make<QJViewController>();
    navigation->pushViewController(screen, false);
    advance(1);
    auto systemBar = navigation->navigationBar();
    ASSERT_FALSE(systemBar->subviews().empty());
    // The added line is one point high and starts at the bar's full height, so it lies directly
    // beneath the bar.
    EXPECT_EQ(systemBar->subviews().back()->frame(), (CGRect{{0, systemBar->frame().size.height}, {320, 1}}));
    EXPECT_EQ(systemBar->backgroundColor(), UIColor::clearColor());

    auto arrow = UIView::make(CGRect{{0, 0}, {35, 35}});
    screen->setLeftView(arrow);
    screen->setCenterTitle("旧");
    // Here the setters feed the navigation item, so the system bar shows the view and title
    // instead of a bar owned by the screen.
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem->customView, arrow);
    EXPECT_EQ(screen->navigationItem()->title, "旧");
    // Setting the left view attaches exactly one recognizer to it, and that recognizer performs
    // the pop.
    ASSERT_EQ(arrow->gestureRecognizers().size(), 1u);
    // Fires the recognizer directly, so the result does not depend on where the arrow is laid out.
    arrow->gestureRecognizers()[0]->simulate(UIGestureRecognizerStateRecognized);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
