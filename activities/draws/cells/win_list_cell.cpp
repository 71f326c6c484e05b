/*
 * Shows one winner with a round photo and four labels. Creation, placing and filling are separate:
 * initWithStyle makes the views without frames, layoutSubviews places them from the current
 * content size, and setRecord changes only their contents. The views must exist before either of
 * the other two runs.
 */
#include "activities/draws/cells/win_list_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "foundation/screens/screen_class.hpp"
#include "platform/core/values.hpp"
#include "ui-kit/lists/image_views.hpp"

// Half of the photo side that layoutSubviews aims for, so 30 asks for a photo 60 wide. The small
// class leaves the switch and gets 20.
CGFloat WinListCell::cornerRadius()
{
    switch (nw::screenClass()) {
    case nw::ScreenClass::large: return 30;
    case nw::ScreenClass::medium: return 25;
    case nw::ScreenClass::small: break;
    }
    return 20;
}

void WinListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    imgView = UIView::make<UIImageView>();
    // Without the mask the picture would show past the rounded corners.
    imgView->layer()->masksToBounds = true;
    imgView->layer()->borderWidth = 1;
    imgView->layer()->borderColor = UIColor::whiteColor();
    contentView()->addSubview(imgView);
    auto make = [this](CGFloat size, const char* colour) {
        auto label = UIView::make<UILabel>();
        label->font = UIFont::systemFontOfSize(size);
        label->textColor = nw::draws::hexColor(colour);
        contentView()->addSubview(label);
        return label;
    };
    labTitle = make(14, "#333333");
    labLevelPrize = make(13, "#EE0C00");
    labCoding = make(12, "#909090");
    labTime = make(11, "#BBBBBB");
    labTime->textAlignment = NSTextAlignmentRight;
}

void WinListCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    // The photo keeps 4 points free above and below. With radius 30 and a height of 60, the side
    // is min(60, 52) = 52.
    const CGFloat side = std::min<CGFloat>(2 * cornerRadius(), bounds.size.height - 8);
    imgView->setFrame(CGRectMake(15, (bounds.size.height - side) / 2, side, side));
    // Taken from the final side, not from cornerRadius(), so a photo cut down to 52 gets 26 and
    // stays a circle.
    imgView->layer()->cornerRadius = side / 2;
    // 25 is the left margin of 15 plus a gap of 10. At side 52 and width 320, x is 77 and the text
    // width 228.
    const CGFloat x = 25 + side, width = bounds.size.width - x - 15;
    labTitle->setFrame(CGRectMake(x, 8, width * 0.55, 20));
    labLevelPrize->setFrame(CGRectMake(x + width * 0.55, 8, width * 0.45, 20));
    labLevelPrize->textAlignment = NSTextAlignmentRight;
    labCoding->setFrame(CGRectMake(x, 32, width * 0.6, 18));
    labTime->setFrame(CGRectMake(x + width * 0.6, 32, width * 0.4, 18));
}

void WinListCell::setRecord(const Json& winner)
{
    auto text = [&](const char* key) { return nw::description(nw::objectForKey(winner, key)); };
    nw::showWebPicture(imgView, text("Photo"), "bg_user icon");
    labTitle->setText(text("username"));
    labLevelPrize->setText(text("winnertype"));
    labCoding->setText("中奖编号：" + text("winnernumber"));
    labTime->setText(text("winningtime"));
}
