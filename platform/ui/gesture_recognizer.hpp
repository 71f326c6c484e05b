#pragma once
// Gesture recognisers. A touch goes to the recognisers on the hit view and its ancestors before it
// goes to the view. A recogniser that begins or recognises cancels the view's touches (unless
// cancelsTouchesInView is off) and, unless its delegate allows simultaneous recognition, makes the
// other recognisers of that touch fail. An enabled control that was hit keeps the touch from the
// tap recognisers of its ancestors.
//
// requireGestureRecognizerToFail: a recogniser whose dependency is still tracking waits with its
// result until the dependency fails (then it fires) or recognises (then it fails). A tap recogniser
// waiting for more taps fails kTapFailureDelay after the last tap ended, on the run loop's clock.
//
// Pinch and rotation need two fingers; tests and drivers move them with simulate().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.hpp"
#include "platform/ui/responder.hpp"

class UIView;
class UIGestureRecognizer;

enum UIGestureRecognizerState {
    UIGestureRecognizerStatePossible,
    UIGestureRecognizerStateBegan,
    UIGestureRecognizerStateChanged,
    UIGestureRecognizerStateEnded,
    UIGestureRecognizerStateCancelled,
    UIGestureRecognizerStateFailed,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer&) { return true; }
    virtual bool shouldReceiveTouch(UIGestureRecognizer&, const UITouch&) { return true; }
    virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&)
    {
        return false;
    }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    using Action = std::function<void(const std::shared_ptr<UIGestureRecognizer>& recognizer)>;
    static constexpr double kTapFailureDelay = 0.35;

    // `initWithTarget:action:`: the target is held weakly; a null target always runs.
    template <class T>
    static std::shared_ptr<T> make(const std::shared_ptr<void>& target, const std::string& selector, Action action)
    {
        auto r = std::make_shared<T>();
        r->addTarget(target, selector, std::move(action));
        return r;
    }
    template <class T>
    static std::shared_ptr<T> make(Action action)
    {
        return make<T>(nullptr, "", std::move(action));
    }
    virtual ~UIGestureRecognizer() = default;

    void addTarget(const std::shared_ptr<void>& target, const std::string& selector, Action action);
    void removeTarget(const void* target, const std::string& selector);

    UIGestureRecognizerState state() const { return state_; }
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView = true;
    bool delaysTouchesBegan = false;
    bool delaysTouchesEnded = true;
    std::weak_ptr<UIGestureRecognizerDelegate> delegate;

    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);
    CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    std::size_t numberOfTouches() const { return touchCount_; }

    // Moves the recogniser to `state` as if its touches had made it (asks the delegate before it
    // begins) and runs the actions. Used for two-finger gestures and by tests.
    void simulate(UIGestureRecognizerState state);

    // ---- the touch dispatcher's interface
    virtual void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    // Back to Possible, forgetting the touches (after a result, or when its touches are gone).
    virtual void reset();
    bool isTracking() const { return tracking_; }
    bool isWaiting() const { return pending_ != UIGestureRecognizerStatePossible; }
    void attachTo(const std::shared_ptr<UIView>& view) { view_ = view; }
    void detach() { view_.reset(); }

protected:
    // Subclasses report their result here; the dependency and delegate rules are applied.
    void setState(UIGestureRecognizerState state);
    void noteTouches(const UITouchSet& touches);
    CGPoint windowLocation_{};  // the touches' centroid in window coordinates
    double lastTime_ = 0;

private:
    friend class TouchDispatch;
    bool blockedByDependency() const;
    void apply(UIGestureRecognizerState state);
    void sendActions();
    static void dependencyResolved(UIGestureRecognizer& dependency);

    struct Target {
        std::weak_ptr<void> target;
        const void* key = nullptr;
        std::string selector;
        Action action;
    };
    std::vector<Target> targets_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> requiredToFail_;
    std::weak_ptr<UIView> view_;
    UIGestureRecognizerState state_ = UIGestureRecognizerStatePossible;
    UIGestureRecognizerState pending_ = UIGestureRecognizerStatePossible;
    bool enabled_ = true;
    bool tracking_ = false;
    std::size_t touchCount_ = 0;
};

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    static constexpr CGFloat kAllowableMovement = 10;
    // A finger held longer than this is a press, not a tap: the tap fails when it lifts.
    static constexpr double kMaximumTapDuration = 0.75;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    int taps_ = 0;
    CGPoint start_{};
    double downTime_ = 0;
    nw::RunLoop::EntryId failTimer_ = 0;
};

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    double minimumPressDuration = 0.5;
    CGFloat allowableMovement = 10;
    int numberOfTouchesRequired = 1;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    CGPoint start_{};
    nw::RunLoop::EntryId timer_ = 0;
};

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kHysteresis = 10;
    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = 1000;

    // In the coordinates of `view` (the recogniser's view when null).
    CGPoint translationInView(const std::shared_ptr<UIView>& view) const;
    void setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view);
    // Points per second, from the last movement.
    CGPoint velocityInView(const std::shared_ptr<UIView>& view) const;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;
    // For tests: sets the translation and velocity that simulate() reports.
    void setSimulated(CGPoint translation, CGPoint velocity);

private:
    CGPoint start_{};      // window coordinates where the translation is zero
    CGPoint velocity_{};   // window points per second
    CGPoint lastPoint_{};
};

enum UISwipeGestureRecognizerDirection : unsigned {
    UISwipeGestureRecognizerDirectionRight = 1 << 0,
    UISwipeGestureRecognizerDirectionLeft = 1 << 1,
    UISwipeGestureRecognizerDirectionUp = 1 << 2,
    UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kMinimumDistance = 50;
    unsigned direction = UISwipeGestureRecognizerDirectionRight;
    int numberOfTouchesRequired = 1;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    CGPoint start_{};
};

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    CGFloat scale = 1;
    CGFloat velocity = 0;
    void reset() override;
};

class UIRotationGestureRecognizer : public UIGestureRecognizer {
public:
    CGFloat rotation = 0;
    CGFloat velocity = 0;
    void reset() override;
};
