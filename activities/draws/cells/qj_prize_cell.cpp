/*
 * Draws a prize as a card whose look follows its state. The views are made once with fixed fonts;
 * setModel then fills the texts, asks stateLook for the look and requests a new layout. That last
 * step matters because layoutSubviews reads the stamp's visibility to size the address line.
 */
#include "activities/draws/cells/qj_prize_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {
namespace qj_prize_cell_local {
constexpr const char* kExpiredStamp = "sign_out of date";
constexpr const char* kHandedOutStamp = "yao_prize_lingqu";
constexpr const char* kValidSpot = "#FC6C0B";
constexpr const char* kGreySpot = "#BBBBBB";
constexpr CGFloat kStamp = 60;
}  // namespace qj_prize_cell_local
using namespace qj_prize_cell_local;
}  // namespace

std::shared_ptr<QJPrizeCell> QJPrizeCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJPrizeCell>(kIdentifier);
}

void QJPrizeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    card_ = UIView::make<UIView>();
    contentView()->addSubview(card_);
    imgBg = UIView::make<UIImageView>();
    imgBg->setImage(UIImage::imageNamed("yao_prize_bg"));
    // Both backgrounds fill the card and go in before the labels, so they stay behind the text;
    // setModel shows one of them at a time.
    card_->addSubview(imgBg);
    imgBgOver = UIView::make<UIImageView>();
    imgBgOver->setImage(UIImage::imageNamed("yao_prize_bg_over"));
    card_->addSubview(imgBgOver);
    spotView = UIView::make<UIView>();
    card_->addSubview(spotView);
    const Fonts sizes = fonts();
    lblTitle = nw::draws::addLabel(*card_, sizes.title, "#333333");
    lblAddr = nw::draws::addLabel(*card_, sizes.caption, "#717171");
    lblNum = nw::draws::addLabel(*card_, sizes.caption, "#717171");
    lblTime = nw::draws::addLabel(*card_, sizes.caption, "#717171");
    imgOver = UIView::make<UIImageView>();
    imgOver->setImage(UIImage::imageNamed(kExpiredStamp));
    card_->addSubview(imgOver);
}

void QJPrizeCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    // A 320 by 137 content view gives a card of 300 by 127, leaving 10 points above it and none
    // below, so the gap between rows comes from the top margin.
    const CGFloat width = bounds.size.width - 20, height = bounds.size.height - 10;
    card_->setFrame(CGRectMake(10, 10, width, height));
    imgBg->setFrame(card_->bounds());
    imgBgOver->setFrame(card_->bounds());
    spotView->setFrame(CGRectMake(0, 12, 5, 24));
    // The three lines share what is left below y 42, less 2 points at the bottom: for a card 127
    // high, 83 / 3, about 27.7 each, ending at 125.
    const CGFloat line = (height - 44) / 3;
    lblTitle->setFrame(CGRectMake(16, 12, width - 32 - kStamp, 24));
    // The address takes the card's width, less the stamp's column while a stamp shows, so a stamp
    // never covers the end of it.
    lblAddr->setFrame(CGRectMake(16, 42, width - 32 - (imgOver->hidden() ? 0 : kStamp), line));
    lblNum->setFrame(CGRectMake(16, 42 + line, width - 32 - kStamp, line));
    lblTime->setFrame(CGRectMake(16, 42 + 2 * line, width - 32 - kStamp, line));
    imgOver->setFrame(CGRectMake(width - kStamp - 12, height - kStamp - 8, kStamp, kStamp));
}

// On a screen 667 points high this gives 137 x 667 / 568, about 160.9.
CGFloat QJPrizeCell::rowHeight() { return nw::draws::scaledHeight(kDesignHeight); }

QJPrizeCell::StateLook QJPrizeCell::stateLook(std::int64_t isexpire, std::int64_t winissue)
{
    // Zero means out of validity here, and the order of the tests decides: isexpire 0 with
    // winissue 1 gets the expired stamp.
    if (isexpire == 0) return {true, kExpiredStamp, kGreySpot};
    if (winissue == 1 || winissue == 2) return {true, kHandedOutStamp, kGreySpot};
    return {false, nullptr, kValidSpot};
}

QJPrizeCell::Fonts QJPrizeCell::fonts()
{
    if (nw::isLargePhoneScreen()) return {18, 15};
    return {16, 13};
}

void QJPrizeCell::setModel(const std::shared_ptr<QJPrize>& prize)
{
    model = prize;
    // A null prize is stored, but the texts and the look of the previous one stay on the cell.
    if (!prize) return;
    lblTitle->setText(prize->goodsname);
    lblAddr->setText("领取地址：" + prize->getaddress);
    lblNum->setText("消费码：" + prize->winnernumber);
    lblTime->setText("有效期到：" + prize->validperiod);
    const StateLook look = stateLook(prize->isexpire, prize->winissue);
    imgBg->setHidden(look.finished);
    imgBgOver->setHidden(!look.finished);
    imgOver->setHidden(!look.stamp);
    // A valid prize has a null stamp, which must not be used as a picture name; the view is
    // already hidden then.
    if (look.stamp) imgOver->setImage(UIImage::imageNamed(look.stamp));
    spotView->setBackgroundColor(nw::draws::hexColor(look.spotColour));
    // The stamp may have appeared or gone, and the address width depends on it: on a 300-point
    // card 208 with a stamp, 268 without.
    setNeedsLayout();
}
