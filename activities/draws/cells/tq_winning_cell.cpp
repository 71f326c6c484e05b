/*
 * Builds a winnings row from fixed frames and fills it from one JSON record. initWithStyle creates
 * the labels and the mark, and it must run before refershUiData, which writes through those
 * pointers. The claim test and the mark stay apart: isClaimed reads the record, and
 * setIsHaveAcceptAward takes only the answer.
 */
#include "activities/draws/cells/tq_winning_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

// Missing and null phones are refused before the length is taken. The value is measured as text,
// so "0" (one character) is unclaimed and "10" (two) is claimed.
bool TQWinningCell::isClaimed(const Json& record)
{
    const Json* phone = nw::objectForKey(record, "userphone");
    return phone && !phone->is_null() && nw::length(nw::description(phone)) > 1;
}

// The card goes in first so that the labels and pictures added later draw over it. Only the mark
// and the bottom line follow the screen width.
void TQWinningCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = nw::draws::screenWidth();
    auto card = UIView::make<UIView>(CGRectMake(10, 0, 300, 80));
    card->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(card);
    auto gift = UIView::make<UIImageView>(CGRectMake(10, 5, 24, 24));
    gift->setImage(UIImage::imageNamed("gift"));
    contentView()->addSubview(gift);
    NumberLabel = UIView::make<UILabel>(CGRectMake(44, 10, 260, 20));
    NumberLabel->textColor = UIColor::redColor();
    NumberLabel->font = UIFont::boldSystemFontOfSize(14);
    detailLabel = UIView::make<UILabel>(CGRectMake(10, 32, 250, 18));
    timeLabel = UIView::make<UILabel>(CGRectMake(10, 52, 250, 18));
    for (const auto& label : {detailLabel, timeLabel}) {
        label->textColor = UIColor::lightGrayColor();
        label->font = UIFont::systemFontOfSize(14);
    }
    for (const auto& label : {NumberLabel, detailLabel, timeLabel}) {
        label->setBackgroundColor(UIColor::clearColor());
        contentView()->addSubview(label);
    }
    // The mark starts as "new" to agree with isAccept, which starts false.
    iconImgView = UIView::make<UIImageView>(CGRectMake(width - 40, 5, 30, 30));
    iconImgView->setImage(UIImage::imageNamed("new"));
    contentView()->addSubview(iconImgView);
    auto line = UIView::make<UIView>(CGRectMake(0, 79, width, 1));
    line->setBackgroundColor(nw::draws::hexColor("#EEEEEE"));
    contentView()->addSubview(line);
}

// Each label and the mark are written on every call, so a reused row keeps nothing of its former
// record.
void TQWinningCell::refershUiData(const Json& record)
{
    auto text = [&](const char* key) { return nw::description(nw::objectForKey(record, key)); };
    timeLabel->setText(text("winningtime"));
    detailLabel->setText(text("level") + "  " + text("goodsname"));
    NumberLabel->setText("中奖号码 " + text("winnernumber"));
    setIsHaveAcceptAward(isClaimed(record));
}

void TQWinningCell::setIsHaveAcceptAward(bool accepted)
{
    isAccept = accepted;
    iconImgView->setImage(UIImage::imageNamed(accepted ? "used" : "new"));
}
