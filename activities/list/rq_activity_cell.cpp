/*
 * Builds one activity card and fills it from a record. initWithStyle lays the views out once from
 * the screen width, and refreshCell then writes each view again from the record, so a reused cell
 * keeps no text of its former row. cellHeight shares its two constants with that layout, so the
 * picture and the rows under it fit the height the table reserves.
 */
#include "activities/list/rq_activity_cell.hpp"

#include "activities/list/activity_square_class.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
namespace rq_activity_cell_local {
// Picture height as a share of the screen width. On a 320 point screen the picture takes 150
// points and the card 150 + 61 = 211.
constexpr CGFloat kRqActivityCellPictureRatio = 0.46875;
// Room under the picture. The lowest views, the state and the count, start 36 points below it and
// are 20 high, so they end at 56 and leave 5 points free.
constexpr CGFloat kRqActivityCellTextBand = 61;
}  // namespace rq_activity_cell_local
using namespace rq_activity_cell_local;
}  // namespace

CGFloat RQActivityCell::cellHeight() { return UIScreen::mainScreen()->bounds().size.width * kRqActivityCellPictureRatio + kRqActivityCellTextBand; }

std::string RQActivityCell::kindText(double type)
{
    if (type == 1) return "投票";
    if (type == 2) return "报名";
    return "调查";
}

void RQActivityCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat picture = width * kRqActivityCellPictureRatio;
    setBackgroundColor(UIColor::whiteColor());
    coverImageV = UIView::make<UIImageView>(CGRectMake(0, 0, width, picture));
    contentView()->addSubview(coverImageV);
    typeLabel = UIView::make<UILabel>(CGRectMake(10, picture + 8, 36, 20));
    typeLabel->font = UIFont::systemFontOfSize(12);
    typeLabel->textColor = UIColor::whiteColor();
    typeLabel->textAlignment = NSTextAlignmentCenter;
    typeLabel->setBackgroundColor(UIColor::colorWithHexString("#2595E3"));
    contentView()->addSubview(typeLabel);
    titleLabel = UIView::make<UILabel>(CGRectMake(52, picture + 6, width - 62, 24));
    titleLabel->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 19 : 17);
    contentView()->addSubview(titleLabel);
    zhuangtaiImgV = UIView::make<UIImageView>(CGRectMake(10, picture + 40, 12, 12));
    contentView()->addSubview(zhuangtaiImgV);
    zhuangtaiLabel = UIView::make<UILabel>(CGRectMake(28, picture + 36, 120, 20));
    zhuangtaiLabel->font = UIFont::systemFontOfSize(13);
    zhuangtaiLabel->textColor = UIColor::grayColor();
    contentView()->addSubview(zhuangtaiLabel);
    numLabel = UIView::make<UILabel>(CGRectMake(width - 150, picture + 36, 140, 20));
    numLabel->font = UIFont::systemFontOfSize(13);
    numLabel->textColor = UIColor::grayColor();
    numLabel->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(numLabel);
}

void RQActivityCell::refreshCell(const Json& record)
{
    const auto activity = ActivitySquareClass::modelObjectWithDictionary(record);
    nw::showWebPicture(coverImageV, activity.images.value_or(""), "banner_default");
    typeLabel->setText(kindText(activity.type));
    titleLabel->setText(activity.name.value_or(""));
    const std::string state = activity.stateinfo.value_or("");
    zhuangtaiLabel->setText(state);
    // Both cases set an image, since a reused cell may still show the other dot. An absent state
    // reads as "" and gets the off dot.
    zhuangtaiImgV->setImage(state == "进行中" ? UIImage::imageNamed("huodong_zhuangtai_on") : UIImage::imageNamed("huodong_zhuangtai_off"));
    numLabel->setText(activity.totalcount.value_or("") + "人参与");
}
