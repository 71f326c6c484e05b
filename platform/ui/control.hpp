#pragma once
// Controls: target-action by event, the enabled/selected/highlighted states and touch tracking.
// A touch that starts on a control highlights it and sends touch-down; moving out and back in
// sends drag-exit/enter and follows with the highlight; lifting the finger inside the bounds sends
// touch-up-inside, outside them touch-up-outside. A disabled control sends nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.hpp"

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1u << 0,
    UIControlEventTouchDownRepeat = 1u << 1,
    UIControlEventTouchDragInside = 1u << 2,
    UIControlEventTouchDragOutside = 1u << 3,
    UIControlEventTouchDragEnter = 1u << 4,
    UIControlEventTouchDragExit = 1u << 5,
    UIControlEventTouchUpInside = 1u << 6,
    UIControlEventTouchUpOutside = 1u << 7,
    UIControlEventTouchCancel = 1u << 8,
    UIControlEventValueChanged = 1u << 12,
    UIControlEventEditingDidBegin = 1u << 16,
    UIControlEventEditingChanged = 1u << 17,
    UIControlEventEditingDidEnd = 1u << 18,
    UIControlEventEditingDidEndOnExit = 1u << 19,
    UIControlEventAllTouchEvents = 0x00000FFFu,
    UIControlEventAllEditingEvents = 0x000F0000u,
    UIControlEventAllEvents = 0xFFFFFFFFu,
};

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1u << 0,
    UIControlStateDisabled = 1u << 1,
    UIControlStateSelected = 1u << 2,
};

enum UIControlContentHorizontalAlignment {
    UIControlContentHorizontalAlignmentCenter = 0,
    UIControlContentHorizontalAlignmentLeft = 1,
    UIControlContentHorizontalAlignmentRight = 2,
    UIControlContentHorizontalAlignmentFill = 3,
};

enum UIControlContentVerticalAlignment {
    UIControlContentVerticalAlignmentCenter = 0,
    UIControlContentVerticalAlignmentTop = 1,
    UIControlContentVerticalAlignmentBottom = 2,
    UIControlContentVerticalAlignmentFill = 3,
};

class UIControl : public UIView {
public:
    using Action = std::function<void(const std::shared_ptr<UIControl>& sender)>;

    // The target is held weakly; the action does not run once it is gone. `selector` names the
    // action so that it can be removed again. A null target always runs.
    void addTarget(const std::shared_ptr<void>& target, const std::string& selector, Action action,
                   unsigned events);
    // Removes the target's actions for those events; an empty selector removes all of its actions, a
    // null target every target's.
    void removeTarget(const void* target, const std::string& selector, unsigned events);
    // Number of live (target, selector, events) registrations.
    std::size_t targetActionCount() const;
    std::vector<std::string> actionsForTarget(const void* target, unsigned event) const;
    void sendActionsForControlEvents(unsigned events);

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool selected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool highlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool tracking() const { return tracking_; }
    bool touchInside() const { return touchInside_; }

    UIControlContentHorizontalAlignment contentHorizontalAlignment = UIControlContentHorizontalAlignmentCenter;
    UIControlContentVerticalAlignment contentVerticalAlignment = UIControlContentVerticalAlignmentCenter;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    // Tracking hooks for subclasses (sliders, switches); return false to stop tracking.
    virtual bool beginTracking(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) { return true; }
    virtual bool continueTracking(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) { return true; }
    virtual void endTracking(const std::shared_ptr<UITouch>&, const std::shared_ptr<UIEvent>&) {}
    // Called when the state changes (to restyle).
    virtual void stateChanged() {}

private:
    struct Registration {
        std::weak_ptr<void> target;
        const void* targetKey = nullptr;
        std::string selector;
        Action action;
        unsigned events = 0;
    };
    bool insideBounds(const std::shared_ptr<UITouch>& touch);
    std::vector<Registration> registrations_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};
