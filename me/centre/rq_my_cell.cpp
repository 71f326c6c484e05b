/*
 * Builds the member centre's row in code and lets the table reuse it. `cellWithTableView` hands
 * `buildMyRow` to the shared loader, which needs it when no queued cell is at hand; fonts and the
 * phone label's look are set apart from that, in `awakeFromNib`.
 */
#include "me/centre/rq_my_cell.hpp"

#include "platform/graphics/color.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/nib_rows.hpp"

namespace {

constexpr CGFloat kMyRowHeight = 55, kMyIcon = 22;

std::vector<std::shared_ptr<UIView>> buildMyRow(const std::shared_ptr<void>&)
{
    const CGFloat W = nw::screenWidth();
    auto cell = UITableViewCell::withStyle<RQMyCell>(UITableViewCellStyleDefault, RQMyCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, W, kMyRowHeight));
    auto content = cell->contentView();
    // Centres the icon: (55 - 22) / 2 leaves 16.5 points above and below.
    cell->imgView = UIView::make<UIImageView>(CGRectMake(20, (kMyRowHeight - kMyIcon) / 2, kMyIcon, kMyIcon));
    cell->imgView->contentMode = UIViewContentModeScaleAspectFit;
    content->addSubview(cell->imgView);
    cell->labTitle = UIView::make<UILabel>(CGRectMake(56, 0, W / 2, kMyRowHeight));
    cell->labTitle->textColor = UIColor::colorWithHexString("#333333");
    content->addSubview(cell->labTitle);
    // The title runs from 56 to W / 2 + 56 and so reaches 56 points into this label; long titles
    // can collide with it.
    cell->labTel = UIView::make<UILabel>(CGRectMake(W / 2, 0, W / 2 - 20, kMyRowHeight));
    cell->labTel->textAlignment = NSTextAlignmentRight;
    content->addSubview(cell->labTel);
    auto line = UIView::make<UIView>(CGRectMake(0, kMyRowHeight - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    content->addSubview(line);
    return {cell};
}

}  // namespace

std::shared_ptr<RQMyCell> RQMyCell::cellWithTableView(UITableView& tableView)
{
    return nw::dequeueOrLoadCell<RQMyCell>(tableView, kReuseIdentifier, buildMyRow);
}

void RQMyCell::awakeFromNib()
{
    // The labels must exist by now, as they are used unchecked.
    UITableViewCell::awakeFromNib();
    const bool large = nw::isLargePhoneScreen();
    labTitle->font = UIFont::systemFontOfSize(large ? 20 : 18);
    labTel->font = UIFont::systemFontOfSize(large ? 17 : 15);
    labTel->textColor = UIColor::colorWithHexString("#999999");
    // Hidden by default, so a row that shows this text has to unhide it; a reused cell keeps its
    // last state.
    labTel->setHidden(true);
}
