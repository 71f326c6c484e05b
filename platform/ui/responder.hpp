#pragma once
// Responders, touches and events. A touch is delivered to the view that hit testing chose (and to
// the gesture recognisers on it and its ancestors); what a responder does not handle goes up the
// responder chain: view -> its controller (for a controller's root view) -> superview ... ->
// window -> application -> application delegate.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/geometry.hpp"

class UIView;
class UIWindow;
class UITouch;
class UIEvent;
class UIGestureRecognizer;

using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

enum UITouchPhase { UITouchPhaseBegan, UITouchPhaseMoved, UITouchPhaseStationary, UITouchPhaseEnded, UITouchPhaseCancelled };

class UITouch {
public:
    UITouchPhase phase = UITouchPhaseBegan;
    int tapCount = 1;
    double timestamp = 0;

    std::shared_ptr<UIView> view() const { return hitView.lock(); }
    std::shared_ptr<UIWindow> window() const { return hitWindow.lock(); }
    // The touch's location in the given view's coordinates; in the window's when view is null.
    CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    CGPoint previousLocationInView(const std::shared_ptr<UIView>& view) const;

    // Where the touch is, in window coordinates. Set by the touch driver.
    CGPoint windowLocation;
    CGPoint previousWindowLocation;
    std::weak_ptr<UIView> hitView;
    std::weak_ptr<UIWindow> hitWindow;
    std::vector<std::weak_ptr<UIGestureRecognizer>> gestureRecognizers;
};

enum UIEventType { UIEventTypeTouches, UIEventTypeMotion };
enum UIEventSubtype { UIEventSubtypeNone, UIEventSubtypeMotionShake };

class UIEvent {
public:
    UIEventType type = UIEventTypeTouches;
    UIEventSubtype subtype = UIEventSubtypeNone;
    double timestamp = 0;
    UITouchSet allTouches;
};

class UIResponder : public std::enable_shared_from_this<UIResponder> {
public:
    virtual ~UIResponder() = default;

    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

    // Unhandled touches go to the next responder.
    virtual void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    virtual void motionBegan(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event);
    virtual void motionEnded(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Asks the current first responder to resign, then takes its place.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<UIResponder> currentFirstResponder();
    // The edit menu: whether the responder answers the named action ("copy:", "addNote:").
    virtual bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const;
    // Runs the named edit action ("copy:", "addNote:") if this responder has it; returns whether it did.
    virtual bool performAction(const std::string& /*action*/, const std::shared_ptr<void>& /*sender*/) { return false; }

    template <class T>
    std::shared_ptr<T> sharedAs()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const
    {
        return std::dynamic_pointer_cast<const T>(shared_from_this());
    }
};
