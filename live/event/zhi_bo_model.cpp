#include "live/event/zhi_bo_model.hpp"

#include "live/views/speak_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kZhiBoMargin = 10;
constexpr CGFloat kZhiBoCoverRatio = 130.0 / 290.0;
constexpr CGFloat kZhiBoStateWidth = 60, kZhiBoStateHeight = 20;
constexpr CGFloat kZhiBoTitleHeight = 22, kZhiBoLineHeight = 20;
constexpr const char* kZhiBoClassColor = "#E60006";
constexpr const char* kZhiBoPeopleColor = "#999999";
constexpr const char* kZhiBoPlaceholder = "banner_default";

}  // namespace

const nw::ModelSchema& ZhiBoModel::modelSchema()
{
    using D = ZhiBoModel;
    static const nw::ModelSchema schema("ZhiBoModel", nullptr, {
        nw::property("LiveName", &D::LiveName),
        nw::property("LiveID", &D::LiveID),
        nw::property("LiveStartTime", &D::LiveStartTime),
        nw::property("IsToday", &D::IsToday),
        nw::property("MGNickName", &D::MGNickName),
        nw::property("HeadImage", &D::HeadImage),
        nw::property("LiveEndTime", &D::LiveEndTime),
        nw::property("LiveType", &D::LiveType),
        nw::property("LiveClassname", &D::LiveClassname, &D::setLiveClassname),
        nw::property("LiveModel", &D::LiveModel),
        nw::property("LiveState", &D::LiveState, &D::setLiveState),
        nw::property("LiveIntroduce", &D::LiveIntroduce),
        nw::property("LiveOnlinePeople", &D::LiveOnlinePeople, &D::setLiveOnlinePeople),
        nw::property("LiveTime", &D::LiveTime),
        nw::property("liveimage", &D::liveimage),
    });
    return schema;
}

void ZhiBoModel::setLiveState(std::int64_t state)
{
    LiveState = state;
    stateImageName = state == 0 ? "bg_weikaishi" : state == 2 ? "bg_zhibozhong" : "bg_yijieshu";
}

void ZhiBoModel::setLiveOnlinePeople(std::int64_t people)
{
    LiveOnlinePeople = people;
    peopleText = "【" + std::to_string(people) + "人参与】";
    peopleTagText = " " + std::to_string(people) + "人参与 ";
}

void ZhiBoModel::setLiveClassname(const std::string& name) { LiveClassname = "#" + name + "#"; }

std::shared_ptr<ZhiBoModel> ZhiBoModel::withDictionary(const Json& row)
{
    auto model = nw::modelOfDictionary<ZhiBoModel>(row);
    // A row without a state still gets its picture.
    if (model->stateImageName.empty()) model->setLiveState(model->LiveState);
    model->row = row.is_object() ? row : Json::object();
    return model;
}

void ZhiBoFrameModel::setZhiBoModel(const std::shared_ptr<ZhiBoModel>& model)
{
    model_ = model;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat inner = W - 2 * kZhiBoMargin;
    coverFrame = CGRectMake(kZhiBoMargin, kZhiBoMargin, inner, inner * kZhiBoCoverRatio);
    stateFrame = CGRectMake(kZhiBoMargin + 8, kZhiBoMargin + 8, kZhiBoStateWidth, kZhiBoStateHeight);
    titleFrame = CGRectMake(kZhiBoMargin + 8, CGRectGetMaxY(coverFrame) + 8, inner - 16, kZhiBoTitleHeight);
    const CGFloat lineY = CGRectGetMaxY(titleFrame) + 4;
    classFrame = CGRectMake(kZhiBoMargin + 8, lineY, (inner - 16) / 2, kZhiBoLineHeight);
    peopleFrame = CGRectMake(kZhiBoMargin + 8 + (inner - 16) / 2, lineY, (inner - 16) / 2, kZhiBoLineHeight);
    lineFrame = CGRectMake(kZhiBoMargin, kZhiBoMargin, inner, CGRectGetMaxY(classFrame) + 8 - kZhiBoMargin);
    cellHeight = CGRectGetMaxY(lineFrame);
}

std::shared_ptr<ZhiBoCell> ZhiBoCell::cellWithTableView(UITableView& tableView)
{
    auto cell = std::dynamic_pointer_cast<ZhiBoCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<ZhiBoCell>(UITableViewCellStyleDefault, kIdentifier);
    return cell;
}

void ZhiBoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    card_ = UIView::make<UIView>();
    card_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(card_);
    coverView = nw::live::makePictureView();
    contentView()->addSubview(coverView);
    stateView = UIView::make<UIImageView>();
    contentView()->addSubview(stateView);
    titleLabel = UIView::make<UILabel>();
    titleLabel->font = UIFont::boldSystemFontOfSize(16);
    titleLabel->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(titleLabel);
    classLabel = UIView::make<UILabel>();
    classLabel->font = UIFont::systemFontOfSize(13);
    classLabel->textColor = UIColor::colorWithHexString(kZhiBoClassColor);
    contentView()->addSubview(classLabel);
    peopleLabel = UIView::make<UILabel>();
    peopleLabel->font = UIFont::systemFontOfSize(13);
    peopleLabel->textColor = UIColor::colorWithHexString(kZhiBoPeopleColor);
    peopleLabel->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(peopleLabel);
}

void ZhiBoCell::setZhiBoFrameModel(const std::shared_ptr<ZhiBoFrameModel>& frameModel)
{
    if (!frameModel || !frameModel->zhiBoModel()) return;
    const auto& model = *frameModel->zhiBoModel();
    card_->setFrame(frameModel->lineFrame);
    coverView->setFrame(frameModel->coverFrame);
    nw::showWebPicture(coverView, model.liveimage, kZhiBoPlaceholder);
    stateView->setFrame(frameModel->stateFrame);
    stateView->setImage(UIImage::imageNamed(model.stateImageName));
    titleLabel->setFrame(frameModel->titleFrame);
    titleLabel->setText(model.LiveName);
    classLabel->setFrame(frameModel->classFrame);
    classLabel->setText(model.LiveClassname == "##" ? "" : model.LiveClassname);
    peopleLabel->setFrame(frameModel->peopleFrame);
    peopleLabel->setText(model.peopleTagText);
}
