/*
 * Sends a shake to the current first responder as a began call and an ended call, and counts the
 * begun ones.
 */
#include "platform/device/motion.hpp"

#include "platform/core/run_loop.hpp"

namespace nw {
namespace {

int deliveredCount = 0;

std::shared_ptr<UIEvent> shakeEvent()
{
    auto event = std::make_shared<UIEvent>();
    event->type = UIEventTypeMotion;
    event->subtype = UIEventSubtypeMotionShake;
    event->timestamp = RunLoop::main().now();
    return event;
}

}  // namespace

void Motion::shake()
{
    beginShake();
    endShake();
}

void Motion::beginShake()
{
    auto responder = UIResponder::currentFirstResponder();
    if (!responder) return;
    // Counted before the call, so a handler that reads delivered() already sees this shake
    // included.
    ++deliveredCount;
    responder->motionBegan(UIEventSubtypeMotionShake, shakeEvent());
}

// Looks the responder up afresh, so if motionBegan moved first responder status, the new holder
// gets the end.
void Motion::endShake()
{
    if (auto responder = UIResponder::currentFirstResponder())
        responder->motionEnded(UIEventSubtypeMotionShake, shakeEvent());
}

int Motion::delivered() { return deliveredCount; }

void Motion::reset() { deliveredCount = 0; }

}  // namespace nw
