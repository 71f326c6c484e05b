/*
 * Lays out two fixed-frame table rows once, when a cell is created, and refills their views from a
 * server record on each refresh. The goods row accepts two record shapes: each refresh picks its
 * own keys and hands the values to one shared fill. Because table cells are reused, a refresh
 * writes every label, even with empty text, so nothing of the previous record stays visible. The
 * views exist only after initWithStyle, which must therefore come before a refresh.
 */
#include "mall/merchants/groupbuy/group_buy_rows.hpp"

#include <algorithm>

#include "foundation/tools/unit.hpp"
#include "mall/catalogue/groupbuy/group_buy_record.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {

constexpr const char* kGroupRed = "#E60006";
constexpr const char* kGroupGrey = "#8C8C8C";
constexpr const char* kRowLine = "#EEEEEE";
constexpr const char* kGoodsPlaceholder = "gallery_default";
constexpr CGFloat kGoodsRow = 80, kPictureWidth = 80, kPictureHeight = 60;

std::shared_ptr<UILabel> rowLabel(CGRect frame, CGFloat size, const char* colour)
{
    auto label = Unit::createLable(frame, "", size);
    label->textColor = hex(colour);
    return label;
}

void addBottomLine(UITableViewCell& cell, CGFloat height)
{
    // The line takes the last point inside the row: with a height of 80 it lies at y 79.
    auto line = UIView::make(CGRectMake(0, height - 1, screenW(), 1));
    line->setBackgroundColor(hex(kRowLine));
    cell.contentView()->addSubview(line);
}

}  // namespace

// ---- GoodsCell

void GoodsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Texts start right of the picture: 15 margin + 80 picture + 10 gap = 105. On a 320-point
    // screen the name is then 320 - 105 - 15 = 200 wide.
    const CGFloat w = screenW(), x = 15 + kPictureWidth + 10;
    imgView =
        UIView::make<UIImageView>(CGRectMake(15, (kGoodsRow - kPictureHeight) / 2, kPictureWidth, kPictureHeight));
    // Aspect fill can draw past the frame, so the clipping set next keeps the picture off the
    // texts.
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    nameLab = rowLabel(CGRectMake(x, 10, w - x - 15, 20), 15, kBodyText);
    priceLab = rowLabel(CGRectMake(x, 48, 80, 22), 17, kGroupRed);
    marketLab = rowLabel(CGRectMake(x + 80, 50, 80, 20), 12, kGroupGrey);
    soldLab = rowLabel(CGRectMake(w - 95, 50, 80, 20), 12, kGroupGrey);
    soldLab->textAlignment = NSTextAlignmentRight;
    distanceLab = rowLabel(CGRectMake(x, 30, w - x - 15, 18), 12, kGroupGrey);
    for (const auto& label : {nameLab, priceLab, marketLab, soldLab, distanceLab}) contentView()->addSubview(label);
    addBottomLine(*this, kGoodsRow);
}

void GoodsCell::refershCell(const Json& record)
{
    std::string sold = recordText(record, "ActualBuyNum");
    // "Buypeople" is read only when the first key gives empty text; a count that reads as "0" is
    // not empty and still wins.
    if (sold.empty()) sold = recordText(record, "Buypeople");
    // The empty distance clears the label in a reused cell that last showed a nearby goods record.
    fill(recordText(record, "img"), recordText(record, "name"), fieldOf(record, "GroupPrice"),
         fieldOf(record, "MarketPrice"), sold, "");
}

void GoodsCell::refershCell1(const Json& record)
{
    fill(recordText(record, "pics"), recordText(record, "name"), fieldOf(record, "salePirce"),
         fieldOf(record, "marketPrice"), recordText(record, "buypeople"), recordText(record, "distance"));
}

void GoodsCell::fill(const std::string& picture, const std::string& name, const Json& price, const Json& market,
                     const std::string& sold, const std::string& distance)
{
    nw::showWebPicture(imgView, picture, kGoodsPlaceholder);
    nameLab->setText(name);
    priceLab->setText(priceText(price));
    marketLab->setAttributedText(Unit::string(priceText(market)));
    // Without a count the label is blank instead of showing the prefix alone; "12" gives "已售12".
    soldLab->setText(sold.empty() ? std::string() : "已售" + sold);
    distanceLab->setText(distance);
}

// ---- SellerInfoCell

void SellerInfoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat w = screenW();
    nameLab = rowLabel(CGRectMake(15, 10, w - 90, 20), 15, kBodyText);
    starLab = rowLabel(CGRectMake(15, 32, 100, 16), 13, kGroupRed);
    addressLab = rowLabel(CGRectMake(15, 52, w - 90, 18), 13, kGroupGrey);
    for (const auto& label : {nameLab, starLab, addressLab}) contentView()->addSubview(label);
    // The divider stands one point left of the button: x 259 and 260 on a 320-point screen. The
    // name and address end at w - 75, clear of both.
    auto split = UIView::make(CGRectMake(w - 61, 15, 1, 50));
    split->setBackgroundColor(hex(kRowLine));
    contentView()->addSubview(split);
    CallBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    CallBtn->setFrame(CGRectMake(w - 60, 0, 60, 80));
    CallBtn->setImage(UIImage::imageNamed("icon_phone"), UIControlStateNormal);
    contentView()->addSubview(CallBtn);
}

void SellerInfoCell::refersh(const Json& record)
{
    nameLab->setText(recordText(record, "sname"));
    addressLab->setText(recordText(record, "address"));
    // Clamping keeps the row at five signs whatever the record says: 3 gives "★★★☆☆", 7 five
    // filled stars and -1 none.
    const auto level = std::clamp<std::int64_t>(nw::integerValue(fieldOf(record, "starlevel")), 0, 5);
    std::string stars;
    for (std::int64_t i = 0; i < 5; ++i) stars += i < level ? "★" : "☆";
    starLab->setText(stars);
}
