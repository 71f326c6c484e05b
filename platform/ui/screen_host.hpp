#pragma once
// A place that shows the screen and delivers touches and keys: a window on the desktop, or a
// headless runner that keeps the pictures.
//
// The host turns its own events into calls on ScreenInput, which routes them as the phone does:
// the pointer is one finger (hit testing, gesture recognisers, the responder chain: the same path
// the test finger takes), the wheel is a short drag of the scroll view under the pointer, text and
// the return and backspace keys go to the first responder's keyboard model, a shake goes to the first
// responder as a shake motion, and the host's back
// (the window's Escape key and the mouse's back button) goes back a screen. The host shows the
// pictures of the screen that runScreenHost hands it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"

class CGImage;
class UIImage;
class UIScrollView;

namespace nw {

class Finger;

enum class ScreenKey { Return, Backspace };

class ScreenInput {
public:
    ScreenInput();
    ~ScreenInput();
    ScreenInput(const ScreenInput&) = delete;
    ScreenInput& operator=(const ScreenInput&) = delete;

    // One finger, in screen points. A down while the finger is down first lifts it where it is; a
    // move or an up without a down does nothing, and so does a move to where the finger is.
    void fingerDown(CGPoint point);
    void fingerMove(CGPoint point);
    void fingerUp(CGPoint point);
    // The host lost the pointer (the window closed or lost focus with the button held).
    void fingerCancel();
    bool fingerIsDown() const { return finger_ != nullptr; }

    // A wheel turn over `point`: the nearest scroll view under it that can move that way is dragged
    // by `delta` points (content moving the other way, as a finger would drag it) and let go.
    // Returns the scroll view, or null when none took it.
    std::shared_ptr<UIScrollView> scroll(CGPoint point, CGPoint delta);

    // Text typed (UTF-8) into the first responder when it is a text field or a text view: at once,
    // as an input method commits it, or one character after the other, as keys are pressed.
    // Returns whether a text input took it.
    bool typeText(const std::string& text, bool characterByCharacter = false);
    // The keyboard's return key (a text view takes a line break) and its delete key.
    bool pressKey(ScreenKey key);

    // The phone shaken: the first responder (else the key window) gets the beginning and the end of
    // a shake motion, which go up the responder chain where they are not handled.
    void shake();

    // Back a screen, as the phone's edge drag goes: a photo browser over the window closes, or
    // else the top screen of the navigation stack shown in front is popped (when its edge gesture
    // is on), or else the screen presented in front is dismissed. Nothing happens while an alert
    // waits for an answer. Returns whether it went back.
    bool goBack();

    // How many calls came in so far (a host loop redraws after input).
    std::uint64_t eventCount() const { return events_; }

private:
    std::unique_ptr<Finger> finger_;
    CGPoint last_{};
    std::uint64_t events_ = 0;
};

class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    // Shows a picture of the whole screen (its size in points at the screen's scale).
    virtual void present(const std::shared_ptr<UIImage>& frame) = 0;
    // Shows the screen's own bitmap (drawScreen()), valid only during the call. A host that can
    // show the pixels where they are overrides this; by default they are copied into a picture for
    // present().
    virtual void presentScreen(const CGImage& bitmap, CGFloat scale);
    // Waits at most `seconds` of real time for the host's own events (and no longer once wake() is
    // called), delivers them through `input`, and returns false once the member closed the host.
    virtual bool waitForEvents(double seconds, ScreenInput& input) = 0;
    // Ends a wait early; called from any thread.
    virtual void wake() = 0;
};

// The real-time loop of a host on the system clock: serves the main run loop, delivers the host's
// events, redraws after anything ran or any input came (at most `framesPerSecond` times a second,
// laying out first), and otherwise sleeps in the host's wait until the next timed entry falls due
// or work is posted. Returns when the member closes the host.
void runScreenHost(ScreenHost& host, ScreenInput& input, double framesPerSecond = 60);

}  // namespace nw
