/*
 * Lays out and fills one row of the sign-up list: a white card with the picture on the left, the
 * texts beside it and the places line below. initWithStyle builds the views once and setRecord
 * fills them for each record. Vertical positions are written for a 210 point row and multiplied by
 * one scale, so they grow together with rowHeight.
 */
#include "activities/signup/cells/sign_up_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/votes/vote_rules.hpp"
#include "activities/signup/sign_up_rules.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
namespace sign_up_cell_local {
constexpr CGFloat kSignUpCellRowHeight = 210;
constexpr CGFloat kSignUpCellPictureHeight = 120;
}  // namespace sign_up_cell_local
using namespace sign_up_cell_local;
}  // namespace

CGFloat SignUpCell::rowHeight() { return nw::draws::scaledHeight(kSignUpCellRowHeight); }

std::string SignUpCell::stateImageName(const std::string& state)
{
    if (state == "即将开始") return "huodong_jijiang";
    if (state == "进行中") return "huodong_begin";
    if (state == "已结束") return "huodong_end";
    return {};
}

void SignUpCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // The factor rowHeight applied to 210. With a factor of 1.1 the places line moves from y 140
    // to 154; horizontal positions stay unscaled.
    const CGFloat scale = rowHeight() / kSignUpCellRowHeight;
    auto card = UIView::make<UIView>(CGRectMake(8, 6, width - 16, rowHeight() - 12));
    card->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(card);
    imgView = UIView::make<UIImageView>(CGRectMake(8, 8, 120, kSignUpCellPictureHeight * scale));
    card->addSubview(imgView);
    imgState = UIView::make<UIImageView>(CGRectMake(8, 8, 50, 20));
    card->addSubview(imgState);
    // On a 320 point screen the card is 304 wide and the texts get 160, ending at 296, 8 points
    // before the card's edge.
    const CGFloat x = 136, textWidth = width - 16 - x - 8;
    auto label = [&](CGFloat y, CGFloat size, const UIColor& colour) {
        auto made = UIView::make<UILabel>(CGRectMake(x, y * scale, textWidth, (size + 8) * scale));
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = colour;
        card->addSubview(made);
        return made;
    };
    labTitle = label(8, 15, UIColor::blackColor());
    labTitle->numberOfLines = 2;
    // The helper made this label 23 points high, enough for one line. Two lines get 44, which ends
    // at 52, above the next label at 58.
    labTitle->setFrame(CGRectMake(x, 8 * scale, textWidth, 44 * scale));
    labUnits = label(58, 12, UIColor::grayColor());
    labPerson = label(80, 12, UIColor::grayColor());
    labTime = label(102, 12, UIColor::grayColor());
    labNum = UIView::make<UILabel>(CGRectMake(8, (kSignUpCellPictureHeight + 20) * scale, width - 32, 24 * scale));
    labNum->font = UIFont::systemFontOfSize(13);
    labNum->textColor = UIColor::colorWithHexString("#E60006");
    card->addSubview(labNum);
    // Has to follow the creation of all five labels, because it replaces the fonts they were
    // given. For a width of 414 the size is 14 * 414 / 320, about 18.1. The frames are not
    // changed.
    if (nw::isLargePhoneScreen()) {
        const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
        const CGFloat size = screenHeight > 480 ? 14 * width / 320 : 14;
        for (const auto& each : {labTitle, labUnits, labPerson, labTime, labNum}) each->font = UIFont::boldSystemFontOfSize(size);
    }
    setBackgroundColor(UIColor::colorWithRed(0.906, 0.902, 0.906, 1));
}

void SignUpCell::setRecord(const Json& record, bool showPicture)
{
    const std::string mark = stateImageName(nw::votes::textOf(record, "activestate"));
    if (!mark.empty()) imgState->setImage(UIImage::imageNamed(mark));
    // The call is made even without a picture to show, so that a reused cell does not keep the
    // cover of its former row.
    nw::showWebPicture(imgView, showPicture ? nw::votes::textOf(record, "breviaryimges") : "", "bg_content");
    labTitle->setText(nw::votes::textOf(record, "title"));
    labUnits->setText(nw::votes::textOf(record, "institution"));
    labPerson->setText(nw::votes::textOf(record, "principal"));
    labTime->setText(nw::signup::startDate(record));
    labNum->setText(nw::signup::placesText(record));
}
