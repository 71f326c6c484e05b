#pragma once
// What the address list and the address editor share: the white bar "收货地址" with its black back
// button, the list's grey, and the wide red button under the table ("新增", "保存").
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::addresses {

inline constexpr const char* kAddressTitle = "收货地址";

std::shared_ptr<KWNavigationBar> addressBar(std::function<void()> back);
UIColor addressGrey();
// At x 45, 10 points under the table, as wide as the view less 90, down to 10 points above the
// bottom; on the view.
std::shared_ptr<UIButton> wideButton(const std::shared_ptr<UIView>& view, CGFloat tableBottom, const std::string& title,
                                     std::function<void()> action);

}  // namespace nw::addresses
