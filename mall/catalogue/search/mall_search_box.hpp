#pragma once
// The rounded search box of the mall's search bars: a grey border, the magnifier at the left and
// the text field across the rest, in a box the screen has already framed beside its back button.
#include <memory>

#include "platform/ui/text_field.hpp"
#include "platform/ui/view.hpp"

namespace nw::mall {

// Adds the magnifier 10 points in from the box's left, centred on its height; returns its width.
CGFloat addSearchGlass(UIView& box);
// Borders and rounds `box` (half its height), adds the magnifier and returns the field it added
// across the rest.
std::shared_ptr<UITextField> addSearchField(UIView& box);

}  // namespace nw::mall
