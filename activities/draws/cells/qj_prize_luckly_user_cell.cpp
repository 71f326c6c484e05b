/*
 * Shows a winner in two lines of text beside a round photo. The views are made once, setModel
 * refills them, and layoutSubviews scales the photo with the screen height and moves the left-hand
 * texts along with it.
 */
#include "activities/draws/cells/qj_prize_luckly_user_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "ui-kit/lists/image_views.hpp"

std::shared_ptr<QJPrizeLucklyUserCell> QJPrizeLucklyUserCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJPrizeLucklyUserCell>(kIdentifier);
}

void QJPrizeLucklyUserCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    imgIcon = UIView::make<UIImageView>();
    // Together with the corner radius set on layout, this cuts the square photo to a circle.
    imgIcon->setClipsToBounds(true);
    contentView()->addSubview(imgIcon);
    auto& content = *contentView();
    lblName = nw::draws::addLabel(content, 15, "#333333");
    lblLevel = nw::draws::addLabel(content, 14, "#EE0C00");
    lblNum = nw::draws::addLabel(content, 11, "#909090");
    lblTime = nw::draws::addLabel(content, 11, "#909090");
    lblName->textAlignment = NSTextAlignmentLeft;
    lblLevel->textAlignment = NSTextAlignmentRight;
    lblNum->textAlignment = NSTextAlignmentLeft;
    lblTime->textAlignment = NSTextAlignmentRight;
}

void QJPrizeLucklyUserCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat width = contentView()->bounds().size.width;
    const CGFloat radius = nw::draws::scaledHeight(kPhotoRadius);
    // Subtracting the radius keeps the centre at y 30 for every size. With a radius of 19.5 the
    // photo is 39 points wide, spans y 10.5 to 49.5 and puts the texts at x 63.
    imgIcon->setFrame(CGRectMake(12, 30 - radius, 2 * radius, 2 * radius));
    imgIcon->layer()->cornerRadius = radius;
    const CGFloat left = 24 + 2 * radius;
    lblName->setFrame(CGRectMake(left, 9, width - left - 110, 20));
    lblLevel->setFrame(CGRectMake(width - 110, 9, 98, 20));
    // Ends at width - 104, 2 points before the time begins.
    lblNum->setFrame(CGRectMake(left, 33, width - left - 104, 18));
    lblTime->setFrame(CGRectMake(width - 102, 33, 90, 18));
}

void QJPrizeLucklyUserCell::setModel(const std::shared_ptr<QJPrizeLucklyUserItem>& winner)
{
    model = winner;
    // A null winner leaves the previous texts and photo in place.
    if (!winner) return;
    nw::showWebPicture(imgIcon, winner->Photo, "yao_morentouxiang");
    lblName->setText(winner->username);
    lblLevel->setText(winner->winnertype);
    lblNum->setText("中奖编号：" + winner->winnernumber);
    lblTime->setText(winner->winningtime);
    setNeedsLayout();
}
