#pragma once
// What the launch's files share: the user defaults, the stored keys more than one of them reads,
// and the design sizes the launch views scale from.
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::app {

inline NSUserDefaults& userDefaults() { return NSUserDefaults::standardUserDefaults(); }

// Set when the guide has been completed.
inline constexpr const char* kFirstLaunchKey = "firstLaunch";

// The design screen (320 x 568 points); screens up to 480 points high keep the design sizes.
inline constexpr CGFloat kDesignWidth = 320;
inline constexpr CGFloat kDesignHeight = 568;
inline constexpr CGFloat kSmallScreenHeight = 480;

}  // namespace nw::app
