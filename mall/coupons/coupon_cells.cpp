/*
 * Builds two kinds of row in code and fills them from reply dictionaries. initWithStyle creates
 * the views once with fixed frames, and the refresh methods later only replace texts, pictures and
 * colours. For a coupon row, sign and dic must be set before refresh(), which reads dic into a
 * temporary record chosen by sign; a red packet row takes its dictionary as an argument. Both
 * print amounts through amountText.
 */
#include "mall/coupons/coupon_cells.hpp"

#include "mall/catalogue/home/mall_look.hpp"
#include "mall/coupons/coupon_records.hpp"
#include "platform/core/text.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/text/added_label.hpp"

using nw::mall::hex;
using nw::mall::plusFont;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

// Row heights the frames are drawn for. The card inside is 10 lower, with 5 points free above and
// below, so a table has to use these same heights.
constexpr CGFloat kCouponRow = 100, kRedRow = 60;

std::shared_ptr<UILabel> cellLabel(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat size)
{
    return nw::addLabel(parent, frame, "", size, UIColor::whiteColor());
}

}  // namespace

// ---- CouponCell

void CouponCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // The card's width, not the screen's: 300 on a 320 point screen. The right-hand labels start
    // at 150 and are W - 160 wide, which leaves 10 points at the edge.
    const CGFloat W = screenW() - 20;
    bgView = UIView::make<UIImageView>(CGRectMake(10, 5, W, kCouponRow - 10));
    contentView()->addSubview(bgView);
    labYuan = cellLabel(bgView, CGRectMake(10, 20, 20, 30), 20);
    labYuan->setText("￥");
    labPrice = cellLabel(bgView, CGRectMake(30, 5, 110, 56), 48);
    labLimit = cellLabel(bgView, CGRectMake(150, 8, W - 160, 20), 14);
    labScope = cellLabel(bgView, CGRectMake(150, 30, W - 160, 20), 14);
    labCode = cellLabel(bgView, CGRectMake(150, 52, W - 160, 18), 12);
    divider = UIView::make<UIImageView>(CGRectMake(10, 70, W - 20, 2));
    divider->setImage(UIImage::imageNamed("youhuiquan_xuxain"));
    bgView->addSubview(divider);
    labEnd = cellLabel(bgView, CGRectMake(10, 72, W / 2, 18), 12);
    // Ends 40 points before the card's right edge to leave room for the check mark: with W = 300
    // the text spans 150 to 260 and the mark 270 to 292.
    labState = cellLabel(bgView, CGRectMake(W / 2, 72, W / 2 - 40, 18), 12);
    labState->textAlignment = NSTextAlignmentRight;
    checkMark = UIView::make<UIImageView>(CGRectMake(W - 30, kCouponRow - 10 - 26, 22, 22));
    checkMark->setImage(UIImage::imageNamed("pic_change_yes"));
    checkMark->setHidden(true);
    bgView->addSubview(checkMark);
}

// Clears first because the two kinds fill different labels: labState belongs to offered coupons
// and labCode to held ones, so a reused row would show the other's text. An unknown sign leaves
// the card blank.
void CouponCell::refresh()
{
    for (const auto& label : {labPrice, labLimit, labScope, labCode, labEnd, labState}) label->setText("");
    bgView->setImage(nullptr);
    if (sign == kOffered) {
        WMCouponBaseClass coupon;
        coupon.initWithDictionary(dic);
        // One test drives the picture, the state text and the limit's colour, so they can't
        // disagree.
        const bool received = nw::coupons::isReceived(coupon);
        bgView->setImage(UIImage::imageNamed(received ? "youhuiquan_hui" : "youhuiquan"));
        labState->setText(received ? "领取完毕" : "点击领取");
        labLimit->setText("满" + std::to_string(coupon.uselimit) + "元使用");
        labLimit->textColor = received ? hex("#969595") : hex("#F39900");
        labScope->setText(coupon.productclass);
        labPrice->setText(nw::coupons::amountText(coupon.couponprices));
        labEnd->setText(coupon.endtime + "到期");
    } else if (sign == kHeld) {
        WMMyCouponBaseClass coupon;
        coupon.initWithDictionary(dic);
        bgView->setImage(UIImage::imageNamed("youhuiquan"));
        labLimit->setText("满" + std::to_string(coupon.uselimit) + "元使用");
        labLimit->textColor = UIColor::whiteColor();
        labCode->setText("优惠码 " + coupon.couponcode);
        labScope->setText("全场通用");
        labPrice->setText(nw::coupons::amountText(coupon.couponprices));
        labEnd->setText(coupon.endtime + "到期");
    }
}

// ---- RedEnCell

void RedEnCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Here W is the full screen width, unlike in CouponCell. The factor is 1 at 320 points and
    // about 1.17 at 375, which moves the texts from x = 70 to 82.
    const CGFloat W = screenW(), tall = screenH() > 480 ? W / 320 : 1;
    imgView = UIView::make<UIImageView>(CGRectMake(10, 5, W - 20, kRedRow - 10));
    imgView->setImage(UIImage::imageNamed("hongbao_now"));
    contentView()->addSubview(imgView);
    imgState = UIView::make<UIImageView>(CGRectMake(W - 50, 14, 22, 22));
    imgState->setHidden(true);
    contentView()->addSubview(imgState);
    labTitle = cellLabel(imgView, CGRectMake(70 * tall, 5, 200, 20), 12);
    labTitle->font = plusFont(14, 12);
    labTitle->setText("全程无门槛使用");
    labTime = cellLabel(imgView, CGRectMake(70 * tall, 30, 200, 20), 12);
    labTime->font = plusFont(14, 12);
    labTime->setText("有效期至：2016 06 01");
    // Keeps the amount near the card's right edge: at 375 points it starts at 201.6 and ends at
    // 341.6 inside a card 355 wide.
    const CGFloat moneyX = screenH() > 480 ? W / 320 * 300 - 150 : 150;
    const CGFloat moneyH = screenH() > 480 ? screenH() / 568 * 50 : 50;
    labMoney = cellLabel(imgView, CGRectMake(moneyX, 0, 140, moneyH), 36);
    labMoney->font = plusFont(38, 36);
    labMoney->textAlignment = NSTextAlignmentRight;
    // The texts set here stand only until refreshCell replaces them.
    labMoney->setText("￥2000");
}

void RedEnCell::refreshCell(const Json& redPacket)
{
    WMMyRedBaseClass red;
    red.initWithDictionary(redPacket);
    labTitle->setText(red.productclass);
    // Keeps at most the first ten characters, the date of a text such as "2016-06-01 00:00:00";
    // min keeps the index inside a shorter text.
    const std::size_t cut = std::min<std::size_t>(nw::length(red.stoptime), 10);
    labTime->setText("有效期至：" + nw::substringToIndex(red.stoptime, cut));
    labMoney->setText("￥" + nw::coupons::amountText(red.rpmoney));
}
