/*
 * Sends touches and motion events up the responder chain and keeps track of the process's one
 * first responder. Each default handler passes its arguments to nextResponder(), so an event
 * climbs until an override keeps it, and it is dropped where the chain ends. The first responder
 * lives in a single weak slot that becomeFirstResponder() fills and resignFirstResponder()
 * empties.
 */
#include "platform/ui/responder.hpp"

#include "platform/ui/view.hpp"

namespace {

// Weak, so focus does not keep a responder alive: once it is destroyed, the slot locks to null.
std::weak_ptr<UIResponder>& firstResponderSlot()
{
    static auto* slot = new std::weak_ptr<UIResponder>;  // lives as long as the process
    return *slot;
}

}  // namespace

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const
{
    if (!view) return windowLocation;
    // The null source view stands for window coordinates, which is what the touch stores.
    return view->convertPointFromView(windowLocation, nullptr);
}

CGPoint UITouch::previousLocationInView(const std::shared_ptr<UIView>& view) const
{
    if (!view) return previousWindowLocation;
    return view->convertPointFromView(previousWindowLocation, nullptr);
}

void UIResponder::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

void UIResponder::motionBegan(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event)
{
    if (auto next = nextResponder()) next->motionBegan(motion, event);
}

void UIResponder::motionEnded(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event)
{
    if (auto next = nextResponder()) next->motionEnded(motion, event);
}

bool UIResponder::becomeFirstResponder()
{
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // The holder is asked only once the newcomer has agreed to take over. If it refuses, the slot
    // stays as it was.
    if (auto current = firstResponderSlot().lock()) {
        if (!current->resignFirstResponder()) return false;
    }
    firstResponderSlot() = weak_from_this();
    return true;
}

bool UIResponder::resignFirstResponder()
{
    if (!canResignFirstResponder()) return false;
    // Resigning without being first responder still succeeds, but must not clear another
    // responder's claim.
    if (isFirstResponder()) firstResponderSlot().reset();
    return true;
}

bool UIResponder::isFirstResponder() const
{
    auto current = firstResponderSlot().lock();
    return current && current.get() == this;
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponderSlot().lock(); }

bool UIResponder::canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const
{
    if (auto next = nextResponder()) return next->canPerformAction(action, sender);
    return false;
}
