/*
 * Builds, reuses and measures the row of a system notice. buildNoticeRow makes the cell when the
 * table has none to reuse, awakeFromNib sets the fonts by screen size, and layoutSubviews fits the
 * notice label to its wrapped text. fittedHeight runs that same layout to find the row height, so
 * the text has to be set before it is called.
 */
#include "me/messages/rq_system_msg_cell.hpp"

#include <algorithm>

#include "foundation/screens/base_screens.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/nib_rows.hpp"

namespace {

// The text starts at 56: the side margin 10, the picture 36 and another 10 between them.
constexpr CGFloat kNoticeSide = 10, kNoticeIcon = 36, kNoticeTextX = 56;

std::vector<std::shared_ptr<UIView>> buildNoticeRow(const std::shared_ptr<void>&)
{
    const CGFloat W = nw::screenWidth();
    auto cell =
        UITableViewCell::withStyle<RQSystemMsgCell>(UITableViewCellStyleDefault, RQSystemMsgCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, W, 80));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = cell->contentView();
    auto bell = UIView::make<UIImageView>(CGRectMake(kNoticeSide, kNoticeSide, kNoticeIcon, kNoticeIcon));
    bell->setImage(nw::namedImage("user_xiaoxi"));
    auto mark = UIView::make<UILabel>(CGRectMake(kNoticeTextX, kNoticeSide, 120, 20));
    mark->setText("系统通知");
    mark->textColor = UIColor::colorWithHexString("#333333");
    // 130 from the right with a width of 120 leaves the 10-point side margin.
    auto time = UIView::make<UILabel>(CGRectMake(W - 130, kNoticeSide, 120, 20));
    time->textAlignment = NSTextAlignmentRight;
    time->textColor = UIColor::colorWithHexString("#999999");
    auto text = UIView::make<UILabel>(CGRectMake(kNoticeTextX, 36, W - kNoticeTextX - kNoticeSide, 20));
    // Zero means no limit on lines, which layoutSubviews relies on to measure the whole notice.
    text->numberOfLines = 0;
    text->textColor = UIColor::colorWithHexString("#666666");
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{bell, mark, time, text}) content->addSubview(view);
    // These members are weak: the content view owns the labels and the picture, so they must be
    // added to it before the local pointers go.
    cell->imgView = bell;
    cell->labMark = mark;
    cell->lanTime = time;
    cell->labTitle = text;
    return {cell};
}

}  // namespace

std::shared_ptr<RQSystemMsgCell> RQSystemMsgCell::cellWithTableView(UITableView& tableView)
{
    return nw::dequeueOrLoadCell<RQSystemMsgCell>(tableView, kReuseIdentifier, buildNoticeRow);
}

void RQSystemMsgCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    const bool large = nw::isLargePhoneScreen();
    for (const auto& weak : {labMark, lanTime})
        if (auto label = weak.lock()) label->font = UIFont::systemFontOfSize(large ? 16 : 14);
    if (auto text = labTitle.lock()) text->font = UIFont::systemFontOfSize(large ? 17 : 15);
}

void RQSystemMsgCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    auto text = labTitle.lock();
    if (!text) return;
    CGRect frame = text->frame();
    frame.size.width = bounds().size.width - kNoticeTextX - kNoticeSide;
    // The height limit of 10000 is only there to leave the text room; the width decides where it
    // wraps.
    frame.size.height = text->sizeThatFits(CGSizeMake(frame.size.width, 10000)).height;
    text->setFrame(frame);
}

CGFloat RQSystemMsgCell::fittedHeight()
{
    CGRect frame = this->frame();
    // A cell not yet placed in the table may have another width, which would wrap the text
    // differently and give a wrong height.
    frame.size.width = nw::screenWidth();
    setFrame(frame);
    layoutSubviews();
    auto text = labTitle.lock();
    auto bell = imgView.lock();
    // A notice 20 high ends at 36 + 20 = 56, below the picture's 46, so the row is 66 high. A view
    // that is gone counts as 0.
    return std::max(text ? CGRectGetMaxY(text->frame()) : 0, bell ? CGRectGetMaxY(bell->frame()) : 0) + 10;
}
