/*
 * Turns touches into tap, long press, pan and swipe results and runs the actions registered for
 * them. Subclass touch methods let the base store the touches' centroid and time, then report a
 * verdict through setState. There a result from Possible must pass the delegate and the
 * recognisers it requires to fail; while one of those is undecided, the result is held in pending_
 * and the recogniser joins a list shared by the process. apply makes the change, runs the actions
 * and, on a result or failure, has dependencyResolved settle the waiting ones. reset readies a
 * recogniser for the next gesture.
 */
#include "platform/ui/gesture_recognizer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/view.hpp"

namespace {

// Weak entries for the recognisers holding back a result. An entry can go stale, for example after
// a reset, so pending_ decides whether it still counts; dependencyResolved clears out the stale
// ones.
std::vector<std::weak_ptr<UIGestureRecognizer>>& waitingList()
{
    static auto* list = new std::vector<std::weak_ptr<UIGestureRecognizer>>;  // lives as long as the process
    return *list;
}

CGFloat distance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Changed, Cancelled and Failed are not results, so they skip the delegate and dependency checks
// in setState. Recognized has the same value as Ended and so counts here.
bool isResult(UIGestureRecognizerState s)
{
    return s == UIGestureRecognizerStateBegan || s == UIGestureRecognizerStateEnded;
}

}  // namespace

void UIGestureRecognizer::addTarget(const std::shared_ptr<void>& target, const std::string& selector, Action action)
{
    // The raw address stays as the key after the target dies, which lets sendActions tell a dead
    // target from one registered as null.
    targets_.push_back({target, target.get(), selector, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target, const std::string& selector)
{
    // A null target matches any target and an empty selector any selector, so passing both clears
    // the list.
    std::erase_if(targets_, [&](const Target& t) {
        return (!target || t.key == target) && (selector.empty() || t.selector == selector);
    });
}

void UIGestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // A gesture in progress gets Cancelled, with its actions run, before reset takes it back to
    // Possible. Resetting first would leave the targets without an ending.
    if (!enabled && (state_ == UIGestureRecognizerStateBegan || state_ == UIGestureRecognizerStateChanged))
        apply(UIGestureRecognizerStateCancelled);
    if (!enabled) reset();
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other)
{
    // Waiting on itself would block a recogniser for good, since it is tracking and still Possible
    // when it reports a result.
    if (!other || other.get() == this) return;
    for (const auto& weak : requiredToFail_)
        if (weak.lock() == other) return;
    requiredToFail_.push_back(other);
}

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<UIView>& view) const
{
    if (!view) return windowLocation_;
    return view->convertPointFromView(windowLocation_, nullptr);
}

void UIGestureRecognizer::noteTouches(const UITouchSet& touches)
{
    // An empty set keeps the last location and avoids a division by zero. Otherwise the touches
    // are averaged: (0, 0) and (10, 20) give (5, 10).
    if (touches.empty()) return;
    CGPoint sum{};
    for (auto& t : touches) {
        sum.x += t->windowLocation.x;
        sum.y += t->windowLocation.y;
        lastTime_ = t->timestamp;
    }
    windowLocation_ = {sum.x / touches.size(), sum.y / touches.size()};
    touchCount_ = touches.size();
}

void UIGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>&)
{
    tracking_ = true;
    noteTouches(touches);
}

void UIGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) { noteTouches(touches); }
void UIGestureRecognizer::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>&) { noteTouches(touches); }

void UIGestureRecognizer::touchesCancelled(const UITouchSet&, const std::shared_ptr<UIEvent>&)
{
    // Cancelled is for a gesture whose start the targets have seen. One still Possible fails
    // instead, which runs no action but does settle the recognisers waiting on it.
    if (state_ == UIGestureRecognizerStateBegan || state_ == UIGestureRecognizerStateChanged)
        setState(UIGestureRecognizerStateCancelled);
    else if (state_ == UIGestureRecognizerStatePossible)
        setState(UIGestureRecognizerStateFailed);
}

void UIGestureRecognizer::reset()
{
    // Written directly, so no action runs and no waiting recogniser is told. Clearing pending_ as
    // well withdraws a result that was being held back.
    state_ = UIGestureRecognizerStatePossible;
    pending_ = UIGestureRecognizerStatePossible;
    tracking_ = false;
    touchCount_ = 0;
}

