#pragma once
// The rows of the older group-buy generation that the group-buy goods page shows (so far the least
// it needs):
//
//   GoodsCell       one group-buy offer: picture, name, price, market price struck through, sold
//                   count and, for the nearby goods, the distance. `refershCell` takes a record of
//                   "get.merchanttuan.list" ("name", "img", "GroupPrice", "MarketPrice", sold
//                   "ActualBuyNum" or else "Buypeople"); `refershCell1` one of "get.goods.list"
//                   ("name", "pics", "salePirce", "marketPrice", "buypeople", "distance").
//   SellerInfoCell  the merchant card: "sname", "address", the star level "starlevel" (0 to 5) and
//                   the call button `CallBtn`, whose target the page sets.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class GoodsCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "GoodsCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);
    void refershCell1(const Json& record);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> nameLab, priceLab, marketLab, soldLab, distanceLab;

private:
    void fill(const std::string& picture, const std::string& name, const Json& price, const Json& market,
              const std::string& sold, const std::string& distance);
};

class SellerInfoCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "SellerInfoCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refersh(const Json& record);

    std::shared_ptr<UILabel> nameLab, addressLab, starLab;
    std::shared_ptr<UIButton> CallBtn;
};
