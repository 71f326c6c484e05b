/*
 * Builds the coupon card row in code and hands it to the table. cellWithTableView passes
 * buildCouponRow to the shared dequeue helper, and the builder takes its size from rowHeight, so
 * card and row follow the same screen rule. The labels get their fonts apart from the builder, in
 * awakeFromNib.
 */
#include "mall/coupons/rq_red_coupons_cell.hpp"

#include <vector>

#include "mall/catalogue/home/mall_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/nib.hpp"
#include "ui-kit/lists/nib_rows.hpp"

using nw::mall::plusFont;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kCardSide = 10, kCardTop = 6, kCardBottom = 6, kTearAt = 0.7, kMark = 22;
constexpr CGFloat kRowDesign = 150, kTallFrom = 736, kTallDesign = 667;

std::shared_ptr<UILabel> whiteLabel(const std::shared_ptr<UIView>& parent, CGRect frame)
{
    auto label = UIView::make<UILabel>(frame);
    label->textColor = UIColor::whiteColor();
    parent->addSubview(label);
    return label;
}

std::vector<std::shared_ptr<UIView>> buildCouponRow(const std::shared_ptr<void>&)
{
    const CGFloat W = screenW(), rowH = RQRedCouponsCell::rowHeight();
    auto cell =
        UITableViewCell::withStyle<RQRedCouponsCell>(UITableViewCellStyleDefault, RQRedCouponsCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, W, rowH));
    cell->setBackgroundColor(UIColor::clearColor());
    // At W = 375 the card is 355 wide and `tear` is 248.5. The amount ends at 240.5, left of it,
    // and the state label runs from 252.5 to 351.
    const CGFloat cardW = W - 2 * kCardSide, cardH = rowH - kCardTop - kCardBottom, tear = cardW * kTearAt;
    cell->imgView = UIView::make<UIImageView>(CGRectMake(kCardSide, kCardTop, cardW, cardH));
    cell->contentView()->addSubview(cell->imgView);
    const auto& card = cell->imgView;
    // Shares out the height below the amount among three lines, less 4 at the bottom. For a 150
    // row cardH is 138, so each line is about 22.7 high and they start at 66, 88.7 and 111.3.
    const CGFloat line = (cardH - 70) / 3;
    cell->labP = whiteLabel(card, CGRectMake(12, 22, 26, 30));
    cell->labP->setText("￥");
    cell->labPrice = whiteLabel(card, CGRectMake(38, 6, tear - 46, 60));
    cell->labLimit = whiteLabel(card, CGRectMake(12, 66, tear - 20, line));
    cell->labCode = whiteLabel(card, CGRectMake(12, 66 + line, tear - 20, line));
    cell->labTime = whiteLabel(card, CGRectMake(12, 66 + 2 * line, tear - 20, line));
    cell->labState = whiteLabel(card, CGRectMake(tear + 4, 0, cardW - tear - 8, cardH));
    cell->labState->textAlignment = NSTextAlignmentCenter;
    cell->labState->numberOfLines = 2;
    cell->imgState = UIView::make<UIImageView>(CGRectMake(cardW - kMark - 8, 8, kMark, kMark));
    cell->imgState->setImage(UIImage::imageNamed("pic_change_yes"));
    cell->imgState->setHidden(true);
    card->addSubview(cell->imgState);
    return {cell};
}

}  // namespace

std::shared_ptr<RQRedCouponsCell> RQRedCouponsCell::cellWithTableView(UITableView& tableView)
{
    return nw::dequeueOrLoadCell<RQRedCouponsCell>(tableView, kReuseIdentifier, buildCouponRow);
}

CGFloat RQRedCouponsCell::rowHeight()
{
    // Heights below 736 keep 150; from 736 on the row scales, so 736 gives about 165.5.
    return screenH() >= kTallFrom ? screenH() / kTallDesign * kRowDesign : kRowDesign;
}

// Reads labels that buildCouponRow assigns, so it must run after they exist.
void RQRedCouponsCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    for (const auto& label : {labCode, labState, labLimit, labTime}) label->font = plusFont(17, 15);
    labP->font = plusFont(26, 24);
    labPrice->font = plusFont(52, 50);
}