// A dependency blocks while it is still deciding; one that is gone, disabled, untouched or already
// out of Possible does not. A dependency that is itself waiting still has state_ Possible, so it
// blocks too and chains settle in order.
bool UIGestureRecognizer::blockedByDependency() const
{
    for (auto& weak : requiredToFail_) {
        auto dep = weak.lock();
        if (dep && dep->enabled_ && dep->tracking_ && dep->state_ == UIGestureRecognizerStatePossible) return true;
    }
    return false;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state)
{
    // Keeps the object alive while actions run, as one may drop its last owner. The recogniser
    // must be owned by a shared_ptr, or shared_from_this throws.
    auto keep = shared_from_this();
    if (state_ == UIGestureRecognizerStatePossible && isResult(state)) {
        // The result already held back stands. Going on would ask the delegate again and queue the
        // recogniser twice.
        if (pending_ != UIGestureRecognizerStatePossible) return;
        if (auto d = delegate.lock(); d && !d->gestureRecognizerShouldBegin(*this)) {
            apply(UIGestureRecognizerStateFailed);
            return;
        }
        if (blockedByDependency()) {
            // state_ stays Possible during the wait, so recognisers that depend on this one remain
            // blocked as well.
            pending_ = state;
            waitingList().push_back(keep);
            return;
        }
    }
    apply(state);
}

void UIGestureRecognizer::apply(UIGestureRecognizerState state)
{
    auto keep = shared_from_this();
    // Set before the actions, which may read it, and before dependencyResolved, which uses it to
    // tell failure from success.
    state_ = state;
    if (state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged ||
        state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerStateCancelled)
        sendActions();
    // Comes after the actions, so a dependency's own actions run before those of the recognisers
    // it releases. Began counts too: dependants fail as soon as a continuous gesture starts.
    if (state == UIGestureRecognizerStateFailed || isResult(state)) dependencyResolved(*this);
}

void UIGestureRecognizer::sendActions()
{
    auto self = shared_from_this();
    // A copy is walked, so an action may add or remove targets; the change takes effect at the
    // next send.
    auto list = targets_;
    for (auto& t : list) {
        auto target = t.target.lock();
        if (t.key && !target) continue;
        if (t.action) t.action(self);
    }
}

void UIGestureRecognizer::dependencyResolved(UIGestureRecognizer& dependency)
{
    bool failed = dependency.state_ == UIGestureRecognizerStateFailed;
    // A copy, because the apply calls below run actions and re-enter this method, and both can
    // change the shared list.
    auto waiting = waitingList();
    for (auto& weak : waiting) {
        auto r = weak.lock();
        if (!r || r->pending_ == UIGestureRecognizerStatePossible) continue;
        bool dependsOnIt = std::any_of(r->requiredToFail_.begin(), r->requiredToFail_.end(),
                                       [&](const auto& w) { return w.lock().get() == &dependency; });
        if (!dependsOnIt) continue;
        // Success of the dependency fails the dependant, and that failure may in turn release
        // recognisers waiting on the dependant.
        if (!failed) {
            // Cleared before apply, so that a nested pass skips this recogniser instead of
            // settling it twice.
            r->pending_ = UIGestureRecognizerStatePossible;
            r->apply(UIGestureRecognizerStateFailed);
            r->reset();
        } else if (!r->blockedByDependency()) {
            // Reached when no other dependency blocks. With two of them, the failure of the first
            // leaves the result held until the second is settled.
            auto result = r->pending_;
            r->pending_ = UIGestureRecognizerStatePossible;
            r->apply(result);
            // A finished gesture has nothing more to report. One released as Began keeps its state
            // for the Changed and Ended that follow.
            if (result == UIGestureRecognizerStateEnded) r->reset();
        }
    }
    std::erase_if(waitingList(), [](const auto& w) {
        auto r = w.lock();
        return !r || r->pending_ == UIGestureRecognizerStatePossible;
    });
}

