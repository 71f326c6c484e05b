/*
 * Lays out the settings row in code and prepares it for use. cellWithTableView hands buildSetRow
 * to the dequeue helper as the builder; it creates the labels and the mark and stores them in the
 * cell's weak members. awakeFromNib relies on those members to set fonts, then adds the hidden
 * push switch, whose changes run through setPushMessage into the stored push flag.
 */
#include "me/settings/rq_wset_cell.hpp"

#include "foundation/screens/base_screens.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/settings/settings_choices.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/nib_rows.hpp"

namespace {

constexpr CGFloat kSetRow = 55;

std::shared_ptr<UILabel> setRowLabel(CGRect frame, NSTextAlignment alignment)
{
    auto label = UIView::make<UILabel>(frame);
    label->textAlignment = alignment;
    return label;
}

std::vector<std::shared_ptr<UIView>> buildSetRow(const std::shared_ptr<void>&)
{
    const CGFloat W = nw::screenWidth();
    auto cell = UITableViewCell::withStyle<RQWSetCell>(UITableViewCellStyleDefault, RQWSetCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, W, kSetRow));
    auto content = cell->contentView();
    auto title = setRowLabel(CGRectMake(15, 0, W / 2, kSetRow), NSTextAlignmentLeft);
    title->textColor = UIColor::colorWithHexString("#333333");
    // Both right-hand labels start at the middle of the row and differ only in their right edge.
    // On a 375-point screen this one ends at 335, 10 points before the mark at 345, while the
    // cache label runs on to 360.
    auto font = setRowLabel(CGRectMake(W / 2, 0, W / 2 - 40, kSetRow), NSTextAlignmentRight);
    auto cache = setRowLabel(CGRectMake(W / 2, 0, W / 2 - 15, kSetRow), NSTextAlignmentRight);
    auto mark = UIView::make<UIImageView>(CGRectMake(W - 30, (kSetRow - 18) / 2, 18, 18));
    mark->setImage(nw::namedImage("icon_next"));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{title, font, cache, mark}) content->addSubview(view);
    auto line = UIView::make<UIView>(CGRectMake(0, kSetRow - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
    content->addSubview(line);
    // The members are weak, so it is the content view's hold on its subviews that keeps these
    // views alive once the local pointers go.
    cell->labTitle = title;
    cell->labFont = font;
    cell->labCache = cache;
    cell->imgView = mark;
    return {cell};
}

}  // namespace

std::shared_ptr<RQWSetCell> RQWSetCell::cellWithTableView(UITableView& tableView)
{
    return nw::dequeueOrLoadCell<RQWSetCell>(tableView, kReuseIdentifier, buildSetRow);
}

void RQWSetCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    const bool large = nw::isLargePhoneScreen();
    if (auto title = labTitle.lock()) title->font = UIFont::systemFontOfSize(large ? 20 : 18);
    for (const auto& weak : {labFont, labCache})
        if (auto label = weak.lock()) {
            label->font = UIFont::systemFontOfSize(large ? 17 : 15);
            label->textColor = UIColor::colorWithHexString("#999999");
        }
    switch_TQ = UIView::make<UISwitch>(CGRectMake(nw::screenWidth() - 60, 10, 45, 24));
    // UISwitch keeps a size of its own, so the frame is read back and then forced to 45 x 24. The
    // y of 10 given above is replaced by (55 - 24) / 2 = 15.5, which centres it.
    CGRect frame = switch_TQ->frame();
    frame.size = CGSizeMake(45, 24);
    frame.origin.y = (kSetRow - 24) / 2;
    switch_TQ->setFrame(frame);
    switch_TQ->onTintColor = UIColor::colorWithHexString("#D21114");
    switch_TQ->setBackgroundColor(UIColor::colorWithHexString("#898989"));
    // Half the height of 24 rounds the grey background to the switch's own outline.
    switch_TQ->layer()->cornerRadius = 12;
    switch_TQ->setOn(false);
    switch_TQ->setHidden(true);
    // The cell owns the switch and the switch holds the handler, so a strong pointer here would
    // keep both alive for good. shared_from_this also needs the cell to be held by a shared_ptr
    // already.
    std::weak_ptr<RQWSetCell> weak = std::static_pointer_cast<RQWSetCell>(shared_from_this());
    switch_TQ->addTarget(
        nullptr, "setPushMessage:",
        [weak](const std::shared_ptr<UIControl>& sender) {
            auto cell = weak.lock();
            auto control = std::dynamic_pointer_cast<UISwitch>(sender);
            if (cell && control) cell->setPushMessage(*control);
        },
        UIControlEventValueChanged);
    contentView()->addSubview(switch_TQ);
}

void RQWSetCell::setPushMessage(UISwitch& sender) { nw::me::setPushWanted(sender.on()); }
