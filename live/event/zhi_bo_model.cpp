/*
 * Turns one live record into a list row in three stages. Reading the JSON runs setters that derive
 * the display strings, the frame model measures those strings and works out the rectangles, and
 * the cell copies strings and rectangles into views it built once. The cell measures nothing, so
 * the record must be complete before the frame model gets it, and the frame model before the cell
 * gets it. The stages share the record by pointer: a later change to it alters what the cell shows
 * next time but not the frames already computed.
 */
#include "live/event/zhi_bo_model.hpp"

#include <algorithm>
#include <cfloat>

#include "platform/core/date_format.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// Height over width of the cover: a 320-point screen gives a cover 300 wide and 300 * 130 / 290,
// about 134.5, high.
constexpr CGFloat kZhiBoCoverRatio = 130.0 / 290.0;
constexpr CGFloat kZhiBoIconSide = 30, kZhiBoLineHeight = 30, kZhiBoLineWidth = 200;
constexpr CGFloat kZhiBoStateWidth = 55, kZhiBoStateThird = 22;
constexpr CGFloat kZhiBoTitleFont = 17, kZhiBoLineFont = 15;
constexpr const char* kZhiBoPlaceholder = "banner_default";
constexpr const char* kZhiBoAvatarPlaceholder = "circle";
constexpr const char* kZhiBoTimeFormat = "yyyy-MM-dd HH:mm:ss";

UIColor zhiBoGray() { return UIColor::colorWithRed(234 / 255.0, 236 / 255.0, 234 / 255.0, 1); }

// Empty text takes no room at all. The height limit is not part of the measuring, it just cuts the
// result, so a capped text still reports its measured width. With the width left at FLT_MAX the
// text is not wrapped.
CGSize zhiBoMeasure(const std::string& text, CGFloat font, CGFloat width, CGFloat height = FLT_MAX)
{
    if (text.empty()) return CGSizeMake(0, 0);
    CGSize size = nw::measureText(text, UIFont::systemFontOfSize(font), width);
    size.width = std::min(size.width, width);
    size.height = std::min(size.height, height);
    return size;
}

}  // namespace

const nw::ModelSchema& ZhiBoModel::modelSchema()
{
    using D = ZhiBoModel;
    // Built once, on the first call. The order matters: "LiveTime" comes after "LiveStartTime" so
    // that its setter has the last word on the start time. Entries with a second accessor go
    // through that setter, which is where the derived strings come from; the others have no
    // derived value.
    static const nw::ModelSchema schema(
        "ZhiBoModel", nullptr,
        {
            nw::property("LiveID", &D::LiveID),
            nw::property("IsToday", &D::IsToday),
            nw::property("LiveType", &D::LiveType),
            nw::property("LiveModel", &D::LiveModel),
            nw::property("LiveState", &D::LiveState, &D::setLiveState),
            nw::property("LiveOnlinePeople", &D::LiveOnlinePeople, &D::setLiveOnlinePeople),
            nw::property("LiveName", &D::LiveName),
            nw::property("LiveStartTime", &D::LiveStartTime),
            nw::property("MGNickName", &D::MGNickName),
            nw::property("HeadImage", &D::HeadImage),
            nw::property("LiveEndTime", &D::LiveEndTime),
            nw::property("LiveClassname", &D::LiveClassname, &D::setLiveClassname),
            nw::property("LiveStateImageName", &D::LiveStateImageName),
            nw::property("LiveIntroduce", &D::LiveIntroduce),
            nw::property("LiveOnlinePeopleString", &D::LiveOnlinePeopleString),
            nw::property("LiveOnlinePeopleStringOfTopImage", &D::LiveOnlinePeopleStringOfTopImage),
            nw::property("LiveTime", &D::LiveTime, &D::setLiveTime),
            nw::property("LiveHoursTime", &D::LiveHoursTime),
            nw::property("LiveDayTime", &D::LiveDayTime),
            nw::property("liveimage", &D::liveimage),
        });
    return schema;
}

void ZhiBoModel::setLiveState(std::int32_t state)
{
    LiveState = state;
    // 0 and 2 have their own pictures; another value, such as 1 or -1, takes the last one. The
    // name stays empty until this setter runs, even though LiveState itself starts at 0.
    LiveStateImageName = state == 0 ? "bg_weikaishi" : state == 2 ? "bg_zhibozhong" : "bg_yijieshu";
}

