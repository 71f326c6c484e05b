#pragma once
// Two code-built rows that no list shows: CouponCell draws an offered coupon (`sign`
// "领取优惠券") or a held one ("我的优惠券") from its reply dictionary `dic`; RedEnCell draws a red
// packet (`refreshCell`). Amounts are shown as the reply gives them ("5", "5.5").
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class CouponCell : public UITableViewCell {
public:
    static constexpr const char* kOffered = "领取优惠券";
    static constexpr const char* kHeld = "我的优惠券";

    std::string sign;
    Json dic = Json::object();
    std::shared_ptr<UIImageView> bgView, divider, checkMark;
    std::shared_ptr<UILabel> labYuan, labPrice, labLimit, labScope, labEnd, labState, labCode;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Draws `dic` by `sign`.
    void refresh();
};

class RedEnCell : public UITableViewCell {
public:
    std::shared_ptr<UIImageView> imgView, imgState;
    std::shared_ptr<UILabel> labTitle, labTime, labMoney;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refreshCell(const Json& redPacket);
};