void UIGestureRecognizer::simulate(UIGestureRecognizerState state)
{
    // Lets this recogniser block those that require it to fail, as one with real touches would.
    tracking_ = true;
    setState(state);
    // A result held back leaves state_ Possible, so it is not reset here and survives until its
    // dependency settles. Began and Changed stay too, for the next call.
    if (state_ == UIGestureRecognizerStateEnded || state_ == UIGestureRecognizerStateCancelled ||
        state_ == UIGestureRecognizerStateFailed)
        reset();
}

// ---- tap

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    // The next tap came in time, so the failure is called off. taps_ is kept and goes on counting.
    if (failTimer_) nw::RunLoop::main().cancel(failTimer_);
    failTimer_ = 0;
    if (static_cast<int>(touches.size()) > numberOfTouchesRequired) return setState(UIGestureRecognizerStateFailed);
    start_ = windowLocation_;
    downTime_ = lastTime_;
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesMoved(touches, event);
    // A drift of exactly kAllowableMovement is still a tap.
    if (state() == UIGestureRecognizerStatePossible && distance(windowLocation_, start_) > kAllowableMovement)
        setState(UIGestureRecognizerStateFailed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    if (state() != UIGestureRecognizerStatePossible || isWaiting()) return;
    if (static_cast<int>(numberOfTouches()) < numberOfTouchesRequired) return setState(UIGestureRecognizerStateFailed);
    if (lastTime_ - downTime_ > kMaximumTapDuration) return setState(UIGestureRecognizerStateFailed);
    // With two taps required, the first lift makes taps_ 1 and starts the 0.35 second timer; a new
    // touch cancels it and the second lift makes taps_ 2, which is recognised. If no touch comes,
    // the timer's failure lets a single tap waiting on this one fire.
    if (++taps_ >= numberOfTapsRequired) return setState(UIGestureRecognizerStateRecognized);
    std::weak_ptr<UITapGestureRecognizer> weak = std::static_pointer_cast<UITapGestureRecognizer>(shared_from_this());
    failTimer_ = nw::RunLoop::main().schedule(kTapFailureDelay, [weak] {
        auto self = weak.lock();
        if (!self || self->state() != UIGestureRecognizerStatePossible) return;
        // The entry is already firing, so its id is cleared and reset has nothing to cancel.
        self->failTimer_ = 0;
        self->setState(UIGestureRecognizerStateFailed);
        self->reset();
    }, nw::RunLoopMode::Common);
}

void UITapGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    if (failTimer_) nw::RunLoop::main().cancel(failTimer_);
    failTimer_ = 0;
    taps_ = 0;
}

// ---- long press

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    start_ = windowLocation_;
    std::weak_ptr<UILongPressGestureRecognizer> weak =
        std::static_pointer_cast<UILongPressGestureRecognizer>(shared_from_this());
    // The timer begins the gesture, so a finger held still is enough. It holds the recogniser
    // weakly, and on firing checks that the touch is still tracked and has not failed by moving
    // too far.
    timer_ = nw::RunLoop::main().schedule(minimumPressDuration, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->timer_ = 0;
        if (self->state() == UIGestureRecognizerStatePossible && self->isTracking())
            self->setState(UIGestureRecognizerStateBegan);
    }, nw::RunLoopMode::Common);
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesMoved(touches, event);
    if (state() == UIGestureRecognizerStatePossible) {
        if (distance(windowLocation_, start_) > allowableMovement) setState(UIGestureRecognizerStateFailed);
    } else if (state() == UIGestureRecognizerStateBegan || state() == UIGestureRecognizerStateChanged) {
        // Once the press has begun, allowableMovement no longer applies and moves are reported as
        // Changed.
        setState(UIGestureRecognizerStateChanged);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    if (state() == UIGestureRecognizerStateBegan || state() == UIGestureRecognizerStateChanged)
        setState(UIGestureRecognizerStateEnded);
    else if (state() == UIGestureRecognizerStatePossible)
        setState(UIGestureRecognizerStateFailed);
}

void UILongPressGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    // Otherwise the timer of a press that ended early could begin a gesture during the next touch.
    if (timer_) nw::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

// ---- pan

