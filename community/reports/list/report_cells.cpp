/*
 * Builds the notice row and the two report rows and fills them from their models. Views are made
 * once in initWithStyle, and a reused cell only gets new content. The notice row takes ready-made
 * frames from its frame model, while the report rows compute theirs in layoutSubviews. The shared
 * base lays out the texts and asks the virtual textLeft() where they begin, so the picture row
 * only overrides that and adds its picture. reportCell picks between the two for a list.
 */
#include "community/reports/list/report_cells.hpp"

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kRowsNoticePicture = "baoliao_publicImage";
constexpr const char* kRowsRowPlaceholder = "list_default";
constexpr const char* kRowsSecondLineHex = "#8C8C8C";
constexpr const char* kRowsFootLineHex = "#EEEEEE";
constexpr CGFloat kRowsRowMargin = 10, kRowsTitleSize = 16, kRowsSecondLineSize = 13;

UIColor rowsHexColor(const char* hex) { return UIColor::colorWithHexString(hex); }

}  // namespace

// ---- BaoLiaoPublicCell

std::shared_ptr<BaoLiaoPublicCell> BaoLiaoPublicCell::cellWithTableView(UITableView& tableView)
{
    // dequeueOrMakeCell looks cells up by identifier, so each class here needs its own; a shared
    // one would mix rows with different views.
    return tableView.dequeueOrMakeCell<BaoLiaoPublicCell>(kIdentifier);
}

void BaoLiaoPublicCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    descriptionLabel = UIView::make<UILabel>();
    // Zero lines means no limit: the height comes from the frame model, not from a line count.
    descriptionLabel->numberOfLines = 0;
    descriptionLabel->setBackgroundColor(UIColor::clearColor());
    descriptionLabel->textColor = UIColor::blackColor();
    descriptionLabel->font = UIFont::systemFontOfSize(BaoLiaoPublicModel::kFontSize);
    publicImageView = UIView::make<UIImageView>();
    publicImageView->contentMode = UIViewContentModeScaleAspectFill;
    publicImageView->setClipsToBounds(true);
    publicImageView->userInteractionEnabled = true;
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(UIColor::colorWithRed(230 / 255.0, 231 / 255.0, 233 / 255.0, 1));
    contentView()->addSubview(descriptionLabel);
    contentView()->addSubview(publicImageView);
    contentView()->addSubview(grayView);
}

void BaoLiaoPublicCell::setBaoLiaoPublicFrameModel(const std::shared_ptr<BaoLiaoPublicFrameModel>& frameModel)
{
    // A null frame model leaves a reused cell exactly as it was, old text included.
    if (!frameModel) return;
    descriptionLabel->setFrame(frameModel->descriptionLabelF);
    publicImageView->setFrame(frameModel->publicImageViewF);
    grayView->setFrame(frameModel->grayViewF);
    const auto& model = frameModel->baoLiaoPublicModel();
    // A frame model without a notice still sets the frames but shows empty text, so nothing from
    // an earlier row stays.
    descriptionLabel->setText(model ? model->showNote() : std::string());
    publicImageView->setImage(UIImage::imageNamed(kRowsNoticePicture));
}

// ---- the report rows

void ReportRowBase::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The base call comes first because the views below are added to the cell's content view.
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    titleLab = UIView::make<UILabel>();
    titleLab->font = UIFont::systemFontOfSize(kRowsTitleSize);
    titleLab->textColor = UIColor::blackColor();
    titleLab->numberOfLines = 2;
    contentLab = UIView::make<UILabel>();
    contentLab->font = UIFont::systemFontOfSize(kRowsSecondLineSize);
    contentLab->textColor = rowsHexColor(kRowsSecondLineHex);
    footLine_ = UIView::make<UIView>();
    footLine_->setBackgroundColor(rowsHexColor(kRowsFootLineHex));
    contentView()->addSubview(titleLab);
    contentView()->addSubview(contentLab);
    contentView()->addSubview(footLine_);
}

CGFloat ReportRowBase::textLeft() const { return kRowsRowMargin; }

void ReportRowBase::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat H = bounds().size.height, f = nw::reports::widthFactor();
    // The texts keep the margin on the right as well: on a screen 320 wide with factor 1, a
    // text-only row gets 320 - 10 - 10 = 300 points, a picture row 320 - 100 - 10 = 210.
    const CGFloat left = textLeft(), width = W - left - kRowsRowMargin;
    titleLab->setFrame(CGRectMake(left, kRowsRowMargin, width, 40 * f));
    contentLab->setFrame(CGRectMake(left, H - kRowsRowMargin - 18, width, 18));
    footLine_->setFrame(CGRectMake(0, H - 1, W, 1));
}

void ReportRowBase::refershCell(const HHSourceModel& model)
{
    titleLab->setText(model.title);
    contentLab->setText(model.notes);
}

std::shared_ptr<HHPReportCell> HHPReportCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<HHPReportCell>(kIdentifier);
}

void HHPReportCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    // The base makes the labels and the foot line first; this row only adds its picture to them.
    ReportRowBase::initWithStyle(style, reuseIdentifier);
    PhotoImg = UIView::make<UIImageView>();
    PhotoImg->contentMode = UIViewContentModeScaleAspectFill;
    PhotoImg->setClipsToBounds(true);
    contentView()->addSubview(PhotoImg);
}

// Left margin, picture width and a gap of one margin: 10 + 80 + 10 = 100 with factor 1. The 80
// must match the picture's width in layoutSubviews, or the texts run into it.
CGFloat HHPReportCell::textLeft() const { return kRowsRowMargin + 80 * nw::reports::widthFactor() + kRowsRowMargin; }

void HHPReportCell::layoutSubviews()
{
    // The base call places the texts by way of this class's textLeft(), so only the picture's
    // frame is left to set.
    ReportRowBase::layoutSubviews();
    const CGFloat f = nw::reports::widthFactor();
    PhotoImg->setFrame(CGRectMake(kRowsRowMargin, kRowsRowMargin, 80 * f, 60 * f));
}

void HHPReportCell::refershCell(const HHSourceModel& model)
{
    ReportRowBase::refershCell(model);
    // The image is set on each refill, so a reused row does not keep the previous report's
    // picture.
    nw::showWebPicture(PhotoImg, model.firstImage(), kRowsRowPlaceholder);
}

std::shared_ptr<HHReportCell> HHReportCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<HHReportCell>(kIdentifier);
}

namespace nw::reports {

std::shared_ptr<UITableViewCell> reportCell(UITableView& tableView, const HHSourceModel& model)
{
    // The choice is made per report, before a cell is fetched, so a picture row is not reused for
    // a text-only report and needs no hiding of its picture.
    if (!model.image.empty()) {
        auto cell = HHPReportCell::cellWithTableView(tableView);
        cell->refershCell(model);
        return cell;
    }
    auto cell = HHReportCell::cellWithTableView(tableView);
    cell->refershCell(model);
    return cell;
}

}  // namespace nw::reports
