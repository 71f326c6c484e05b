#pragma once
// The price bar of the group-buy goods page (the header of its price section, and the copy that
// floats under the bar once the page is scrolled down): white, screen wide and 50 high, with the
// price "￥%0.2f" of "salePirce" in red, the market price of "marketPrice" struck through, and the
// buy button by sale phase: "即将开始" (disabled, red title), "立即购买" (enabled), "已结束"
// (disabled, covered by a second button).
#include <functional>
#include <memory>

#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/view.hpp"

namespace nw::mall {

struct GroupBuyPriceBar {
    static constexpr CGFloat kHeight = 50;
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIButton> buyBtn;
    // The "已结束" cover of an ended sale; null otherwise.
    std::shared_ptr<UIButton> endBtn;
};

// `onBuy` runs on a touch of the enabled buy button.
GroupBuyPriceBar makeGroupBuyPriceBar(const Json& record, SalePhase phase, std::function<void()> onBuy);

}  // namespace nw::mall
