#pragma once
// The screen and the device: a profile of points, scale, the display mode in pixels (or none, for a
// screen that cannot report it), the system version and the idiom. The default profile is
// 320 x 568 points at 2x (640 x 1136 pixels); a run or a test sets another with setProfile().
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/geometry.hpp"

enum UIUserInterfaceIdiom { UIUserInterfaceIdiomPhone, UIUserInterfaceIdiomPad };

namespace nw {

struct ScreenProfile {
    CGSize points{320, 568};
    CGFloat scale = 2;
    std::optional<CGSize> modePixels = CGSize{640, 1136};
    std::string systemVersion = "9.3";
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiomPhone;
    std::string model = "iPhone";

    static ScreenProfile phone35();      // 320 x 480 @2, 640 x 960
    static ScreenProfile phone4();       // 320 x 568 @2, 640 x 1136 (the default)
    static ScreenProfile phone47();      // 375 x 667 @2, 750 x 1334
    static ScreenProfile phone55();      // 414 x 736 @3, 1242 x 2208
    static ScreenProfile phone55Zoomed();  // 375 x 667 @3, 1125 x 2001
    static ScreenProfile pad();          // 768 x 1024 @2, 1536 x 2048
};

}  // namespace nw

class UIScreenMode {
public:
    CGSize size;  // pixels
};

class UIScreen {
public:
    static std::shared_ptr<UIScreen> mainScreen();
    // Replaces the profile for the rest of the run (tests: until the next set-up).
    static void setProfile(const nw::ScreenProfile& profile);
    static const nw::ScreenProfile& profile();

    CGRect bounds() const;
    CGFloat scale() const;
    // Null when the screen does not report its mode.
    std::shared_ptr<UIScreenMode> currentMode() const;
    CGRect applicationFrame() const;
};

namespace nw {
// The main screen's width in points.
CGFloat screenWidth();
}  // namespace nw

class UIDevice {
public:
    static std::shared_ptr<UIDevice> currentDevice();
    std::string systemVersion() const;
    std::string model() const;
    std::string systemName() const { return "iOS"; }
    UIUserInterfaceIdiom userInterfaceIdiom() const;
};

// `UI_USER_INTERFACE_IDIOM()`
UIUserInterfaceIdiom UI_USER_INTERFACE_IDIOM();
