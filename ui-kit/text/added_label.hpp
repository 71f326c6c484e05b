#pragma once
// A plain label made and placed in one call: the frame, the text, the system font of a size and,
// where one is given, the text colour; then added to its parent.
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/ui/label.hpp"

namespace nw {

std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text,
                                  CGFloat size, std::optional<UIColor> colour = std::nullopt);

}  // namespace nw
