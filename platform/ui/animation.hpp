#pragma once
// Animations on the run loop's clock.
//
// View animations (UIView's block or begin/commit form) change the model values at once: they are
// final as soon as the call returns, and layout and hit testing see them. What the screen shows
// moves: every animatable property of a layer changed inside the block (alpha, frame, bounds,
// centre, transform, background colour) goes from the value shown before the change to the new
// one over the duration, after the delay, by the options' curve (ease in-out by default, ease in,
// ease out, linear; a spring eases out), repeating and reversing as the options say. A change
// made outside any block shows at once and ends the view animation of that property. The
// completion runs once, on main, when delay + duration have passed on the clock (in order with
// other completions due then), whether or not anything changed and even if the view left the
// tree. A repeating animation never completes.
//
// Layer animations are recorded on their layer by key and end after their duration (times the
// repeats): the delegate hears it, and unless removedOnCompletion is off the animation leaves the
// layer. Removing one early ends it as unfinished. A transaction's completion runs when the layer
// animations added within it have ended (at the next turn if there were none). The screen shows a
// basic animation's from, to and by values and a keyframe animation's values (linear, or
// discrete) over its active time by its timing function; before its begin time only with a
// backwards fill, after its end only while it stays on the layer with a forwards fill.
//
// Shown values are taken at the clock's current time (CALayer::presentationValueForKeyPath): on
// the virtual clock a test sees the end state exactly once the duration has passed and may sample
// any time in between. screenshot() draws them; snapshots draw the model values.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/run_loop.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/geometry.hpp"
#include "platform/ui/layer.hpp"

class UIView;

namespace nw {

// One view animation as started, for tests.
struct ViewAnimationRecord {
    std::string name;  // begin/commit name, or empty
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    double startTime = 0;
    bool spring = false;
};

// Every view animation started since the last reset, in order.
const std::vector<ViewAnimationRecord>& viewAnimationLog();
void resetViewAnimations();

// Called by a layer before an animatable property changes (`keyPath` as valueForKeyPath names it):
// inside an animation block the change is animated, outside it shows at once.
void layerValueWillChange(CALayer& layer, const char* keyPath);
// Whether what the screen shows is moving now: a view animation in progress, or a layer animation
// running (one that repeats for ever, such as a spinning activity indicator, always is). A window
// redraws while it is.
bool animationsInProgress();

}  // namespace nw


inline const char* const kCAFillModeRemoved = "removed";
inline const char* const kCAFillModeForwards = "forwards";
inline const char* const kCAFillModeBackwards = "backwards";
inline const char* const kCAFillModeBoth = "both";
inline const char* const kCAMediaTimingFunctionLinear = "linear";
inline const char* const kCAMediaTimingFunctionEaseIn = "easeIn";
inline const char* const kCAMediaTimingFunctionEaseOut = "easeOut";
inline const char* const kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline const char* const kCAMediaTimingFunctionDefault = "default";
inline const char* const kCATransitionFade = "fade";
inline const char* const kCATransitionMoveIn = "moveIn";
inline const char* const kCATransitionPush = "push";
inline const char* const kCATransitionReveal = "reveal";
inline const char* const kCATransitionFromRight = "fromRight";
inline const char* const kCATransitionFromLeft = "fromLeft";
inline const char* const kCATransitionFromTop = "fromTop";
inline const char* const kCATransitionFromBottom = "fromBottom";

class CAAnimation;

class CAAnimationDelegate {
public:
    virtual ~CAAnimationDelegate() = default;
    virtual void animationDidStart(CAAnimation&) {}
    virtual void animationDidStop(CAAnimation&, bool /*finished*/) {}
};

class CAAnimation : public std::enable_shared_from_this<CAAnimation> {
public:
    virtual ~CAAnimation() = default;

    double duration = 0.25;
    double beginTime = 0;  // seconds after being added (relative form)
    float repeatCount = 0;  // HUGE_VALF repeats for ever
    bool autoreverses = false;
    std::string timingFunction = kCAMediaTimingFunctionDefault;
    std::string fillMode = kCAFillModeRemoved;
    bool removedOnCompletion = true;
    // Held strongly until the animation ends, as on the phone.
    std::shared_ptr<CAAnimationDelegate> delegate;
    // A block form of the delegate's did-stop.
    std::function<void(bool finished)> onStop;

    // The layer it was added to and the key, once added.
    std::shared_ptr<CALayer> layer() const { return layer_.lock(); }
    const std::string& key() const { return key_; }
    bool isRunning() const { return entry_ != 0; }
    bool finished() const { return finished_; }
    // Total running time: duration times repeats (twice when autoreversing); infinite for ever.
    double activeDuration() const;

private:
    friend class CALayer;
    friend class CATransaction;
    void start(const std::shared_ptr<CALayer>& layer, const std::string& key);
    void stop(bool finished);

    std::weak_ptr<CALayer> layer_;
    std::string key_;
    nw::RunLoop::EntryId entry_ = 0;
    bool finished_ = false;
    double startTime_ = 0;  // when it was added
    double endTime_ = 0;
};

class CAPropertyAnimation : public CAAnimation {
public:
    std::string keyPath;
    bool additive = false;
    bool cumulative = false;
};

class CABasicAnimation : public CAPropertyAnimation {
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const std::string& keyPath);
    CAValue fromValue;
    CAValue toValue;
    CAValue byValue;
};

class CAKeyframeAnimation : public CAPropertyAnimation {
public:
    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(const std::string& keyPath);
    std::vector<CAValue> values;
    std::vector<double> keyTimes;
    std::vector<std::string> timingFunctions;
    std::string calculationMode = "linear";
};

class CAAnimationGroup : public CAAnimation {
public:
    static std::shared_ptr<CAAnimationGroup> animation();
    std::vector<std::shared_ptr<CAAnimation>> animations;
};

class CATransition : public CAAnimation {
public:
    static std::shared_ptr<CATransition> animation();
    std::string type = kCATransitionFade;
    std::string subtype;
};

class CATransaction {
public:
    static void begin();
    static void commit();
    static void setCompletionBlock(std::function<void()> block);
    static void setAnimationDuration(double duration);
    static void setDisableActions(bool disable);
    // Called by layers for animations added while a transaction is open.
    static void noteAnimation(const std::shared_ptr<CAAnimation>& animation);
};