void ZhiBoModel::setLiveOnlinePeople(std::int32_t people)
{
    LiveOnlinePeople = people;
    // For 12 people these are "【12人参与】" for the author line and " 12人参与 " for the badge on the
    // cover. The frame model measures the same strings the labels show, so a change of wording
    // here moves the layout with it.
    LiveOnlinePeopleString = "【" + std::to_string(people) + "人参与】";
    LiveOnlinePeopleStringOfTopImage = " " + std::to_string(people) + "人参与 ";
}

// The marks are added on each call, so pass the bare name: "a" becomes "#a#", but passing "#a#"
// would give "##a##".
void ZhiBoModel::setLiveClassname(const std::string& name) { LiveClassname = "#" + name + "#"; }

void ZhiBoModel::setLiveTime(const std::string& time)
{
    // The text is kept before it is parsed, so the start time survives even when no date can be
    // read from it.
    LiveStartTime = time;
    NSDateFormatter formatter;
    formatter.dateFormat = kZhiBoTimeFormat;
    formatter.locale = "en_US";
    const auto date = formatter.dateFromString(time);
    // Cleared before the check below, so that a second call with an unreadable time does not leave
    // the hour and day of the first.
    LiveHoursTime.clear();
    LiveDayTime.clear();
    if (!date) return;
    // The same formatter does the parsing and the printing, so both use one time zone and the
    // clock time comes out unshifted: "2016-05-04 09:30:00" gives "09:30" and "05-04".
    formatter.dateFormat = "HH:mm";
    LiveHoursTime = formatter.stringFromDate(*date);
    formatter.dateFormat = "MM-dd";
    LiveDayTime = formatter.stringFromDate(*date);
}

std::shared_ptr<ZhiBoModel> ZhiBoModel::withDictionary(const Json& row)
{
    auto model = nw::modelOfDictionary<ZhiBoModel>(row);
    // A row that is not an object is stored as an empty one, so whoever reads it later can look up
    // keys without checking its type first.
    model->row = row.is_object() ? row : Json::object();
    return model;
}

void ZhiBoFrameModel::setZhiBoModel(const std::shared_ptr<ZhiBoModel>& model)
{
    // The record is stored even when null, and the frames then keep their earlier values; the cell
    // tests the record before it uses them. From here on the steps run top to bottom, each
    // rectangle starting from the ones already placed, so their order cannot be changed freely.
    model_ = model;
    if (!model) return;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Placed in the card's own coordinates: the card is W - 20 wide, so the cover fills it from
    // edge to edge.
    topImageViewF = CGRectMake(0, 0, W - 20, (W - 20) * kZhiBoCoverRatio);
    if (isZhiBoDetail) {
        const CGSize badge = zhiBoMeasure(model->LiveOnlinePeopleStringOfTopImage, kZhiBoLineFont, FLT_MAX);
        // Sits in the bottom right corner of the cover. With a cover 300 wide, a badge 90 wide
        // starts at 210. The label's frame below starts at 0, 0 because it is a child of this
        // badge.
        personCountLabelBgImageViewF =
            CGRectMake(CGRectGetMaxX(topImageViewF) - badge.width, CGRectGetMaxY(topImageViewF) - badge.height,
                       badge.width, badge.height);
        personCountLabelOfTopImageF = CGRectMake(0, 0, badge.width, badge.height);
    } else {
        // Reset explicitly, because this object may have been laid out with the badge before. At
        // zero size the clipped badge view shows nothing.
        personCountLabelBgImageViewF = CGRectZero;
        personCountLabelOfTopImageF = CGRectZero;
    }
    // The card's width less 5 on each side. The height is unlimited, so a long name wraps and
    // pushes down what follows.
    const CGSize title = zhiBoMeasure(model->LiveName, kZhiBoTitleFont, W - 30);
    deatilTextLabelF =
        CGRectMake(CGRectGetMinX(topImageViewF) + 5, CGRectGetMaxY(topImageViewF) + 5, title.width, title.height);
    const CGFloat iconLine = CGRectGetMaxY(deatilTextLabelF) + 5;
    iconImageViewF = CGRectMake(deatilTextLabelF.origin.x, iconLine, kZhiBoIconSide, kZhiBoIconSide);
    const CGFloat tag = zhiBoMeasure(model->LiveClassname, kZhiBoLineFont, kZhiBoLineWidth, kZhiBoLineHeight).width;
    liveClassnameButtonF = CGRectMake(CGRectGetMaxX(topImageViewF) - tag - 5, iconLine, tag, kZhiBoLineHeight);
    // The author and the participants share the line up to the tag: on a narrow screen the author
    // gives way first (its label cuts the name short), then the participants.
    const CGFloat authorX = CGRectGetMaxX(iconImageViewF) + 5;
    // On a 320-point screen with a tag 60 wide, the tag starts at 300 - 60 - 5 = 235 and the
    // author at 40, which leaves 235 - 5 - 40 = 190. The lower bound keeps a wide tag from
    // producing a negative width.
    const CGFloat room = std::max<CGFloat>(0, CGRectGetMinX(liveClassnameButtonF) - 5 - authorX);
    const CGFloat people = std::min(
        room, zhiBoMeasure(model->LiveOnlinePeopleString, kZhiBoLineFont, kZhiBoLineWidth, kZhiBoLineHeight).width);
    // Takes what the participants leave, less the gap of 5: with 190 of room and 100 for them, the
    // name gets at most 85, and a shorter name keeps its own width.
    const CGFloat author =
        std::min(std::max<CGFloat>(0, room - people - 5),
                 zhiBoMeasure(model->MGNickName, kZhiBoLineFont, kZhiBoLineWidth, kZhiBoLineHeight).width);
    authorLabelF = CGRectMake(authorX, iconLine, author, kZhiBoLineHeight);
    personCountLabelF = CGRectMake(CGRectGetMaxX(authorLabelF) + 5, iconLine, people, kZhiBoLineHeight);
    // The children's frames are relative to the card, so the lowest bottom edge plus 10 is
    // directly its height.
    bgViewF = CGRectMake(10, 5, W - 20, CGRectGetMaxY(personCountLabelF) + 10);
    // Relative to the cover, which is its parent: 300 - 55 - 15 = 230, so it ends 15 short of the
    // right edge. Its three equal bands hold the state picture, the hour and the day.
    zhiBoStateViewF =
        CGRectMake(topImageViewF.size.width - kZhiBoStateWidth - 15, 0, kZhiBoStateWidth, 3 * kZhiBoStateThird);
    zhiBoStateImageViewF = CGRectMake(0, 0, kZhiBoStateWidth, kZhiBoStateThird);
    zhiTimeHoursLabelF = CGRectMake(0, kZhiBoStateThird, kZhiBoStateWidth, kZhiBoStateThird);
    zhiTimeDayLabelF = CGRectMake(0, 2 * kZhiBoStateThird, kZhiBoStateWidth, kZhiBoStateThird);
    // Back in the row's coordinates, so the card's offset of 5 counts: a card 190 high ends at
    // 195, the strip at 205, and 205 is the row height.
    grayViewF = CGRectMake(0, CGRectGetMaxY(bgViewF), W, 10);
    cellHeight = CGRectGetMaxY(grayViewF);
}

