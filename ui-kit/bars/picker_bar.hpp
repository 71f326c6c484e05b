#pragma once
// The bar of the pickers an order screen pushes: a white MyCustomNavView 64 points high with the
// title, the back button and a right button titled in red ("确认", "确定"), and the test those
// pickers make when they disappear: whether they left the navigation stack (popped by an edge
// drag rather than by one of their buttons).
#include <functional>
#include <memory>
#include <string>

#include "ui-kit/bars/screen_bars.hpp"

class UIViewController;

namespace nw {

inline constexpr CGFloat kPickerBarHeight = 64;

std::shared_ptr<MyCustomNavView> pickerBar(const std::string& title, const std::string& rightTitle,
                                           std::function<void()> back, std::function<void()> right);

// No longer on its navigation controller's stack (or on none).
bool leftNavigationStack(const std::shared_ptr<const UIViewController>& controller);

}  // namespace nw
