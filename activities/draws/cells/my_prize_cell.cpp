/*
 * Builds a prize row once, places its views from the content width, and fills it from a JSON
 * record. Reused rows keep their views, so setRecord sets the card picture and the stamp's
 * visibility in every branch.
 */
#include "activities/draws/cells/my_prize_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

void MyPrizeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    // Added first so that the card lies behind the labels and the stamp.
    imgBgView = UIView::make<UIImageView>();
    contentView()->addSubview(imgBgView);
    auto make = [this](CGFloat size, bool bold) {
        auto label = UIView::make<UILabel>();
        label->font = bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
        label->textColor = UIColor::whiteColor();
        contentView()->addSubview(label);
        return label;
    };
    labTitle = make(17, true);
    labTime = make(12, false);
    labAddress = make(12, false);
    labCode = make(14, true);
    imgState = UIView::make<UIImageView>();
    contentView()->addSubview(imgState);
}

void MyPrizeCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    // At a width of 320 the card is 300 by 121. The title and code end at 235, exactly where the
    // 60-point stamp begins. The stamp ends at y 76, where the validity line starts, so the two
    // lower lines can run on to 295.
    const CGFloat width = contentView()->bounds().size.width;
    imgBgView->setFrame(CGRectMake(10, 8, width - 20, kHeight - 16));
    labTitle->setFrame(CGRectMake(25, 20, width - 110, 24));
    labCode->setFrame(CGRectMake(25, 50, width - 110, 20));
    labTime->setFrame(CGRectMake(25, 76, width - 50, 18));
    labAddress->setFrame(CGRectMake(25, 98, width - 50, 18));
    imgState->setFrame(CGRectMake(width - 85, 16, 60, 60));
}

void MyPrizeCell::setRecord(const Json& prize)
{
    auto text = [&](const char* key) { return nw::description(nw::objectForKey(prize, key)); };
    labTitle->setText(text("goodsname"));
    labTime->setText("有效期到：" + text("validperiod"));
    labAddress->setText("领取地址：" + text("getaddress"));
    labCode->setText("消费码：" + text("winnernumber"));
    // Undoes the hiding that the last branch may have left on a reused cell; the two stamped
    // branches rely on it.
    imgState->setHidden(false);
    const std::int64_t issue = nw::integerValue(nw::objectForKey(prize, "winissue"));
    if (nw::integerValue(nw::objectForKey(prize, "isexpire")) == 0) {
        imgState->setImage(UIImage::imageNamed("sign_out of date"));
        imgBgView->setImage(UIImage::imageNamed("bg_grey"));
    } else if (issue == 1 || issue == 2) {
        imgBgView->setImage(UIImage::imageNamed("bg_grey"));
        imgState->setImage(UIImage::imageNamed("sign_used"));
    } else {
        imgState->setHidden(true);
        imgBgView->setImage(UIImage::imageNamed("bg_pink"));
    }
}