std::shared_ptr<ZhiBoCell> ZhiBoCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<ZhiBoCell>(kIdentifier);
}

void ZhiBoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // Builds the view tree once per cell, without frames or data. The parent chosen for each view
    // must match the coordinates the frame model uses, and views added later lie in front of
    // earlier ones.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(zhiBoGray());
    contentView()->setBackgroundColor(UIColor::clearColor());
    const auto label = [](CGFloat size, UIColor color) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = color;
        made->setBackgroundColor(UIColor::clearColor());
        return made;
    };
    bgView = UIView::make<UIView>();
    bgView->setBackgroundColor(UIColor::whiteColor());
    bgView->layer()->cornerRadius = 5;
    bgView->setClipsToBounds(true);
    contentView()->addSubview(bgView);
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(zhiBoGray());
    contentView()->addSubview(grayView);

    topImageView = UIView::make<UIImageView>();
    topImageView->contentMode = UIViewContentModeScaleAspectFill;
    topImageView->setClipsToBounds(true);
    bgView->addSubview(topImageView);
    personCountLabelBgImageView = UIView::make<UIImageView>();
    personCountLabelBgImageView->setImage(UIImage::imageNamed("bg_canyu"));
    personCountLabelBgImageView->setClipsToBounds(true);
    // A sibling of the cover and not its child, added after it so that it is drawn on top.
    bgView->addSubview(personCountLabelBgImageView);
    personCountLabelOfTopImage = label(kZhiBoLineFont, UIColor::whiteColor());
    personCountLabelOfTopImage->textAlignment = NSTextAlignmentCenter;
    personCountLabelBgImageView->addSubview(personCountLabelOfTopImage);
    deatilTextLabel = label(kZhiBoTitleFont, UIColor::blackColor());
    // Zero means no line limit, which the wrapped height measured for the title relies on.
    deatilTextLabel->numberOfLines = 0;
    bgView->addSubview(deatilTextLabel);
    iconImageView = UIView::make<UIImageView>();
    iconImageView->contentMode = UIViewContentModeScaleAspectFill;
    // Without clipping, the corner radius set with each record would not round the picture.
    iconImageView->setClipsToBounds(true);
    bgView->addSubview(iconImageView);
    authorLabel = label(kZhiBoLineFont, UIColor::grayColor());
    bgView->addSubview(authorLabel);
    personCountLabel = label(kZhiBoLineFont, UIColor::grayColor());
    bgView->addSubview(personCountLabel);
    liveClassnameButton = UIButton::buttonWithType(UIButtonTypeCustom);
    liveClassnameButton->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    liveClassnameButton->titleLabel()->font = UIFont::systemFontOfSize(kZhiBoLineFont);
    liveClassnameButton->setTitleColor(UIColor::colorWithRed(88 / 255.0, 161 / 255.0, 253 / 255.0, 1),
                                       UIControlStateNormal);
    liveClassnameButton->setBackgroundColor(UIColor::whiteColor());
    bgView->addSubview(liveClassnameButton);

    zhiBoStateView = UIView::make<UIImageView>();
    zhiBoStateView->setImage(UIImage::imageNamed("bg_zhuangtai"));
    // A child of the cover, so it is clipped with it and moves with it.
    topImageView->addSubview(zhiBoStateView);
    zhiBoStateImageView = UIView::make<UIImageView>();
    zhiBoStateImageView->contentMode = UIViewContentModeCenter;
    zhiBoStateView->addSubview(zhiBoStateImageView);
    zhiTimeHoursLabel = label(17, UIColor::whiteColor());
    zhiTimeHoursLabel->textAlignment = NSTextAlignmentCenter;
    zhiBoStateView->addSubview(zhiTimeHoursLabel);
    zhiTimeDayLabel = label(17, UIColor::whiteColor());
    zhiTimeDayLabel->textAlignment = NSTextAlignmentCenter;
    zhiBoStateView->addSubview(zhiTimeDayLabel);
}

