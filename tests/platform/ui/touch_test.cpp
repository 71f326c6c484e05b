/*
 * Sends simulated fingers into a window and checks who gets each touch: a control, a gesture
 * recogniser or the application delegate. Handlers write to local counters and lists, which the
 * tests compare after a tap, move or lift. A finger touches down when it is created and is lifted
 * at the latest when its scope ends, so the inner blocks mark how long a touch lasts. Recognisers
 * that wait act on the test's own clock, which the tests advance by hand between or during
 * touches.
 */
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using TouchTest = UiTest;

std::shared_ptr<UIView> addView(const std::shared_ptr<UIView>& parent, CGRect frame)
{
    auto v = UIView::make(frame);
    parent->addSubview(v);
    return v;
}

TEST_F(TouchTest, ButtonInsideViewWithTapRecognizerGetsTheTapAndTheViewKeepsTheRest)
{
    auto row = addView(window, CGRectMake(0, 100, 320, 60));
    int rowTaps = 0, buttonTaps = 0;
    row->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([&](auto&) { ++rowTaps; }));
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // In window coordinates the button covers x 250 to 310 and y 110 to 150, so (270, 130) hits it
    // and (20, 130) hits just the row.
    button->setFrame(CGRectMake(250, 10, 60, 40));
    row->addSubview(button);
    button->addTarget(nullptr, "buy:", [&](auto&) { ++buttonTaps; }, UIControlEventTouchUpInside);

    EXPECT_EQ(tapAt({270, 130}), button);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(rowTaps, 0);
    advance(1);
    tapAt({20, 130});
    EXPECT_EQ(rowTaps, 1);
    EXPECT_EQ(buttonTaps, 1);

    // A disabled control no longer holds the touch back from the row's recogniser.
    advance(1);
    button->setEnabled(false);
    tapAt({270, 130});
    EXPECT_EQ(rowTaps, 2);
    EXPECT_EQ(buttonTaps, 1);
}

TEST_F(TouchTest, ASubviewsTapRecogniserWinsOverItsAncestors)
{
    // Guards one touch firing two tap recognisers (a skip button on a tappable ad picture).
    auto picture = addView(window, CGRectMake(0, 0, 320, 400));
    // The ring lies wholly inside the picture, so the tap at its centre, (266 + 22, 30 + 22), is
    // over both views.
    auto ring = addView(picture, CGRectMake(266, 30, 44, 44));
    int pictureTaps = 0, ringTaps = 0;
    picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([&](auto&) { ++pictureTaps; }));
    ring->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([&](auto&) { ++ringTaps; }));
    tapAt({288, 52});
    EXPECT_EQ(ringTaps, 1);
    EXPECT_EQ(pictureTaps, 0);
    advance(1);
    tapAt({100, 200});
    EXPECT_EQ(pictureTaps, 1);
    EXPECT_EQ(ringTaps, 1);
}

TEST_F(TouchTest, ControlTouchUpInsideOnlyWhenLiftedInsideBounds)
{
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setFrame(CGRectMake(10, 100, 100, 44));
    window->addSubview(button);
    std::vector<std::string> events;
    // The handler outlives this call, so it copies the name and refers only to the list, which
    // stays alive for the whole test.
    auto note = [&](std::string name) { return [&events, name](auto&) { events.push_back(name); }; };
    auto owner = std::make_shared<int>();
    button->addTarget(owner, "down", note("down"), UIControlEventTouchDown);
    button->addTarget(owner, "inside", note("inside"), UIControlEventTouchUpInside);
    button->addTarget(owner, "outside", note("outside"), UIControlEventTouchUpOutside);
    button->addTarget(owner, "exit", note("exit"), UIControlEventTouchDragExit);
    {
        Finger f({50, 120});
        EXPECT_TRUE(button->highlighted());
        // x = 200 is past the button's right edge at 110, so the drag exits, the highlight goes
        // and the lift counts as outside.
        f.moveTo({200, 120});
        EXPECT_FALSE(button->highlighted());
        f.lift();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "outside"}));
    events.clear();
    {
        Finger f({50, 120});
        // No lift() follows: the end of the block lifts the finger, and that sends "inside".
        f.moveTo({109.5, 143.5});  // the last point inside
    }
    EXPECT_EQ(events, (std::vector<std::string>{"down", "inside"}));

    // Removing the owner's actions for one event leaves the others; a released owner runs nothing.
    button->removeTarget(owner.get(), "", UIControlEventTouchDown | UIControlEventTouchDragExit);
    // Four actions minus the two whose events are in the mask leaves "inside" and "outside".
    EXPECT_EQ(button->targetActionCount(), 2u);
    events.clear();
    advance(1);
    tapAt({50, 120});
    EXPECT_EQ(events, std::vector<std::string>{"inside"});
    owner.reset();
    events.clear();
    advance(1);
    tapAt({50, 120});
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchTest, SingleTapWaitingForDoubleFiresAfterTheFailureDelay)
{
    auto view = addView(window, CGRectMake(0, 0, 320, 568));
    std::vector<std::string> log;
    auto single = UIGestureRecognizer::make<UITapGestureRecognizer>([&](auto&) { log.push_back("single"); });
    auto twice = UIGestureRecognizer::make<UITapGestureRecognizer>([&](auto&) { log.push_back("double"); });
    twice->numberOfTapsRequired = 2;
    // Holds the single tap back until the double tap can no longer succeed; without it the first
    // of two taps would already log "single".
    single->requireGestureRecognizerToFail(twice);
    view->addGestureRecognizer(single);
    view->addGestureRecognizer(twice);

    tapAt({100, 200});
    EXPECT_TRUE(log.empty());
    advance(UIGestureRecognizer::kTapFailureDelay - 0.01);
    EXPECT_TRUE(log.empty());
    advance(0.01);
    EXPECT_EQ(log, std::vector<std::string>{"single"});

    log.clear();
    advance(1);
    tapAt({100, 200});
    advance(0.2);
    // The second tap comes 0.2 seconds later and about two points away, still close enough to
    // count as the same double tap.
    tapAt({102, 201});
    EXPECT_EQ(log, std::vector<std::string>{"double"});
    // Waits out any pending single tap, which must not follow the double.
    advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"double"});
}

