/*
 * Turns touches into tracking hooks, highlight changes and events, and delivers events to the
 * registered actions. Each touch handler updates tracking and state first and sends its own event
 * last, so actions see the control as the touch left it. The state setters return early when
 * nothing changes, so stateChanged runs only for a real change.
 */
#include "platform/ui/control.hpp"

#include <algorithm>

void UIControl::addTarget(const std::shared_ptr<void>& target, const std::string& selector, Action action,
                          unsigned events)
{
    // The same target and selector share one registration, which keeps its first action and gains
    // the new events: TouchDown (1) and then TouchUpInside (64) leave 65. An empty selector
    // doesn't merge, so each such call adds an entry.
    for (auto& r : registrations_) {
        if (r.targetKey == target.get() && r.selector == selector && !selector.empty()) {
            r.events |= events;
            return;
        }
    }
    registrations_.push_back({target, target.get(), selector, std::move(action), events});
}

void UIControl::removeTarget(const void* target, const std::string& selector, unsigned events)
{
    for (auto& r : registrations_) {
        if (target && r.targetKey != target) continue;
        if (!selector.empty() && r.selector != selector) continue;
        // Clears bits instead of dropping the entry, so its other events stay; an entry left with
        // none is erased below.
        r.events &= ~events;
    }
    std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

std::size_t UIControl::targetActionCount() const
{
    return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(), [](const auto& r) {
        return !r.targetKey || !r.target.expired();
    }));
}

std::vector<std::string> UIControl::actionsForTarget(const void* target, unsigned event) const
{
    std::vector<std::string> out;
    for (const auto& r : registrations_)
        if (r.targetKey == target && (r.events & event)) out.push_back(r.selector);
    return out;
}

void UIControl::sendActionsForControlEvents(unsigned events)
{
    auto self = std::static_pointer_cast<UIControl>(shared_from_this());
    // Loops over a copy, as an action may add or remove targets and so invalidate iterators into
    // registrations_. The self pointer keeps the control alive meanwhile.
    auto list = registrations_;
    for (auto& r : list) {
        if (!(r.events & events) || !r.action) continue;
        std::shared_ptr<void> target = r.target.lock();
        // A key without a live target means the target has died; a null key never had one, so its
        // action runs.
        if (r.targetKey && !target) continue;
        r.action(self);
    }
}

void UIControl::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateChanged();
}

void UIControl::setSelected(bool selected)
{
    if (selected_ == selected) return;
    selected_ = selected;
    stateChanged();
}

void UIControl::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateChanged();
}

unsigned UIControl::state() const
{
    unsigned s = UIControlStateNormal;
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}

bool UIControl::insideBounds(const std::shared_ptr<UITouch>& touch)
{
    return CGRectContainsPoint(bounds(), touch->locationInView(sharedView()));
}

void UIControl::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (!enabled_ || touches.empty()) return;
    // A hook or action may drop the last other reference to the control; this one lasts until the
    // handler ends.
    auto keep = shared_from_this();
    tracking_ = beginTracking(touches.front(), event);
    touchInside_ = true;
    setHighlighted(true);
    unsigned events = UIControlEventTouchDown;
    if (touches.front()->tapCount > 1) events |= UIControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void UIControl::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (!enabled_ || touches.empty()) return;
    auto keep = shared_from_this();
    bool inside = insideBounds(touches.front());
    if (tracking_) tracking_ = continueTracking(touches.front(), event);
    setHighlighted(inside);
    unsigned events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Crossing the edge sends two bits together: leaving gives DragOutside | DragExit, 8 | 32 =
    // 40. The old touchInside_ must be read before it is overwritten.
    if (inside != touchInside_) events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    touchInside_ = inside;
    sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (!enabled_ || touches.empty()) return;
    auto keep = shared_from_this();
    bool inside = insideBounds(touches.front());
    if (tracking_) endTracking(touches.front(), event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    auto keep = shared_from_this();
    if (tracking_ && !touches.empty()) endTracking(touches.front(), event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    // Tracking and highlight are cleared on a disabled control too; only the event is held back.
    if (enabled_) sendActionsForControlEvents(UIControlEventTouchCancel);
}
