/*
 * Turns discussion records into measured rows and serves them to the table. The texts are measured
 * once, when a model is set on its frame; the table then takes the row height and the cell its
 * part frames from that same object, so the two agree. Paging and refreshing come from
 * EventSpeakListVC, which calls takeSpeaks() and lastSpeakTime() here. The frame array is the row
 * storage behind the row count, the heights and the cells.
 */
#include "live/event/discuss_space_vc.hpp"

#include <algorithm>

#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kDiscussSpacePortrait = "circle";
constexpr CGFloat kDiscussSpaceNameFont = 15, kDiscussSpaceTimeFont = 13, kDiscussSpaceTextFont = 15;

UIColor discussSpaceGray() { return UIColor::colorWithRed(234 / 255.0, 236 / 255.0, 234 / 255.0, 1); }

CGSize discussSpaceMeasure(const std::string& text, CGFloat font, CGFloat width)
{
    // An empty text gets a zero size, so whatever is stacked below it moves up instead of leaving
    // a blank line.
    if (text.empty()) return CGSizeMake(0, 0);
    CGSize size = nw::measureText(text, UIFont::systemFontOfSize(font), width);
    // Caps the result, so a measurement that comes out wider than the limit cannot widen the
    // label.
    size.width = std::min(size.width, width);
    return size;
}

}  // namespace

// ---- DiscussSpaceFrameModel

void DiscussSpaceFrameModel::setDiscussSpaceModel(const std::shared_ptr<DiscussSpaceModel>& model)
{
    model_ = model;
    // A null model leaves the frames and cellHeight at their previous values, which are zero on a
    // new object.
    if (!model) return;
    // The layout follows the main screen's width at this moment and is not redone until a model is
    // set again.
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    portraitImageViewF = CGRectMake(10, 10, 30, 30);
    // The name starts at 45, which is the avatar's right edge at 40 plus a gap of 5. On a screen
    // 320 wide it may take up to 275.
    const CGSize name = discussSpaceMeasure(model->username, kDiscussSpaceNameFont, W - 45);
    userNameLabelF = CGRectMake(45, 10, name.width, name.height);
    const CGSize time = discussSpaceMeasure(model->speaktime, kDiscussSpaceTimeFont, W - 45);
    speakTimeLabelF = CGRectMake(45, CGRectGetMaxY(userNameLabelF), time.width, time.height);
    const CGSize text = discussSpaceMeasure(model->livespeak, kDiscussSpaceTextFont, W - 20);
    livespeakLabelF = CGRectMake(10, CGRectGetMaxY(speakTimeLabelF) + 5, text.width, text.height);
    grayViewF = CGRectMake(0, CGRectGetMaxY(livespeakLabelF) + 5, W, 1);
    // The row ends with the grey line. With a name 18 high, a time 16 high and a text 36 high, the
    // time starts at 28, the text at 49 and the line at 90, so the row is 91 high.
    cellHeight = CGRectGetMaxY(grayViewF);
}

// ---- DiscussSpaceCell

std::shared_ptr<DiscussSpaceCell> DiscussSpaceCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<DiscussSpaceCell>(kIdentifier);
}

void DiscussSpaceCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::whiteColor());
    // Makes a label without a frame, because the frames differ per row and are set when the row is
    // filled.
    const auto label = [this](CGFloat size, UIColor color) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = color;
        contentView()->addSubview(made);
        return made;
    };
    portraitImageView = UIView::make<UIImageView>();
    portraitImageView->contentMode = UIViewContentModeScaleAspectFill;
    // Cuts the picture to the corner radius that showSpeakParts() sets; without it the avatar
    // would stay square.
    portraitImageView->setClipsToBounds(true);
    contentView()->addSubview(portraitImageView);
    userNameLabel = label(kDiscussSpaceNameFont, UIColor::grayColor());
    speakTimeLabel = label(kDiscussSpaceTimeFont, UIColor::grayColor());
    livespeakLabel = label(kDiscussSpaceTextFont, UIColor::blackColor());
    // Zero lifts the line limit, so a long message can wrap over the whole height measured for it.
    livespeakLabel->numberOfLines = 0;
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(discussSpaceGray());
    contentView()->addSubview(grayView);
}

void DiscussSpaceCell::setDiscussSpaceFrameModel(const std::shared_ptr<DiscussSpaceFrameModel>& frameModel)
{
    frameModel_ = frameModel;
    // Both the frame and the model inside it may be null, and both are dereferenced below.
    if (!frameModel || !frameModel->discussSpaceModel()) return;
    const auto& model = *frameModel->discussSpaceModel();
    showSpeakParts(*frameModel, model.portrait, kDiscussSpacePortrait, model.username, model.speaktime,
                   model.livespeak);
}

// ---- DiscussSpaceVC

void DiscussSpaceVC::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    tableView()->separatorStyle = UITableViewCellSeparatorStyleNone;
    startRefreshers();
}

std::optional<std::string> DiscussSpaceVC::lastSpeakTime() const
{
    return nw::live::lastFrameSpeakTime(zhiBoDiscussFrameModelArray, &DiscussSpaceFrameModel::discussSpaceModel);
}

void DiscussSpaceVC::takeSpeaks(const std::vector<Json>& records, bool more)
{
    // The setter runs before a frame enters the array, so a stored frame already has its layout.
    nw::live::takeSpeakFrames(zhiBoDiscussFrameModelArray, records, more,
                              &DiscussSpaceFrameModel::setDiscussSpaceModel);
}

// ---- UITableViewDataSource

long DiscussSpaceVC::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(zhiBoDiscussFrameModelArray.size());
}

std::shared_ptr<UITableViewCell> DiscussSpaceVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath)
{
    auto cell = DiscussSpaceCell::cellWithTableView(tableView);
    // frameAt() gives null for a row past the end, and the cell is then returned without being
    // filled.
    if (auto frame = nw::live::frameAt(zhiBoDiscussFrameModelArray, indexPath)) cell->setDiscussSpaceFrameModel(frame);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DiscussSpaceVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto frame = nw::live::frameAt(zhiBoDiscussFrameModelArray, indexPath);
    // Reads the stored height, so nothing is measured while the table scrolls. A row without a
    // frame takes no height.
    return frame ? frame->cellHeight : 0;
}
