#pragma once
// Shake and motion: a run or a test shakes the phone, and the first responder hears motionBegan
// then motionEnded (or nothing when nobody is first responder). Unhandled motion goes up the
// responder chain, as UIResponder does by default.
#include <memory>

#include "platform/ui/responder.hpp"

namespace nw {

class Motion {
public:
    // Began and ended, in one turn.
    static void shake();
    static void beginShake();
    static void endShake();
    // The number of shakes delivered to a first responder.
    static int delivered();
    static void reset();
};

}  // namespace nw