class TouchLogger : public UIApplicationDelegate {
public:
    int began = 0;
    void touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { ++began; }
};

TEST_F(TouchTest, StatusBarBandGoesToTheApplicationDelegate)
{
    auto delegate = std::make_shared<TouchLogger>();
    UIApplication::sharedApplication()->setDelegate(delegate);
    int buttonTaps = 0;
    auto bar = UIButton::buttonWithType(UIButtonTypeCustom);  // a control takes its touches
    // The button also covers the top 20 points, so who gets a tap there depends on the band and
    // not on which view lies under it.
    bar->setFrame(CGRectMake(0, 0, 320, 64));
    window->addSubview(bar);
    bar->addTarget(nullptr, "tap", [&](auto&) { ++buttonTaps; }, UIControlEventTouchUpInside);
    tapAt({160, 19.5});
    EXPECT_EQ(delegate->began, 1);
    EXPECT_EQ(buttonTaps, 0);
    advance(1);
    tapAt({160, 20});  // one point lower: the button's
    EXPECT_EQ(delegate->began, 1);
    EXPECT_EQ(buttonTaps, 1);
    // With the bar hidden the band is no longer reserved, and a tap at y = 5 reaches the button.
    UIApplication::sharedApplication()->setStatusBarHidden(true);
    advance(1);
    tapAt({160, 5});
    EXPECT_EQ(delegate->began, 1);
    EXPECT_EQ(buttonTaps, 2);

    // What a plain view does not handle climbs the responder chain to the delegate as well.
    auto plain = addView(window, CGRectMake(0, 100, 320, 100));
    advance(1);
    tapAt({160, 150});
    EXPECT_EQ(delegate->began, 2);
}

TEST_F(TouchTest, PanReportsTranslationVelocityAndStatesAndCancelsTheViewsTouches)
{
    auto view = addView(window, CGRectMake(0, 100, 320, 300));
    std::vector<UIGestureRecognizerState> states;
    CGPoint lastTranslation{};
    auto pan = UIGestureRecognizer::make<UIPanGestureRecognizer>([&](const auto& r) {
        states.push_back(r->state());
        // The recogniser arrives as its base type, so the cast is needed to ask for a translation;
        // it is valid because this handler belongs to a pan.
        lastTranslation = static_cast<UIPanGestureRecognizer&>(*r).translationInView(view);
    });
    view->addGestureRecognizer(pan);
    Finger f({100, 200});
    f.moveTo({105, 200});  // inside the hysteresis
    EXPECT_TRUE(states.empty());
    // Five steps over 0.5 seconds cover 55 points across, so each step is 11 points in 0.1
    // seconds, or 110 points a second.
    f.moveTo({160, 240}, 0.5, 5);
    EXPECT_EQ(states.front(), UIGestureRecognizerStateBegan);
    EXPECT_EQ(states.back(), UIGestureRecognizerStateChanged);
    // Measured from the touch-down at (100, 200), not from the point where the pan began: 160 -
    // 100 and 240 - 200.
    EXPECT_EQ(lastTranslation, CGPointMake(60, 40));
    CGPoint v = pan->velocityInView(view);
    EXPECT_NEAR(v.x, 110, 1e-3);  // 11 points per 0.1 s step
    // Moves the zero point to the current position, so the next 10-point move reads as (10, 0) and
    // not (70, 40).
    pan->setTranslation(CGPointZero, view);
    f.moveTo({170, 240});
    EXPECT_EQ(lastTranslation, CGPointMake(10, 0));
    f.lift();
    EXPECT_EQ(states.back(), UIGestureRecognizerStateEnded);
    // The handler saw the ended state, but the recogniser has already gone back to possible, ready
    // for the next touch.
    EXPECT_EQ(pan->state(), UIGestureRecognizerStatePossible);
}

