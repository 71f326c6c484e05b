#pragma once
// What the kit's two dark text boxes (the spinner box and the fading pop-up) share: the box's look
// and the text label that sizes itself to its text.
#include <memory>
#include <string>

#include "platform/graphics/geometry.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw {

// Gives `box` a black background at `alpha` with 5-point corners and adds its text label: white,
// centred, as many lines as the text needs, 17 points, on a clear background.
std::shared_ptr<UILabel> makeDarkTextBox(UIView& box, CGFloat alpha);
// Puts `text` into the label laid out afresh from its first frame; answers the size it then takes.
CGSize fitDarkBoxText(UILabel& label, const std::string& text);

}  // namespace nw