void ZhiBoCell::setZhiBoFrameModel(const std::shared_ptr<ZhiBoFrameModel>& frameModel)
{
    frameModel_ = frameModel;
    // Without a record the views keep what they showed before. Otherwise each text, picture and
    // frame below is written again, since a reused cell still carries those of another row.
    if (!frameModel || !frameModel->zhiBoModel()) return;
    const auto& model = *frameModel->zhiBoModel();
    topImageView->setFrame(frameModel->topImageViewF);
    nw::showWebPicture(topImageView, model.liveimage, kZhiBoPlaceholder);
    personCountLabelBgImageView->setFrame(frameModel->personCountLabelBgImageViewF);
    personCountLabelOfTopImage->setText(model.LiveOnlinePeopleStringOfTopImage);
    personCountLabelOfTopImage->setFrame(frameModel->personCountLabelOfTopImageF);
    deatilTextLabel->setText(model.LiveName);
    deatilTextLabel->setFrame(frameModel->deatilTextLabelF);
    iconImageView->setFrame(frameModel->iconImageViewF);
    nw::showWebPicture(iconImageView, model.HeadImage, kZhiBoAvatarPlaceholder);
    // Half the side makes a circle: 30 wide gives a radius of 15.
    iconImageView->layer()->cornerRadius = frameModel->iconImageViewF.size.width / 2;
    authorLabel->setText(model.MGNickName);
    authorLabel->setFrame(frameModel->authorLabelF);
    personCountLabel->setText(model.LiveOnlinePeopleString);
    personCountLabel->setFrame(frameModel->personCountLabelF);
    liveClassnameButton->setFrame(frameModel->liveClassnameButtonF);
    liveClassnameButton->setTitle(model.LiveClassname, UIControlStateNormal);
    zhiBoStateView->setFrame(frameModel->zhiBoStateViewF);
    zhiBoStateImageView->setFrame(frameModel->zhiBoStateImageViewF);
    // A null picture clears the one left by a previous row when this record has no state.
    zhiBoStateImageView->setImage(model.LiveStateImageName.empty() ? nullptr
                                                                   : UIImage::imageNamed(model.LiveStateImageName));
    zhiTimeHoursLabel->setFrame(frameModel->zhiTimeHoursLabelF);
    zhiTimeHoursLabel->setText(model.LiveHoursTime);
    zhiTimeDayLabel->setFrame(frameModel->zhiTimeDayLabelF);
    zhiTimeDayLabel->setText(model.LiveDayTime);
    grayView->setFrame(frameModel->grayViewF);
    bgView->setFrame(frameModel->bgViewF);
}
