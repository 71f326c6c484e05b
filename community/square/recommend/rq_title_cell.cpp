/*
 * Makes or reuses a title row whose two labels are created once, share the width equally at each
 * layout and take their texts from a block.
 */
#include "community/square/recommend/rq_title_cell.hpp"

#include "ui-kit/bars/screen_size_class.hpp"

namespace {
constexpr const char* kTitleLeftColor = "#333333";
constexpr const char* kTitleRightColor = "#999999";
constexpr CGFloat kTitleInset = 12;
}  // namespace

std::shared_ptr<RQTitleCell> RQTitleCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<RQTitleCell>(kIdentifier);
}

CGFloat RQTitleCell::fontSize()
{
    if (nw::isLargePhoneScreen()) return 14;
    return nw::isScreenMode(750, 1334) ? 13 : 12;
}

// Creates the labels without frames, as the row's width is known only in `layoutSubviews`. It must
// run before `refershCellWithData`, which uses both labels unchecked.
void RQTitleCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    leftLabel = UIView::make<UILabel>();
    leftLabel->font = UIFont::systemFontOfSize(fontSize());
    leftLabel->textColor = UIColor::colorWithHexString(kTitleLeftColor);
    contentView()->addSubview(leftLabel);
    rightLabel = UIView::make<UILabel>();
    rightLabel->font = UIFont::systemFontOfSize(fontSize());
    rightLabel->textColor = UIColor::colorWithHexString(kTitleRightColor);
    rightLabel->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(rightLabel);
}

void RQTitleCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // A 320-point row gives halves of (320 - 24) / 2 = 148: the left label spans 12 to 160, the
    // right one 160 to 308.
    const CGFloat W = bounds().size.width, H = bounds().size.height, half = (W - 2 * kTitleInset) / 2;
    leftLabel->setFrame(CGRectMake(kTitleInset, 0, half, H));
    rightLabel->setFrame(CGRectMake(kTitleInset + half, 0, half, H));
}

// Both texts are written each time, so a reused row keeps nothing of its former block.
void RQTitleCell::refershCellWithData(const std::shared_ptr<RQCategoryModel>& block)
{
    leftLabel->setText(block ? block->Title : std::string());
    rightLabel->setText(block ? block->SubTitle : std::string());
}
