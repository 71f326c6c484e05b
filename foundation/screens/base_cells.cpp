/*
 * Sets up the separator line of RQBaseCell.
 */
#include "foundation/screens/base_cells.hpp"

#include "platform/ui/screen.hpp"
#include "ui-kit/controls/plain_views.hpp"

void RQBaseCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // The base call above must come first, as the line's position is worked out from the cell's
    // height.
    lineView_ = UIView::make<RQLineView>(
        CGRect{{0, frame().size.height - 1}, {UIScreen::mainScreen()->bounds().size.width, 1}});
    addSubview(lineView_);
}
