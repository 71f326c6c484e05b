#pragma once
// The rows of the older merchant screens, each filled from a plain reply dictionary:
//
//   ChannelDetailCell  one merchant: picture, name, stars, "￥68/人", distance, the category line
//                      (or the branch's address), the booking and group-buy marks and "推荐".
//                      `refershCell` takes a "get.merchant.list" record (the directory, the search),
//                      `refershCell1` a branch of a deal ("sname", "address"; price beside the
//                      stars), `refershDetailCell` the merchant page's own record (first of "pics",
//                      no distance, no "推荐").
//   GoodsCell          one group-buy goods item: picture, title, subtitle, price in red, market
//                      price struck through, distance and sold count. `refershCell1` takes a
//                      "get.goods.list" record, `refershCell` a merchant's goods
//                      ("get.merchanttuan.list", a group's "products").
//   SellerInfoCell     the merchant box of the older goods detail: name, the address in as many
//                      lines as it needs, and the phone button `CallBtn`, whose action the host binds.
//
// Pictures follow the no-picture setting (merchant_row_texts.hpp). The rows' height is the
// picture's plus 20 points (80 on small screens); SellerInfoCell is 80 points.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class ChannelDetailCell : public UITableViewCell {
public:
    static constexpr const char* kClassName = "ChannelDetailCell";
    static constexpr CGFloat kStarWidth = 79;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    void refershCell1(const Json& record);
    void refershDetailCell(const Json& record);
    // The lit stars' width: the full width times the fraction.
    void setProgressImgview(const Json& level);
    // The right slot: "group_pic" for a non-zero argument, else "order_pic".
    void setImageWithMark(long mark);

    // The row height its hosts give it.
    static CGFloat rowHeight();

    std::shared_ptr<UIImageView> imgView, starImgBG, starImg, buinessImg, markImg0, markImg, lineImageView;
    std::shared_ptr<UILabel> titleLab, googsLab, priceLab, otherPrice, distanceLab, commend;

private:
    void fillMarks(const Json& record);
    // A merchant or branch row: the record's picture, title and tag texts under those keys, the
    // distance text, the stars, the per-person price in `priceShown` (hidden when there is none;
    // `priceHidden` always), and the marks.
    void fillPlace(const Json& record, const char* titleKey, const char* tagKey, const std::string& distance,
                   const std::shared_ptr<UILabel>& priceShown, const std::shared_ptr<UILabel>& priceHidden);
};

class GoodsCell : public UITableViewCell {
public:
    static constexpr const char* kClassName = "GoodsCell";
    static constexpr const char* kIdentifier = "GoodsCell";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell1(const Json& record);
    void refershCell(const Json& record);

    static CGFloat rowHeight();

    std::shared_ptr<UIImageView> imgView, lineImageView;
    std::shared_ptr<UILabel> titleLab, WIFILab, priceLab, costPriceLab, buyNumLabel, distanceLabel;

private:
    void fillPrices(const Json& price, const Json& market, bool groupBuy);
    CGFloat soldTop() const;
};

class SellerInfoCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "cell2";
    static constexpr CGFloat kHeight = 80;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refersh(const Json& record);
    // Resizes the address label to the text's height.
    void refershLableFrame(const std::string& text);

    std::shared_ptr<UILabel> titleLab, addressLab;
    std::shared_ptr<UIButton> CallBtn;
};

namespace nw::merchants {
// Registers ChannelDetailCell and GoodsCell with the row registry: the request's option "fill"
// names the filling ("refershCell", "refershCell1", "refershDetailCell").
void registerMerchantRows();
}  // namespace nw::merchants