CGPoint UIPanGestureRecognizer::translationInView(const std::shared_ptr<UIView>& view) const
{
    CGPoint d{windowLocation_.x - start_.x, windowLocation_.y - start_.y};
    auto v = view ? view : this->view();
    if (!v) return d;
    // Both points are converted before subtracting, so the view's own position drops out of the
    // difference.
    CGPoint a = v->convertPointFromView(start_, nullptr);
    CGPoint b = v->convertPointFromView(windowLocation_, nullptr);
    return {b.x - a.x, b.y - a.y};
}

// Moves the zero point instead of storing a translation. With the finger at x 120, a translation
// of 30 puts start_ at 90, and translationInView then gives 30; passing zero makes later
// translations count from here.
void UIPanGestureRecognizer::setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view)
{
    auto v = view ? view : this->view();
    CGPoint here = v ? v->convertPointFromView(windowLocation_, nullptr) : windowLocation_;
    CGPoint origin{here.x - translation.x, here.y - translation.y};
    start_ = v ? v->convertPointToView(origin, nullptr) : origin;
}

CGPoint UIPanGestureRecognizer::velocityInView(const std::shared_ptr<UIView>&) const { return velocity_; }

void UIPanGestureRecognizer::setSimulated(CGPoint translation, CGPoint velocity)
{
    start_ = {windowLocation_.x - translation.x, windowLocation_.y - translation.y};
    velocity_ = velocity;
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    if (touches.size() > maximumNumberOfTouches) return setState(UIGestureRecognizerStateFailed);
    start_ = lastPoint_ = windowLocation_;
    velocity_ = {};
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    // Read first, because the base method overwrites it with the new timestamp.
    double before = lastTime_;
    UIGestureRecognizer::touchesMoved(touches, event);
    double dt = lastTime_ - before;
    // Moving 5 points in 0.01 seconds gives 500 points per second. When no time has passed, the
    // former velocity stays and nothing is divided by zero.
    if (dt > 0) velocity_ = {(windowLocation_.x - lastPoint_.x) / dt, (windowLocation_.y - lastPoint_.y) / dt};
    lastPoint_ = windowLocation_;
    if (state() == UIGestureRecognizerStatePossible && !isWaiting()) {
        if (distance(windowLocation_, start_) >= kHysteresis) setState(UIGestureRecognizerStateBegan);
    } else if (state() == UIGestureRecognizerStateBegan || state() == UIGestureRecognizerStateChanged) {
        setState(UIGestureRecognizerStateChanged);
    }
}

// A pan still waiting is not failed by the lift; its held result is left for dependencyResolved.
void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    if (state() == UIGestureRecognizerStateBegan || state() == UIGestureRecognizerStateChanged)
        setState(UIGestureRecognizerStateEnded);
    else if (state() == UIGestureRecognizerStatePossible && !isWaiting())
        setState(UIGestureRecognizerStateFailed);
}

void UIPanGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    velocity_ = {};
}

// ---- swipe

void UISwipeGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    start_ = windowLocation_;
}

// Judges by the longer axis, a tie counting as horizontal, with y growing downwards. A move of dx
// -60, dy 20 is Left with 60 points along it, past the 50 needed, so it is recognised if direction
// includes Left and fails otherwise. Below 50 points nothing is decided yet.
void UISwipeGestureRecognizer::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesMoved(touches, event);
    if (state() != UIGestureRecognizerStatePossible || isWaiting()) return;
    CGFloat dx = windowLocation_.x - start_.x, dy = windowLocation_.y - start_.y;
    bool horizontal = std::abs(dx) >= std::abs(dy);
    unsigned dir = horizontal ? (dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft)
                              : (dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp);
    CGFloat along = horizontal ? std::abs(dx) : std::abs(dy);
    if (along >= kMinimumDistance) setState((direction & dir) ? UIGestureRecognizerStateRecognized : UIGestureRecognizerStateFailed);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    // Lifting before the minimum distance is a failure, which frees the recognisers waiting on
    // this swipe.
    if (state() == UIGestureRecognizerStatePossible && !isWaiting()) setState(UIGestureRecognizerStateFailed);
}

// scale is left alone, so it carries over to the next gesture unless its user sets it back.
void UIPinchGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    velocity = 0;
}

// As with the pinch, rotation keeps its value.
void UIRotationGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    velocity = 0;
}
