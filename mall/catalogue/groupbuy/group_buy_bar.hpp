#pragma once
// The white 64-point bar of the older group-buy screens (the goods page, the order review): the
// white background picture and a shown black back button, whose touch pops `screen`.
#include <memory>

#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::mall {

std::shared_ptr<KWNavigationBar> makeGroupBuyBar(const std::shared_ptr<UIViewController>& screen);

}  // namespace nw::mall