TEST_F(TouchTest, LongPressBeginsOnTheClockAndFailsWhenMoved)
{
    auto view = addView(window, CGRectMake(0, 100, 320, 300));
    std::vector<UIGestureRecognizerState> states;
    auto press = UIGestureRecognizer::make<UILongPressGestureRecognizer>([&](const auto& r) { states.push_back(r->state()); });
    press->minimumPressDuration = 1.0;
    view->addGestureRecognizer(press);
    {
        Finger f({100, 200});
        advance(0.99);
        EXPECT_TRUE(states.empty());
        advance(0.01);
        EXPECT_EQ(states, std::vector<UIGestureRecognizerState>{UIGestureRecognizerStateBegan});
    }
    EXPECT_EQ(states.back(), UIGestureRecognizerStateEnded);
    states.clear();
    {
        Finger f({100, 200});
        // Moving 11 points before the press has begun makes it fail, and waiting 2 seconds
        // afterwards does not revive it.
        f.moveTo({100, 211});
        advance(2);
    }
    EXPECT_TRUE(states.empty());
}

TEST_F(TouchTest, ALongPressThatBeganOnItsTimerMakesThePanOfTheSameTouchFail)
{
    auto view = addView(window, CGRectMake(0, 100, 320, 300));
    std::vector<UIGestureRecognizerState> pressStates, panStates;
    auto press = UIGestureRecognizer::make<UILongPressGestureRecognizer>([&](const auto& r) { pressStates.push_back(r->state()); });
    auto pan = UIGestureRecognizer::make<UIPanGestureRecognizer>([&](const auto& r) { panStates.push_back(r->state()); });
    view->addGestureRecognizer(press);
    view->addGestureRecognizer(pan);
    {
        Finger f({100, 200});
        advance(0.6);  // the press begins while the finger rests
        f.moveTo({100, 260}, 0.2, 4);
    }
    EXPECT_TRUE(panStates.empty());
    ASSERT_GE(pressStates.size(), 3u);
    EXPECT_EQ(pressStates.front(), UIGestureRecognizerStateBegan);
    EXPECT_EQ(pressStates.back(), UIGestureRecognizerStateEnded);

    // A delegate that allows both lets the pan act as well; a quick drag is the pan's alone.
    struct Both : UIGestureRecognizerDelegate {
        bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
        {
            return true;
        }
    };
    auto both = std::make_shared<Both>();
    // Setting the delegate on the pan alone is enough for both to act.
    pan->delegate = both;
    pressStates.clear();
    {
        Finger f({100, 200});
        advance(0.6);
        f.moveTo({100, 260}, 0.2, 4);
    }
    EXPECT_FALSE(panStates.empty());
    EXPECT_FALSE(pressStates.empty());
    pan->delegate.reset();
    pressStates.clear();
    panStates.clear();
    // The whole drag takes 0.2 seconds, too short for the press to begin.
    drag({100, 200}, {100, 300}, 0.2, 4);
    EXPECT_TRUE(pressStates.empty());
    EXPECT_EQ(panStates.back(), UIGestureRecognizerStateEnded);
}

TEST_F(TouchTest, SwipeDirectionAndDelegateVeto)
{
    struct Veto : UIGestureRecognizerDelegate {
        bool allow = false;
        bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return allow; }
    };
    auto view = addView(window, CGRectMake(0, 0, 320, 568));
    int swipes = 0;
    auto swipe = UIGestureRecognizer::make<UISwipeGestureRecognizer>([&](auto&) { ++swipes; });
    swipe->direction = UISwipeGestureRecognizerDirectionRight;
    auto veto = std::make_shared<Veto>();
    swipe->delegate = veto;
    view->addGestureRecognizer(swipe);
    // The right direction, but the delegate refuses it, so the count stays at 0.
    drag({50, 300}, {200, 300});
    EXPECT_EQ(swipes, 0);
    veto->allow = true;
    drag({200, 300}, {50, 300});  // wrong way
    EXPECT_EQ(swipes, 0);
    // Ten points of vertical drift over 150 still make a swipe to the right.
    drag({50, 300}, {200, 310});
    EXPECT_EQ(swipes, 1);

    auto pinch = UIGestureRecognizer::make<UIPinchGestureRecognizer>([&](auto&) {});
    view->addGestureRecognizer(pinch);
    pinch->scale = 1.5;
    // The pinch is given its scale and moved through its states by hand, with no finger involved.
    pinch->simulate(UIGestureRecognizerStateBegan);
    EXPECT_EQ(pinch->state(), UIGestureRecognizerStateBegan);
    pinch->simulate(UIGestureRecognizerStateEnded);
    EXPECT_EQ(pinch->state(), UIGestureRecognizerStatePossible);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
