/*
 * Runs view animations, begin/commit blocks and layer animations against a clock that the tests
 * move by hand, and checks what the model, the layer and the callbacks show at chosen moments.
 * Completions and delegate calls append to a log or raise a counter, so both their order and their
 * number can be tested. Model values are expected to be final as soon as an animation block has
 * run, while callbacks wait for the clock. A layer animation instead leaves the model alone and is
 * followed through the layer's list of keys.
 */
#include <string>
#include <vector>

#include "platform/ui/animation.hpp"
#include "platform/ui/view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class AnimationTest : public UiTest {
protected:
    std::vector<std::string> log;
    double elapsed() const { return RunLoop::main().now() - kTestEpoch; }
    // Keeps the first four characters of the time, so 0.3 becomes "0.300000" and then "0.30". From
    // 10 seconds on only one decimal would be left.
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(elapsed()).substr(0, 4)); }
};

TEST_F(AnimationTest, BlockAnimationAppliesAtOnceAndCompletesOnceAtItsEnd)
{
    auto view = UIView::make(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
    EXPECT_FALSE(view->layer()->hasPresentationChanges());  // the screen shows the model's values
    int completions = 0;
    // The delay of 0.2 and the duration of 0.3 put the end at 0.5 seconds. That is why 0.49 below
    // must still show no completion and the next 0.01 must bring it.
    UIView::animateWithDuration(0.3, 0.2, UIViewAnimationOptionCurveEaseOut,
                                [&] {
                                    view->setFrame(CGRectMake(0, 200, 100, 50));
                                    view->setAlpha(0);
                                },
                                [&](bool finished) {
                                    EXPECT_TRUE(finished);
                                    ++completions;
                                });
    EXPECT_EQ(view->frame(), CGRectMake(0, 200, 100, 50));  // the model is final at once
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_TRUE(view->layer()->hasPresentationChanges());
    view->removeFromSuperview();  // completion still runs
    advance(0.49);
    EXPECT_EQ(completions, 0);
    advance(0.01);
    EXPECT_EQ(completions, 1);
    advance(5);
    EXPECT_EQ(completions, 1);
    // Has to come before the next check, which counts on this call having dropped the ended moves.
    EXPECT_FALSE(animationsInProgress());  // which also lets go of the moves that have ended
    EXPECT_FALSE(view->layer()->hasPresentationChanges());
    ASSERT_EQ(viewAnimationLog().size(), 1u);
    EXPECT_EQ(viewAnimationLog()[0].options, UIViewAnimationOptionCurveEaseOut);
}

TEST_F(AnimationTest, ChainsRunInOrderAndEmptyBlocksStillComplete)
{
    // The second and third animations do not exist until the one before completes, so their times
    // add up: 0.3, then 0.3 + 0.4 = 0.7, then 0.7 again for the zero duration.
    UIView::animateWithDuration(0.3, [] {}, [&](bool) {
        note("first");
        UIView::animateWithDuration(0.4, nullptr, [&](bool) {
            note("second");
            UIView::animateWithDuration(0, [] {}, [&](bool) { note("third"); });
        });
    });
    UIView::animateWithDuration(0.3, [] {}, [&](bool) { note("sibling"); });
    // One call spans the whole chain, yet the callbacks must read the time of their own end. If
    // the clock jumped straight to 2, the stamps would say "2.00".
    advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0.30", "sibling@0.30", "second@0.70", "third@0.70"}));
}

TEST_F(AnimationTest, BeginCommitCallsTheStopActionWithItsName)
{
    auto view = UIView::make(CGRectMake(0, 0, 10, 10));
    UIView::beginAnimations("View Flip");
    UIView::setAnimationDuration(0.5);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseOut);
    UIView::setAnimationDidStopAction([&](const std::string& name, bool finished) {
        note(name + (finished ? " done" : " cut"));
    });
    view->setCenter({50, 50});
    UIView::commitAnimations();
    EXPECT_EQ(view->center(), CGPointMake(50, 50));
    advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"View Flip done@0.50"});
    // A begin/commit block is logged in the same options field as the block form, with the curve
    // moved up by 16 bits. No other option is set here, so nothing else is mixed in.
    EXPECT_EQ(viewAnimationLog().back().options, unsigned(UIViewAnimationCurveEaseOut) << 16);
}

