#pragma once
// What the older merchant and group-buy rows write, apart from their views: distances, the
// per-person price, the two mark slots, the star bar's lit width, the goods subtitle and the goods
// prices, and the picture rule of the no-picture setting.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

class UIImageView;

namespace nw::merchants {

// A merchant's distance ("distance", metres): empty for 0 or none, "%fm" up to 500 m (500 →
// "500.000000m"), "%.1fkm" above (501 → "0.5km").
std::string merchantDistanceText(const Json& distance);
// A branch's: metres below 1000 m, kilometres from 1000 m on.
std::string branchDistanceText(const Json& distance);
// A group-buy goods item's: empty for 0, none or 100 km and more; metres up to 500 m, else km.
std::string goodsDistanceText(const Json& distance);

// "￥68/人" for a "renjun" of 68; empty (the label hides) when it reads as 0 or is missing.
std::string perCapitaText(const Json& renjun);

// The two mark slots of a merchant row from "istuanshop" and "isding".
struct RowMarks {
    bool leftShown = false, rightShown = false;
    // The right slot's picture: "group_pic" or "order_pic" ("" while hidden).
    std::string rightImage;
};
RowMarks rowMarks(const Json& record);

// The lit part of a star bar `fullWidth` wide for a level of 0 to 5 (single precision, as drawn).
CGFloat litStarWidth(const Json& level, CGFloat fullWidth);

// A goods row's subtitle: "【商圈】 名称" for one shop, "【3店通用】 名称" for several, " 名称" when
// the circle or the count is missing.
std::string goodsSubtitle(const Json& record);
// A goods price "￥19.90" from the server's decimal text or number, to the cent as sent; empty when
// missing or unreadable (never "￥0.00" for a price nobody sent).
std::string goodsPriceText(const Json& price);

// Shows the row picture: "list_default" without loading when the member loads pictures on Wi-Fi
// only ("isHavePicture") and the phone is not on Wi-Fi, else the address with that placeholder.
void showRowPicture(const std::shared_ptr<UIImageView>& imageView, const std::string& address);

// The record's value as text ("" when missing or null).
std::string textOf(const Json& record, const char* key);
// The record's value (null when missing or no dictionary).
Json valueOf(const Json& record, const char* key);

}  // namespace nw::merchants
