#pragma once
// The desktop window that shows the phone's screen: an SDL2 window of the screen's size in points
// times a scale (2 by default: a 320 x 568 screen opens 640 x 1136). The left mouse button is the
// finger, the wheel scrolls the scroll view under the pointer, typed text (an input method's
// commits included) goes to the focused text input, Return and Backspace are the keyboard's keys,
// and Escape and the mouse's back button go back a screen (ScreenInput::goBack). Closing the
// window ends the wait with false.
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/screen_host.hpp"

namespace nw {

class SdlWindow final : public ScreenHost {
public:
    struct Options {
        std::string title = "Nearwell";
        CGSize points{320, 568};
        // Window pixels per point; 0: the largest up to 2 at which the window fits the display.
        double scale = 2;
    };

    // None, with the reason in `error`, when there is no display or the window cannot be made.
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string* error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void present(const std::shared_ptr<UIImage>& frame) override;
    void presentScreen(const CGImage& bitmap, CGFloat scale) override;
    bool waitForEvents(double seconds, ScreenInput& input) override;
    void wake() override;

    struct Impl;

private:
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The largest scale, up to `largest`, at which a window of `points` (and its title bar) fits a
// display's usable area of `usable` pixels; at least 0.25.
double fittingScale(CGSize points, CGSize usable, double largest = 2);

}  // namespace nw
