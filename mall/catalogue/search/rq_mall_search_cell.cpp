/*
 * Lays out one goods row of the search results with frames computed once, from the row height and
 * the screen width. initWithStyle builds the views and ends by setting the fonts; refershCell then
 * refills those same views for each row shown, handing them with the reply row to showGoodsRow.
 */
#include "mall/catalogue/search/rq_mall_search_cell.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {

constexpr const char* kSearchGoodsPlaceholder = "shangpin";
constexpr CGFloat kSearchCellInset = 10;

}  // namespace

// The result table takes its list row height from here and the frames below start from the same
// value, so the two stay in step.
CGFloat RQMallSearchCell::rowHeight() { return H(110); }

void RQMallSearchCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    // At a row height of 110 the picture is 110 - 2 * 10 = 90 points square.
    const CGFloat h = rowHeight(), side = h - 2 * kSearchCellInset, w = screenW();
    setBackgroundColor(UIColor::whiteColor());
    imgView = UIView::make<UIImageView>(CGRectMake(kSearchCellInset, kSearchCellInset, side, side));
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
    markView = UIView::make<UILabel>(CGRectMake(kSearchCellInset, kSearchCellInset, 56, 18));
    // The header holds markView as a plain UIView, so the label settings need this cast; it is
    // valid because the line above makes a UILabel.
    auto mark = std::static_pointer_cast<UILabel>(markView);
    mark->setText("特惠商品");
    mark->font = UIFont::systemFontOfSize(11);
    mark->textColor = UIColor::whiteColor();
    mark->textAlignment = NSTextAlignmentCenter;
    mark->setBackgroundColor(hex(kMallRed));
    markView->setHidden(true);
    contentView()->addSubview(markView);

    // With a 90 point picture on a 320 point screen the text starts at 110 and is 200 wide, which
    // price and sales split into 100 each.
    const CGFloat textLeft = kSearchCellInset * 2 + side, textWidth = w - textLeft - kSearchCellInset;
    labTitle = UIView::make<UILabel>(CGRectMake(textLeft, kSearchCellInset, textWidth, 40));
    labTitle->numberOfLines = 2;
    labTitle->textColor = hex(kBodyText);
    contentView()->addSubview(labTitle);
    labPrice = UIView::make<UILabel>(CGRectMake(textLeft, h - kSearchCellInset - 24, textWidth / 2, 24));
    labPrice->textColor = hex(kMallRed);
    contentView()->addSubview(labPrice);
    labSellNum =
        UIView::make<UILabel>(CGRectMake(textLeft + textWidth / 2, h - kSearchCellInset - 24, textWidth / 2, 24));
    labSellNum->textAlignment = NSTextAlignmentRight;
    labSellNum->textColor = hex(kBodyText);
    contentView()->addSubview(labSellNum);
    auto line = UIView::make(CGRectMake(0, h - 1, w, 1));
    line->setBackgroundColor(hex("#f4f4f4"));
    contentView()->addSubview(line);
    // Comes last because it sets fonts on the three labels, which must exist by then.
    awakeFromNib();
}

void RQMallSearchCell::awakeFromNib()
{
    labTitle->font = plusFont(16, 14);
    labPrice->font = plusFont(20, 18);
    labSellNum->font = plusFont(14, 12);
}

void RQMallSearchCell::refershCell(const Json& row)
{
    showGoodsRow(row, kSearchGoodsPlaceholder, imgView, *labTitle, *labPrice, *labSellNum, *markView);
}
