/*
 * Shows a prize's name on the left and its quantity on the right; the labels are made once, sized
 * on layout and refilled for each record.
 */
#include "activities/draws/cells/prize_browse_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/core/values.hpp"

void PrizeBrowseCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    labTitle = nw::draws::addLabel(*contentView(), 14, "#333333");
    labNum = nw::draws::addLabel(*contentView(), 14, "#EE0C00");
    labNum->textAlignment = NSTextAlignmentRight;
}

void PrizeBrowseCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    // At a width of 320 the name spans 15 to 240 and the count 245 to 305, which leaves 5 points
    // between them.
    labTitle->setFrame(CGRectMake(15, 0, bounds.size.width - 95, bounds.size.height));
    labNum->setFrame(CGRectMake(bounds.size.width - 75, 0, 60, bounds.size.height));
}

void PrizeBrowseCell::setRecord(const Json& prize)
{
    labTitle->setText(nw::description(nw::objectForKey(prize, "awardName")));
    // A quantity of 12 reads "12份".
    labNum->setText(std::to_string(static_cast<int>(nw::integerValue(nw::objectForKey(prize, "quantity")))) + "份");
}
