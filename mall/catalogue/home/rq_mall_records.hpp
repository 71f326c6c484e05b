#pragma once
// The mall's goods row ("get.goods.list") and ad row ("get.ad.list"), the display rules every goods
// tile applies, and the mall ad jump rule.
//
// Pages keep the reply rows as they came and read them through these records when they fill a view
// or handle a tap. Prices are read from the row into whole cents (a text "9.9" or a number 9.9
// alike) and written with two decimals; a missing or unreadable price shows ￥0.00.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/tools/money.hpp"
#include "platform/data/model.hpp"

class UIViewController;
class UIImageView;
class UILabel;
class UIView;

class RQMallGoodsModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t isdownprice = 0;
    std::int64_t actualbuynum = 0;
    std::string imagesurl;
    std::string goodsname;
    std::string herf;
    std::int64_t goodsid = 0;
    std::int64_t virtualcount = 0;
    double groupprice = 0;
};

class RQMallAdModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string imgurl;
    std::string url;
    std::int64_t isshowhead = 0;
    std::string pname;
    std::int64_t adshowstyle = 0;
    std::string ptype;
    std::int64_t pid = 0;
};

namespace nw::mall {

// The row's value under the key; null when the row is no dictionary or lacks it.
Json fieldOf(const Json& row, const char* key);
// "￥12.50": a reply price (number or numeric text) with two decimals; ￥0.00 when unreadable.
std::string priceText(const Json& yuan);
// The row's "groupprice" in cents (0 when missing or unreadable).
money::Cents centsOf(const Json& row, const char* key);
// "已售110": actualbuynum + virtualcount, the sum held at the largest (or smallest) count instead
// of overflowing.
std::string sellText(const RQMallGoodsModel& goods);
std::string sellText(std::int64_t actualbuynum, std::int64_t virtualcount);
// The sales label: the text with its first two characters ("已售") in grey.
void showSellText(UILabel& label, const std::string& text);
// The special-offer badge shows for isdownprice 1 only.
inline bool showsOfferBadge(const RQMallGoodsModel& goods) { return goods.isdownprice == 1; }
// A goods tile or row from its reply row: the badge, the picture ("imagesurl", `placeholder` until
// it comes), the name, the "groupprice" and the sales.
void showGoodsRow(const Json& row, const char* placeholder, const std::shared_ptr<UIImageView>& picture, UILabel& title,
                  UILabel& price, UILabel& sold, UIView& badge);

// The screen registered under the class name, made with the arguments and marked to hide the
// bottom bar; null when nothing is registered under the name.
std::shared_ptr<UIViewController> registeredScreen(const std::string& className,
                                                   const Json& arguments = Json::object());
// A new login screen (no block: the mall's native pages do not resume after a login), marked to
// hide the bottom bar.
std::shared_ptr<UIViewController> loginScreen();
// The goods detail page for a goods id (through the screen registry), marked to hide the bottom
// bar; null when the page is not registered.
std::shared_ptr<UIViewController> goodsDetailScreen(std::int64_t goodsId);
// The screen a tapped ad opens by the mall ad jump rule, marked to hide the bottom bar; null when
// the ad opens nothing:
//   "http…" (case-sensitive prefix, so https too)  RQAdDetailsVC, type = isshowhead, strUrl = url
//   JSON {"type": "goodsdetail", "id"}             RQWMallDetailsVC, goodId = id
//   JSON {"type": "goodslist", "id"}               RQMallSearchDetailsVC, classId = id, isHiddenSearch
//                                                  1, isAdPush 1
//   JSON {"type": "newsdetail", "id"}              DOVuzaDetailViewController, newsId = id
// "id" is a number or a numeric text (0 when absent). Anything else (another type, not JSON, not
// an object, empty) opens nothing.
std::shared_ptr<UIViewController> adJumpScreen(const Json& adRow);
// Pushes the ad's screen, animated, onto the owner's navigation stack; false when it opens nothing.
bool pushAdDetails(UIViewController& owner, const Json& adRow);
// Pushes a screen, animated, onto the owner's navigation stack (nothing for null).
void pushScreen(UIViewController& owner, const std::shared_ptr<UIViewController>& screen);

}  // namespace nw::mall
