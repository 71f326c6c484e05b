/*
 * Lays out a row with a caption, a right-aligned value and an arrow, across the full screen width.
 * cellWithTableView gives the builder to the shared dequeue helper; the builder leaves both texts
 * unset for the caller to fill.
 */
#include "mall/coupons/see_detail_cell.hpp"

#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/nib_rows.hpp"

namespace {

// The side margin is also the gap between the value and the arrow.
constexpr CGFloat kDetailSide = 10, kDetailArrowWidth = 6, kDetailArrowHeight = 10;

std::vector<std::shared_ptr<UIView>> buildDetailRow(const std::shared_ptr<void>&)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width, H = SeeDetailCell::kHeight;
    auto cell = UITableViewCell::withStyle<SeeDetailCell>(UITableViewCellStyleDefault, SeeDetailCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, W, H));
    cell->setClipsToBounds(true);
    auto content = cell->contentView();
    cell->labTitle = UIView::make<UILabel>(CGRectMake(kDetailSide, 0, 100, H));
    cell->labTitle->font = UIFont::systemFontOfSize(15);
    cell->labTitle->textColor = UIColor::colorWithHexString("#333333");
    content->addSubview(cell->labTitle);
    // Leaves room for the margin, the arrow and a gap before it. At W = 375 the value ends at 349
    // and the arrow spans 359 to 365.
    const CGFloat valueRight = W - 2 * kDetailSide - kDetailArrowWidth;
    // Starts at 110, exactly where the caption's 100 points after the margin end, so the two
    // labels never overlap.
    cell->labInstructions = UIView::make<UILabel>(CGRectMake(110, 0, valueRight - 110, H));
    cell->labInstructions->font = UIFont::systemFontOfSize(14);
    cell->labInstructions->textColor = UIColor::colorWithHexString("#999999");
    cell->labInstructions->textAlignment = NSTextAlignmentRight;
    content->addSubview(cell->labInstructions);
    cell->imgArrow = UIView::make<UIImageView>(CGRectMake(
        W - kDetailSide - kDetailArrowWidth, (H - kDetailArrowHeight) / 2, kDetailArrowWidth, kDetailArrowHeight));
    cell->imgArrow->setImage(UIImage::imageNamed("arrow"));
    content->addSubview(cell->imgArrow);
    return {cell};
}

}  // namespace

std::shared_ptr<SeeDetailCell> SeeDetailCell::cellWithTableView(UITableView& tableView)
{
    return nw::dequeueOrLoadCell<SeeDetailCell>(tableView, kReuseIdentifier, buildDetailRow);
}