class StopDelegate : public CAAnimationDelegate {
public:
    // Borrowed and without a default: the test must set it before a callback can arrive, and the
    // vector must outlive the animation. Here it points at the fixture's log.
    std::vector<std::string>* log;
    void animationDidStop(CAAnimation& a, bool finished) override
    {
        log->push_back(a.key() + (finished ? " finished" : " removed"));
    }
};

TEST_F(AnimationTest, LayerAnimationsAreRecordedEndAndLeaveTheLayerUnlessKept)
{
    auto layer = CAShapeLayer::layer();
    auto grow = CABasicAnimation::animationWithKeyPath("strokeEnd");
    grow->fromValue = 0.0;
    grow->toValue = 0.4;
    grow->duration = 0.5;
    grow->fillMode = kCAFillModeBoth;
    // Keeps the animation on the layer after it ends, which is why "progress" can still be looked
    // up at 0.5 seconds while "showAlert" is gone at 0.3.
    grow->removedOnCompletion = false;
    grow->timingFunction = kCAMediaTimingFunctionLinear;
    auto d = std::make_shared<StopDelegate>();
    d->log = &log;
    grow->delegate = d;

    auto pop = CAKeyframeAnimation::animationWithKeyPath("transform");
    pop->values = {CATransform3DMakeScale(1.2, 1.2, 1), CATransform3DMakeScale(1.05, 1.05, 1), CATransform3DIdentity};
    pop->keyTimes = {0, 0.5, 1};
    pop->duration = 0.3;
    pop->delegate = d;

    bool transactionDone = false;
    CATransaction::begin();
    // The block waits for both animations added before the commit. The shorter one ends at 0.3 and
    // must not trigger it; the longer one does at 0.5.
    CATransaction::setCompletionBlock([&] { transactionDone = true; });
    layer->addAnimation(grow, "progress");
    layer->addAnimation(pop, "showAlert");
    CATransaction::commit();
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"progress", "showAlert"}));
    EXPECT_EQ(layer->strokeEnd, 1);  // layer animations leave the model alone

    advance(0.3);
    EXPECT_EQ(log, std::vector<std::string>{"showAlert finished"});
    EXPECT_EQ(layer->animationForKey("showAlert"), nullptr);
    EXPECT_FALSE(transactionDone);
    advance(0.2);
    EXPECT_TRUE(transactionDone);
    EXPECT_EQ(log.back(), "progress finished");
    auto kept = std::dynamic_pointer_cast<CABasicAnimation>(layer->animationForKey("progress"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::get<double>(kept->toValue), 0.4);

    // Removing a running animation ends it unfinished, once.
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    // Repeats without end, so even 100 seconds later it is still running and only removal can stop
    // it.
    spin->repeatCount = HUGE_VALF;
    auto d2 = std::make_shared<StopDelegate>();
    d2->log = &log;
    spin->delegate = d2;
    layer->addAnimation(spin, "spin");
    advance(100);
    EXPECT_TRUE(spin->isRunning());
    // Takes off the kept "progress" as well as the running "spin". Only the latter still had an
    // end to report, so its entry is the last in the log.
    layer->removeAllAnimations();
    EXPECT_EQ(log.back(), "spin removed");
    EXPECT_TRUE(layer->animationKeys().empty());
    advance(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "spin removed"), 1);
}

TEST_F(AnimationTest, TransitionOnALayerIsRecorded)
{
    auto view = UIView::make(CGRectMake(0, 0, 320, 568));
    auto t = CATransition::animation();
    t->duration = 0.35;
    t->type = kCATransitionPush;
    t->subtype = kCATransitionFromRight;
    view->layer()->addAnimation(t, "");
    ASSERT_EQ(view->layer()->animationLog().size(), 1u);
    EXPECT_EQ(view->layer()->animationKeys(), std::vector<std::string>{"transition"});
    // Nothing asks for this transition to be kept, so it leaves the layer once its 0.35 seconds
    // are over.
    advance(0.35);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
