/*
 * Builds controller trees on a test window and checks the order of appearance callbacks, who owns
 * which view and controller, where touches go, and what is released when the interface ends.
 * Screen appends its callbacks to the shared g_log, and take() hands that log over and empties it,
 * so an expected list covers just the calls since the log was last emptied. A test usually sets a
 * root controller, calls pump() to run the queued work, and uses advance() to carry animated
 * transitions to their end. Checks placed before pump() or advance() pin down what happens inside
 * the call itself.
 */
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/ui_reset.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Screens and completion blocks write to this one log, so the order between a callback and a
// completion can be checked too.
std::vector<std::string> g_log;

// The overrides ignore the animated flag, so animated and plain transitions leave the same entries
// and differ only in when these arrive.
class Screen : public UIViewController {
public:
    std::string name = "?";
    void viewDidLoad() override { g_log.push_back(name + ".load"); }
    void viewWillAppear(bool) override { g_log.push_back(name + ".willAppear"); }
    void viewDidAppear(bool) override { g_log.push_back(name + ".didAppear"); }
    void viewWillDisappear(bool) override { g_log.push_back(name + ".willDisappear"); }
    void viewDidDisappear(bool) override { g_log.push_back(name + ".didDisappear"); }
};

// The name is set after construction, which is early enough because making a controller does not
// load its view. Had viewDidLoad run inside make, it would have logged "?.load".
std::shared_ptr<Screen> screen(const std::string& name)
{
    auto s = UIViewController::make<Screen>();
    s->name = name;
    return s;
}

