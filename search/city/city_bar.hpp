#pragma once
// The red bar of the city-service pages that the phone's own navigation bar carried: 64 points,
// a white title and a white back arrow that pops the page.
#include <memory>
#include <string>

#include "ui-kit/bars/screen_bars.hpp"

class UIViewController;

namespace nw::search {

inline constexpr CGFloat kCityBarHeight = 64;

// Adds the bar to the page's view and returns it.
std::shared_ptr<KWNavigationBar> addCityBar(const std::shared_ptr<UIViewController>& page, const std::string& title);

}  // namespace nw::search
