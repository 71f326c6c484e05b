#pragma once
// Parts the reader's child screens share: the black head bar with its white bold title and a
// "返回" button, and the plain white-on-black button of the bars.
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

namespace nw::reader {

inline constexpr CGFloat kChildHeadHeight = 64;
inline constexpr long kChildBackTag = 200;
inline constexpr const char* kChildBackTitle = "返回";

// A black view.
std::shared_ptr<UIView> blackBar();
// The head bar's title: white, bold 16, centred.
std::shared_ptr<UILabel> headTitle(const std::string& text);
// A white title on a clear button, system font `fontSize`, tag `tag`.
std::shared_ptr<UIButton> barButton(const std::string& title, long tag, CGFloat fontSize);

}  // namespace nw::reader