class ViewControllerTest : public UiTest {
protected:
    // The log outlives each test, so it is emptied here, after the base setup, to start every test
    // with no entries left by an earlier one.
    void SetUp() override
    {
        UiTest::SetUp();
        g_log.clear();
    }
    std::vector<std::string> take()
    {
        auto out = g_log;
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST_F(ViewControllerTest, ViewIsLazyAndLoadsOnce)
{
    auto a = screen("a");
    a->setTitle("首页");
    // Setting a title must not build the view. Only the first view() call below does that, and the
    // second returns the same object without another load entry.
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(g_log.empty());
    auto v = a->view();
    EXPECT_EQ(a->view(), v);
    EXPECT_EQ(take(), Log{"a.load"});
    // The view has its full size although no window holds it yet.
    EXPECT_EQ(v->frame(), CGRectMake(0, 0, 320, 568));
    // The responder chain leads from a controller's root view to the controller.
    EXPECT_EQ(v->nextResponder(), a);
}

TEST_F(ViewControllerTest, AppearanceOrderAcrossPushPopAndPopToRoot)
{
    auto a = screen("a"), b = screen("b"), c = screen("c");
    auto nav = UINavigationController::withRootViewController(a);
    window->setRootViewController(nav);
    pump();
    EXPECT_EQ(take(), (Log{"a.load", "a.willAppear", "a.didAppear"}));

    // In an animated push the load and both "will" callbacks run inside the call, and the stack
    // already reports b on top. The "did" pair waits until the transition's duration has passed.
    nav->pushViewController(b, true);
    EXPECT_EQ(take(), (Log{"b.load", "a.willDisappear", "b.willAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    advance(kControllerTransitionDuration);
    EXPECT_EQ(take(), (Log{"a.didDisappear", "b.didAppear"}));
    EXPECT_EQ(b->navigationController(), nav);

    nav->pushViewController(c, false);
    pump();
    EXPECT_EQ(take(), (Log{"c.load", "b.willDisappear", "c.willAppear", "b.didDisappear", "c.didAppear"}));

    // The removed controllers come back in stack order, lowest first. Only c and a log anything: b
    // was already covered by c, so it neither appears nor disappears on the way down.
    auto popped = nav->popToRootViewControllerAnimated(true);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{b, c}));
    advance(1);
    EXPECT_EQ(take(), (Log{"c.willDisappear", "a.willAppear", "c.didDisappear", "a.didAppear"}));
    EXPECT_EQ(c->parentViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays
    EXPECT_EQ(a->view()->superview(), nav->view());
    // view() would load a missing view, so isViewLoaded() is asked first to keep the check from
    // creating what it looks for.
    EXPECT_EQ(b->isViewLoaded() ? b->view()->superview() : nullptr, nullptr);
}

TEST_F(ViewControllerTest, ModalPresentAndDismissRunCompletionsAfterTheCalls)
{
    auto a = screen("a"), m = screen("m"), m2 = screen("m2");
    window->setRootViewController(a);
    pump();
    take();
    // The completion logs to the same list, which shows that it runs after both "did" callbacks
    // and not when the call returns.
    a->presentViewController(m, true, [] { g_log.push_back("presented"); });
    EXPECT_EQ(take(), (Log{"m.load", "a.willDisappear", "m.willAppear"}));
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), a);
    advance(kControllerTransitionDuration);
    EXPECT_EQ(take(), (Log{"a.didDisappear", "m.didAppear", "presented"}));
    EXPECT_EQ(m->view()->window(), window);

    // A second presentation from the root goes on top of the first. Dismissing from the first
    // takes only what it presents; from the root, both.
    a->presentViewController(m2, false);
    pump();
    take();
    // The call was made on a, but a already presents m, so m2 hangs from m, the topmost controller
    // of the chain.
    EXPECT_EQ(m->presentedViewController(), m2);
    // Because m presents m2 here, this dismisses m2 and m stays up. Further down m presents
    // nothing, and the same call then dismisses m itself.
    m->dismissViewControllerAnimated(false);
    pump();
    EXPECT_EQ(take(), (Log{"m2.willDisappear", "m.willAppear", "m2.didDisappear", "m.didAppear"}));
    a->presentViewController(m2, false);
    pump();
    take();
    a->dismissViewControllerAnimated(true, [] { g_log.push_back("dismissed"); });
    // The link is cleared as soon as the call returns, while the animated dismissal is still to
    // run.
    EXPECT_EQ(a->presentedViewController(), nullptr);
    advance(1);
    auto log = take();
    // Two controllers leave at once. Only the first entry, the last entry and the return of a are
    // fixed here; the order of the entries between them is left open.
    EXPECT_EQ(log.front(), "m2.willDisappear");
    EXPECT_EQ(log.back(), "dismissed");
    EXPECT_NE(std::find(log.begin(), log.end(), "a.didAppear"), log.end());
    EXPECT_EQ(m2->view()->window(), nullptr);

    // The presented controller dismissing itself.
    a->presentViewController(m, false);
    pump();
    take();
    m->dismissViewControllerAnimated(false, [] { g_log.push_back("done"); });
    pump();
    // There is no "m.load" when m is presented again or dismissed, since its view stays loaded
    // between presentations.
    EXPECT_EQ(take(), (Log{"m.willDisappear", "a.willAppear", "m.didDisappear", "a.didAppear", "done"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

// Refuses the controller at index 2 and counts the refusals. It compares addresses, and it indexes
// without a check, so the tab controller must hold at least three controllers.
class VetoThird : public UITabBarControllerDelegate {
public:
    int vetoed = 0;
    bool shouldSelectViewController(UITabBarController& tab, UIViewController& c) override
    {
        if (&c == tab.viewControllers()[2].get()) {
            ++vetoed;
            return false;
        }
        return true;
    }
};

TEST_F(ViewControllerTest, TabSwitchAppearanceBarFrameAndDelegateVeto)
{
    auto a = screen("a"), b = screen("b"), c = screen("c");
    auto tab = UIViewController::make<UITabBarController>();
    tab->setViewControllers({a, b, c});
    window->setRootViewController(tab);
    pump();
    EXPECT_EQ(take(), (Log{"a.load", "a.willAppear", "a.didAppear"}));
    // The bar sits at the bottom of the 568 point window: 568 - 49 = 519.
    EXPECT_EQ(tab->tabBar()->frame(), CGRectMake(0, 519, 320, 49));

    // A tab switch has no transition to wait for: all five entries are there without pump() or
    // advance(). Screen b loads only now, when it is first selected.
    tab->setSelectedIndex(1);
    EXPECT_EQ(take(), (Log{"b.load", "a.willDisappear", "b.willAppear", "a.didDisappear", "b.didAppear"}));

    auto veto = std::make_shared<VetoThird>();
    tab->delegate = veto;
    // Three items share 320 points, so each is about 106.7 wide and the third is centred at 320 *
    // 5 / 6, about 266.7. The y of 540 lies inside the bar, which spans 519 to 568.
    tapAt({320.0 * 5 / 6, 540});  // the third item
    EXPECT_EQ(veto->vetoed, 1);
    EXPECT_EQ(tab->selectedIndex(), 1u);
    advance(1);
    tapAt({320.0 / 6, 540});
    EXPECT_EQ(tab->selectedIndex(), 0u);
}

TEST_F(ViewControllerTest, TapThroughTabsAndNavigationPushesAScreenThatHidesTheTabBar)
{
    auto home = screen("home"), other = screen("other");
    auto detail = screen("detail");
    // Has to be set before the push, which is when the tab bar's visibility is decided.
    detail->hidesBottomBarWhenPushed = true;
    auto nav = UINavigationController::withRootViewController(home);
    // With the navigation bar hidden as well, the pushed view can take the whole 320 by 568, as
    // checked below.
    nav->setNavigationBarHidden(true, false);
    auto tab = UIViewController::make<UITabBarController>();
    tab->setViewControllers({nav, other});
    window->setRootViewController(tab);
    pump();

    auto open = UIButton::buttonWithType(UIButtonTypeCustom);
    open->setFrame(CGRectMake(20, 300, 100, 44));
    open->setTitle("打开", UIControlStateNormal);
    // The button sits in home's own view, so a block holding home strongly would close a ring of
    // owners and home would never be freed.
    std::weak_ptr<UIViewController> weakHome = home;
    open->addTarget(home, "open:", [weakHome, detail](auto&) {
        if (auto h = weakHome.lock()) h->navigationController()->pushViewController(detail, true);
    }, UIControlEventTouchUpInside);
    home->view()->addSubview(open);
    take();

    // The point (60, 320) is inside the button's 20 to 120 by 300 to 344. tapAt returns the view
    // that was hit, which shows that neither container's views cover the button.
    EXPECT_EQ(tapAt({60, 320}), open);
    advance(kControllerTransitionDuration);
    EXPECT_EQ(take(), (Log{"detail.load", "home.willDisappear", "detail.willAppear", "home.didDisappear", "detail.didAppear"}));
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_TRUE(tab->tabBar()->hidden());
    EXPECT_EQ(detail->view()->window(), window);
    EXPECT_EQ(detail->view()->frame(), CGRectMake(0, 0, 320, 568));

    // The tab bar has to come back once the screen that hid it is gone.
    nav->popViewControllerAnimated(false);
    pump();
    EXPECT_FALSE(tab->tabBar()->hidden());
}

TEST_F(ViewControllerTest, ChildControllerAppearsWithItsViewInAShownParent)
{
    auto parent = screen("p"), child = screen("c");
    window->setRootViewController(parent);
    pump();
    take();
    // The parent is already on screen, so the child gets its appearance callbacks within these
    // three calls, with no pump() before the check. Asking for child->view() is what logs "c.load"
    // first.
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent);
    EXPECT_EQ(take(), (Log{"c.load", "c.willAppear", "c.didAppear"}));
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(take(), (Log{"c.willDisappear", "c.didDisappear"}));
    // Re-adding children in a new order.
    auto d = screen("d");
    parent->addChildViewController(child);
    parent->addChildViewController(d);
    // Adding a controller that is already a child moves it to the end instead of listing it twice,
    // hence d before child.
    parent->addChildViewController(child);
    EXPECT_EQ(parent->childViewControllers(), (std::vector<std::shared_ptr<UIViewController>>{d, child}));
}


// A pushed screen as the client's screens are: a vertical list filling it and a back button at the
// top left, inside the left edge's band.
struct PushedScreen {
    std::shared_ptr<Screen> screen;
    std::shared_ptr<UIScrollView> list;
    std::shared_ptr<UIButton> back;
};

// The list is added before the button, so the button lies above it and gets the touches at the top
// left. Calling view() here loads the screen before it is pushed. The push is not animated, but
// the caller still has to pump() to let it settle.
PushedScreen pushedScreen(const std::shared_ptr<UINavigationController>& nav)
{
    PushedScreen p{screen("b"), nullptr, nullptr};
    p.list = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 568));
    p.list->setContentSize({320, 3000});
    p.screen->view()->addSubview(p.list);
    p.back = UIButton::buttonWithType(UIButtonTypeCustom);
    p.back->setFrame(CGRectMake(0, 24, 44, 40));
    p.screen->view()->addSubview(p.back);
    nav->pushViewController(p.screen, false);
    return p;
}

TEST_F(ViewControllerTest, ADragFromTheLeftEdgePopsTheTopScreen)
{
    // Guards the phone's own way back: the navigation controller's edge gesture was never attached,
    // so a pushed screen without a working back control was a trap.
    enum class List { Still, Moves, Either };
    struct Row {
        const char* what;
        CGPoint from, to;
        double seconds;
        bool gestureOn;
        bool pops;
        List list;
    };
    // Distance or speed can pop. The first row covers 246 of 320 points, past the half at 160. The
    // slow drag covers 66 points in a second and falls back, while the flick covers only 86 but at
    // 860 points a second, and pops.
    const Row rows[] = {
        {"past half the width", {4, 300}, {250, 300}, 0.5, true, true, List::Still},
        {"a short slow drag", {4, 300}, {70, 300}, 1.0, true, false, List::Still},
        {"a short flick", {4, 300}, {90, 300}, 0.1, true, true, List::Still},
        {"from the middle of the screen", {100, 300}, {310, 300}, 0.5, true, false, List::Either},
        {"along the edge", {4, 500}, {8, 200}, 0.5, true, false, List::Moves},
        {"with the gesture turned off", {4, 300}, {250, 300}, 0.5, false, false, List::Either},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets a new stack, so a pop in one row cannot affect the next.
        auto a = screen("a");
        auto nav = UINavigationController::withRootViewController(a);
        nav->setNavigationBarHidden(true, false);
        window->setRootViewController(nav);
        pump();
        auto b = pushedScreen(nav);
        pump();
        nav->interactivePopGestureRecognizer()->setEnabled(row.gestureOn);
        drag(row.from, row.to, row.seconds, 10);
        // Gives the pop, or the slide back into place, time to finish before the checks.
        advance(1);
        EXPECT_EQ(nav->topViewController(), row.pops ? std::static_pointer_cast<UIViewController>(a)
                                                     : std::static_pointer_cast<UIViewController>(b.screen));
        // Holds for both outcomes. A shift left on a popped screen would show the next time it was
        // pushed.
        EXPECT_TRUE(CGAffineTransformIsIdentity(b.screen->view()->transform())) << "put back where it was";
        EXPECT_EQ(a->view()->superview() == nav->view(), row.pops) << "the screen under it shows only once popped";
        if (row.list != List::Either) {
            EXPECT_EQ(b.list->contentOffset().y != 0, row.list == List::Moves) << "only a drag that is no back moves the list";
        }
    }

    // Out past half, then most of the way back: where the finger is let go decides.
    auto a = screen("a");
    auto nav = UINavigationController::withRootViewController(a);
    window->setRootViewController(nav);
    pump();
    auto b = pushedScreen(nav);
    pump();
    Finger finger({4, 300});
    finger.moveTo({250, 300}, 0.5, 10);
    // The finger ends 36 points from its start and is moving left, so having been 246 points out
    // earlier does not count.
    finger.moveTo({40, 300}, 1.0, 10);
    finger.lift();
    advance(1);
    EXPECT_EQ(nav->topViewController(), b.screen);
    EXPECT_TRUE(CGAffineTransformIsIdentity(b.screen->view()->transform()));
}

TEST_F(ViewControllerTest, TheEdgeDragMovesTheScreenWithTheFingerAndLeavesTapsAlone)
{
    auto a = screen("a");
    auto nav = UINavigationController::withRootViewController(a);
    nav->setNavigationBarHidden(true, false);
    window->setRootViewController(nav);
    pump();
    // On a first screen there is nothing to pop: its own list takes a drag from the edge.
    auto strip = UIView::make<UIScrollView>(CGRectMake(0, 100, 320, 200));
    // The content is three widths wide and starts at the middle one, so a drag to the right has
    // room to lower the offset from 320.
    strip->setContentSize({960, 200});
    a->view()->addSubview(strip);
    strip->setContentOffset({320, 0});
    drag({4, 200}, {200, 200}, 0.5, 10);
    advance(1);
    EXPECT_LT(strip->contentOffset().x, 320);

    auto b = pushedScreen(nav);
    pump();
    int backTaps = 0;
    b.back->addTarget(nullptr, "back", [&](auto&) { ++backTaps; }, UIControlEventTouchUpInside);
    // The point is in the button, which spans 0 to 44 by 24 to 64, and also close enough to the
    // left edge for the pop gesture to want it.
    tapAt({10, 44});
    EXPECT_EQ(backTaps, 1) << "a tap on a back button in the edge's band is the button's";
    // Drops the entries of the first screen and of the push, leaving only the pop to compare
    // below.
    take();

    Finger finger({4, 300});
    finger.moveTo({124, 300}, 0.4, 8);
    // From 4 to 124 is 120 points, and the screen has moved by exactly that: no starting distance
    // is lost before the gesture takes hold.
    EXPECT_EQ(b.screen->view()->transform().tx, 120) << "the screen follows the finger";
    finger.moveTo({260, 300}, 0.2, 4);
    finger.lift();
    advance(1);
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(take(), (Log{"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}));
    EXPECT_EQ(backTaps, 1);
}

// A view whose destructor animates, as the read-aloud reader's buffering box does when its page goes.
class AnimatesWhenGone : public UIView {
public:
    ~AnimatesWhenGone() override
    {
        // Starting an animation from the destructor touches the animation state, so that state
        // must still exist when the view is freed.
        UIView::animateWithDuration(0.2, [] {}, [](bool) {});
        ++gone;
    }
    // Static because it has to outlive the views it counts. It keeps its value between tests, so
    // the test sets it to zero first.
    static inline int gone = 0;
};

TEST_F(ViewControllerTest, EndingTheInterfaceReleasesEveryScreenBeforeTheProcessEnds)
{
    // Guards the exit order: screens held by the application and the windows went only in the
    // process's teardown, after the animation state their views touch when they go.
    AnimatesWhenGone::gone = 0;
    auto delegate = std::make_shared<UIApplicationDelegate>();
    delegate->window = window;
    UIApplication::sharedApplication()->setDelegate(delegate);
    auto a = screen("a"), m = screen("m");
    auto nav = UINavigationController::withRootViewController(a);
    window->setRootViewController(nav);
    pump();
    auto b = pushedScreen(nav);
    b.screen->view()->addSubview(UIView::make<AnimatesWhenGone>(CGRectMake(0, 0, 10, 10)));
    // The presentation is left unfinished on purpose, so that the shutdown also has to release
    // what a running transition holds.
    b.screen->presentViewController(m, true);  // still on its way
    // A block on the clock that holds a view.
    auto timed = UIView::make<AnimatesWhenGone>(CGRectMake(0, 0, 10, 10));
    std::weak_ptr<UIView> held = timed;
    // After timed.reset() this block is the view's last owner. With 60 seconds to go it will not
    // fire during the test, so the view goes only if the scheduled block is dropped.
    RunLoop::main().schedule(60, [timed] { timed->setHidden(true); });
    timed.reset();
    // Weak pointers watch the objects without keeping them. The test's own strong references are
    // all dropped next, or expired() would be false whatever the shutdown did.
    std::weak_ptr<UIViewController> weakNav = nav, weakB = b.screen, weakM = m;
    nav.reset();
    a.reset();
    m.reset();
    b = {};
    window.reset();
    delegate.reset();

    endUserInterface();
    EXPECT_TRUE(weakNav.expired());
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(weakM.expired());
    EXPECT_TRUE(held.expired());
    // One view lay in b's view and the other was held by the scheduled block.
    EXPECT_EQ(AnimatesWhenGone::gone, 2);
    EXPECT_TRUE(UIWindow::windows().empty());
    // Both destructors started an animation while things were being torn down, and even that must
    // leave no queued turn or timer behind.
    EXPECT_FALSE(RunLoop::main().hasQueuedTurns());
    EXPECT_FALSE(RunLoop::main().nextFireTime());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class Warned : public UIViewController {
public:
    int warnings = 0;
    void didReceiveMemoryWarning() override { ++warnings; }
};

// Has to accept first responder status explicitly, since a plain UIView refuses it.
class Shaken : public UIView {
public:
    int shakes = 0;
    bool canBecomeFirstResponder() const override { return true; }
    void motionEnded(UIEventSubtype motion, const std::shared_ptr<UIEvent>&) override
    {
        if (motion == UIEventSubtypeMotionShake) ++shakes;
    }
};

TEST_F(ViewControllerTest, MemoryWarningsReachEveryControllerAndShakesTheFirstResponder)
{
    auto root = UIViewController::make<Warned>();
    auto child = UIViewController::make<Warned>();
    auto modal = UIViewController::make<Warned>();
    auto nav = UINavigationController::withRootViewController(root);
    window->setRootViewController(nav);
    pump();
    // The three controllers hang from the window in different ways: root through the navigation
    // stack, child through containment, and modal through presentation. The child's view is never
    // added to the tree, yet the warning must reach it.
    root->addChildViewController(child);
    root->presentViewController(modal, false);
    pump();
    UIApplication::sharedApplication()->receiveMemoryWarning();
    EXPECT_EQ(root->warnings + child->warnings + modal->warnings, 3);

    auto shaken = UIView::make<Shaken>();
    window->addSubview(shaken);
    shakeDevice();
    EXPECT_EQ(shaken->shakes, 0);  // only the first responder hears it
    shaken->becomeFirstResponder();
    shakeDevice();
    EXPECT_EQ(shaken->shakes, 1);
}


}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
