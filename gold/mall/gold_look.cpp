/*
 * Builds two pieces of view code that gold screens share: a styled label and the list under the
 * bar. Both return the finished view, and the table is also already attached to its parent, so a
 * caller must not add it a second time.
 */
#include "gold/mall/gold_look.hpp"

#include "platform/graphics/font.hpp"
#include "platform/ui/screen.hpp"

namespace nw::gold {

std::shared_ptr<UILabel> goldLabel(CGRect frame, CGFloat size, const char* colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::colorWithHexString(colour);
    return label;
}

std::shared_ptr<UITableView> tableBelowBar(const std::shared_ptr<UIView>& parent, const UIColor& colour,
                                           const std::shared_ptr<UITableViewDataSource>& dataSource,
                                           const std::shared_ptr<UITableViewDelegate>& delegate)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The frame comes from the screen, not from `parent`, so it fits a parent that fills the
    // screen. On a 667-point-high screen the table starts at 64 and is 603 high.
    auto table = UITableView::withStyle(CGRectMake(0, kGoldBarHeight, screen.width, screen.height - kGoldBarHeight),
                                        UITableViewStylePlain);
    table->setBackgroundColor(colour);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    parent->addSubview(table);
    return table;
}

}  // namespace nw::gold
