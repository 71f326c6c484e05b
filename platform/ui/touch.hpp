#pragma once
// Touches as a finger makes them, for the app's input and for tests. A finger goes down at a
// screen point: the front-most visible window whose hit test answers takes it (the status-bar band,
// while the bar shows, belongs to the bar above normal windows, and its touches go to the
// application and on to its delegate). The recognisers on the hit view and its ancestors see each
// phase first, then the view (its responder chain takes what it does not handle).
//
// Taps that start within kMultiTapInterval of the last tap's end and near it count up tapCount.
#include <memory>
#include <vector>

#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/view.hpp"

namespace nw {

class Finger {
public:
    static constexpr double kMultiTapInterval = 0.35;

    // Puts the finger down at a point in screen coordinates.
    explicit Finger(CGPoint screenPoint);
    ~Finger();
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    // Moves in `steps` equal steps, each `seconds / steps` apart on the clock.
    void moveTo(CGPoint screenPoint, double seconds = 0, int steps = 1);
    void lift();
    void cancel();

    std::shared_ptr<UIView> hitView() const;
    std::shared_ptr<UITouch> touch() const { return touch_; }

private:
    struct Session;
    std::unique_ptr<Session> session_;
    std::shared_ptr<UITouch> touch_;
};

// Down and up at one point, on the same clock instant; returns the view that was hit.
std::shared_ptr<UIView> tapAt(CGPoint screenPoint);
// Taps the centre of a view (through hit testing, like a finger).
std::shared_ptr<UIView> tapView(const std::shared_ptr<UIView>& view);
// A drag from one point to another over `seconds`.
void drag(CGPoint from, CGPoint to, double seconds = 0.2, int steps = 5);
// Screen point to the front-most view that takes it, without touching.
std::shared_ptr<UIView> hitTestScreen(CGPoint screenPoint);
// A shake of the device: motion began and ended go to the first responder (or the key window)
// and up its responder chain.
void shakeDevice();
// Forgets the multi-tap history (between tests).
void resetTouches();

}  // namespace nw
