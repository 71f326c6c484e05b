/*
 * Shows the speaks of one live as table rows under a header made from the live's own record.
 * Arriving records become frame models, which hold the measured layout and the speak itself; the
 * table reads heights and cells from that array, and the cells send taps on the clip and the
 * pictures back to the controller through a weak delegate. The controller owns a single player,
 * and the playing flag lives in the speak, so a cell can show the right button whenever it is
 * filled. The picture column's size is shared state: measuring a row has to come before filling
 * its pictures.
 */
#include "live/event/zhi_bo_time_vc.hpp"

#include <algorithm>
#include <cfloat>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kTimeHeaderCall = "get.live.online";
constexpr const char* kTimePlaceholder = "banner_default";
constexpr const char* kTimePortraitPlaceholder = "circle";
constexpr CGFloat kTimeNameFont = 15, kTimeTimeFont = 13, kTimeTextFont = 15, kTimePlaySide = 18;

UIColor timeGray() { return UIColor::colorWithRed(234 / 255.0, 236 / 255.0, 234 / 255.0, 1); }

CGSize timeMeasure(const std::string& text, CGFloat font, CGFloat width)
{
    // Empty text takes no room, so the parts below it move up. The height is left uncapped for
    // long speaks.
    if (text.empty()) return CGSizeMake(0, 0);
    CGSize size = nw::measureText(text, UIFont::systemFontOfSize(font), width);
    size.width = std::min(size.width, width);
    return size;
}

// All timeline rows share one width: the column last measured lays out every column.
struct TimeColumnMetric {
    CGFloat width = 0, rowHeight = 0;
};
TimeColumnMetric& timeColumnMetric()
{
    // Written by sizeWithPhotosCount and read by setPic_urls. It starts at zero, so pictures set
    // before a first measurement would get empty frames. One shared value is enough as long as
    // callers measure with the same width, as the frame model does with W - 70.
    static TimeColumnMetric metric;
    return metric;
}

}  // namespace

// ---- ZhiBoPhotosView

void ZhiBoPhotosView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The five image views are made up front and then shown or hidden, so a reused cell creates
    // none while scrolling.
    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        auto picture = UIView::make<UIImageView>();
        picture->contentMode = UIViewContentModeScaleAspectFill;
        picture->setClipsToBounds(true);
        // Image views ignore touches by default; without this the tap below would not arrive.
        picture->userInteractionEnabled = true;
        picture->tag = static_cast<long>(i);
        // Held weakly, because this view owns the picture and the picture owns the handler: a
        // strong pointer would keep all three alive. The callback is looked up at the time of the
        // tap, so it can be assigned after this view is built.
        std::weak_ptr<ZhiBoPhotosView> weak = sharedAs<ZhiBoPhotosView>();
        picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak, i](const auto&) {
            auto self = weak.lock();
            if (self && self->onPictureTapped) self->onPictureTapped(i);
        }));
        addSubview(picture);
        imageViews.push_back(picture);
    }
}

CGSize ZhiBoPhotosView::sizeWithPhotosCount(std::size_t count, CGFloat width)
{
    auto& metric = timeColumnMetric();
    metric.width = width;
    // The product is formed first, in floating point, so nothing is lost to integer division. A
    // width of 250 gives rows of 125; two pictures make a column 250 high, seven count as five and
    // make 625, and none gives 0.
    metric.rowHeight = width * 320 / 640;
    return CGSizeMake(width, static_cast<CGFloat>(std::min(count, kMaxPictures)) * metric.rowHeight);
}

void ZhiBoPhotosView::setPic_urls(const std::vector<Json>& pictures)
{
    // The whole list is kept, even beyond the five shown, so readers of pic_urls() must apply the
    // limit themselves.
    pictures_ = pictures;
    const auto& metric = timeColumnMetric();
    for (std::size_t i = 0; i < imageViews.size(); ++i) {
        const bool shown = i < pictures.size();
        imageViews[i]->setHidden(!shown);
        if (!shown) continue;
        imageViews[i]->setFrame(
            CGRectMake(0, static_cast<CGFloat>(i) * metric.rowHeight, metric.width, metric.rowHeight));
        // An entry that is not an object, or has no text under "scr", gives an empty address but
        // keeps its place, so a picture's position still equals its index in the list.
        const Json* address = pictures[i].is_object() ? nw::objectForKey(pictures[i], "scr") : nullptr;
        nw::showWebPicture(imageViews[i], address && address->is_string() ? address->get<std::string>() : "",
                           kTimePlaceholder);
    }
}

// ---- ZhiBoTimeFrameModel

void ZhiBoTimeFrameModel::setZhiBoTimeModel(const std::shared_ptr<ZhiBoTimeModel>& model)
{
    // A null record is stored and leaves the frames as they were. Otherwise the parts are stacked
    // downwards, each starting at the bottom of the one before, so an empty part closes up by
    // itself.
    model_ = model;
    if (!model) return;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // Stands in the row beside the card, which starts at 50. The name, time, text, pictures and
    // button are placed relative to the card instead.
    portraitImageViewF = CGRectMake(10, 10, 30, 30);
    const CGSize name = timeMeasure(model->username, kTimeNameFont, W - 60);
    userNameLabelF = CGRectMake(5, 0, name.width, name.height);
    const CGSize time = timeMeasure(model->speaktime, kTimeTimeFont, W - 60);
    speakTimeLabelF = CGRectMake(5, CGRectGetMaxY(userNameLabelF), time.width, time.height);
    const CGSize text = timeMeasure(model->livespeakTextInfo, kTimeTextFont, W - 70);
    livespeakLabelF = CGRectMake(5, CGRectGetMaxY(speakTimeLabelF), text.width, text.height);
    // Besides giving the size, this call records the width and row height that setPic_urls will
    // use, so it is needed even for its side effect.
    const CGSize column = ZhiBoPhotosView::sizeWithPhotosCount(model->livespeakPicInfo.size(), W - 70);
    zhiBoPhotosViewF = CGRectMake(5, CGRectGetMaxY(livespeakLabelF), column.width, column.height);
    // A speak without a clip gets a button of zero size, which the cell reads as a sign to hide
    // it.
    const CGFloat play = model->audio.empty() ? 0 : kTimePlaySide;
    audioButtonF = CGRectMake(5, CGRectGetMaxY(zhiBoPhotosViewF), play, play);
    // If the last part ends at 200, the card is 210 high and, starting at 10, ends at 220; the
    // grey strip below ends at 230, which is the row height.
    bgViewF = CGRectMake(50, 10, W - 60, CGRectGetMaxY(audioButtonF) + 10);
    grayViewF = CGRectMake(0, CGRectGetMaxY(bgViewF), W, 10);
    cellHeight = CGRectGetMaxY(grayViewF);
}

// ---- ZhiBoTimeCell

std::shared_ptr<ZhiBoTimeCell> ZhiBoTimeCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<ZhiBoTimeCell>(kIdentifier);
}

void ZhiBoTimeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(timeGray());
    contentView()->setBackgroundColor(UIColor::clearColor());
    const auto label = [](CGFloat size, UIColor color) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = color;
        return made;
    };
    portraitImageView = UIView::make<UIImageView>();
    portraitImageView->contentMode = UIViewContentModeScaleAspectFill;
    portraitImageView->setClipsToBounds(true);
    contentView()->addSubview(portraitImageView);
    bgView = UIView::make<UIView>();
    bgView->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(bgView);
    userNameLabel = label(kTimeNameFont, UIColor::grayColor());
    bgView->addSubview(userNameLabel);
    speakTimeLabel = label(kTimeTimeFont, UIColor::grayColor());
    bgView->addSubview(speakTimeLabel);
    livespeakLabel = label(kTimeTextFont, UIColor::blackColor());
    livespeakLabel->numberOfLines = 0;
    bgView->addSubview(livespeakLabel);
    zhiBoPhotosView = UIView::make<ZhiBoPhotosView>();
    bgView->addSubview(zhiBoPhotosView);
    audioButton = UIButton::buttonWithType(UIButtonTypeCustom);
    audioButton->setImage(UIImage::imageNamed("play.png"), UIControlStateNormal);
    // The pause picture belongs to the selected state, so starting and stopping a clip just
    // switches that state.
    audioButton->setImage(UIImage::imageNamed("pause.png"), UIControlStateSelected);
    bgView->addSubview(audioButton);
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(timeGray());
    contentView()->addSubview(grayView);

    // Both handlers below are kept by views this cell owns, so a strong pointer would form a
    // cycle. They fetch the delegate at each tap, because the table's data source sets it after
    // the cell is built.
    std::weak_ptr<ZhiBoTimeCell> weak = sharedAs<ZhiBoTimeCell>();
    audioButton->addTarget(
        nullptr, "audioButtonClick:",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto delegate = self->delegate.lock())
                delegate->zhiBoTimeCell_didClickAudioButton(*self, self->audioButton);
        },
        UIControlEventTouchUpInside);
    zhiBoPhotosView->onPictureTapped = [weak](std::size_t index) {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate.lock()) delegate->zhiBoTimeCell_didTapPicture(*self, index);
    };
}

void ZhiBoTimeCell::setZhiBoTimeFrameModel(const std::shared_ptr<ZhiBoTimeFrameModel>& frameModel)
{
    frameModel_ = frameModel;
    // Without a record the cell keeps its previous content.
    if (!frameModel || !frameModel->zhiBoTimeModel()) return;
    const auto& model = *frameModel->zhiBoTimeModel();
    showSpeakParts(*frameModel, model.portrait, kTimePortraitPlaceholder, model.username, model.speaktime,
                   model.livespeakTextInfo);
    bgView->setFrame(frameModel->bgViewF);
    zhiBoPhotosView->setFrame(frameModel->zhiBoPhotosViewF);
    // Zero height means the speak has no pictures. The column then skips its update and keeps an
    // older list, which cannot be tapped while hidden.
    zhiBoPhotosView->setHidden(frameModel->zhiBoPhotosViewF.size.height == 0);
    if (!zhiBoPhotosView->hidden()) zhiBoPhotosView->setPic_urls(model.livespeakPicInfo);
    audioButton->setFrame(frameModel->audioButtonF);
    audioButton->setHidden(frameModel->audioButtonF.size.height == 0);
    // Taken from the speak and not from the button, so a reused cell does not inherit the state of
    // another row.
    audioButton->setSelected(model.isPlayAudio);
}

// ---- ZhiBoTimeVC

ZhiBoTimeVC::~ZhiBoTimeVC()
{
    // The centre knows this page by its address, so the entry must go before the object does.
    // Pausing the player stops the sound when the page is gone.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (player) player->pause();
}

void ZhiBoTimeVC::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(timeGray());
    std::weak_ptr<ZhiBoTimeVC> weak = sharedAs<ZhiBoTimeVC>();
    // Names no player item, so this one registration serves the new player made for each clip.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &ZhiBoTimeVC::playbackEnded),
                                                      AVPlayerItemDidPlayToEndTimeNotification);
    // With just an id the record has to be fetched and the header appears later; a record handed
    // in is shown at once. With neither, the table has no header. The timeline starts loading in
    // each case, without waiting for the header.
    if (inputs.idMode())
        requestHeader();
    else if (inputs.zhiBoModel)
        showHeader(inputs.zhiBoModel);
    startRefreshers();
}

void ZhiBoTimeVC::requestHeader()
{
    std::weak_ptr<ZhiBoTimeVC> weak = sharedAs<ZhiBoTimeVC>();
    TQHTTPRequest::post({{"liveid", inputs.liveID()}, {"pageIndex", "1"}, {"pageSize", "10"}}, kTimeHeaderCall,
                        "Method", [weak](const Json& reply, const std::optional<nw::HttpError>&) {
                            auto self = weak.lock();
                            if (!self) return;
                            const auto records = nw::live::eventSpeakRecords(reply);
                            if (!records || records->empty()) {
                                NSLog("live timeline: the header record of live %s did not come",
                                      self->inputs.liveID().c_str());
                                return;
                            }
                            // The raw record is kept beside the header built from it; only the
                            // first one of the page is used.
                            self->zhiBoDetailDictionary = records->front();
                            self->showHeader(ZhiBoModel::withDictionary(records->front()));
                        });
}

void ZhiBoTimeVC::showHeader(const std::shared_ptr<ZhiBoModel>& record)
{
    auto frame = std::make_shared<ZhiBoFrameModel>();
    // Has to precede the next line, which reads it to decide whether the participants badge gets a
    // size.
    frame->isZhiBoDetail = true;
    frame->setZhiBoModel(record);
    // Made directly and with an empty identifier, since the header is not one of the table's
    // reused rows.
    auto header = UITableViewCell::withStyle<ZhiBoCell>(UITableViewCellStyleDefault, "");
    header->setZhiBoFrameModel(frame);
    header->setClipsToBounds(true);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // The title's frame is relative to the card, which starts 5 lower. A title ending at 160 in
    // the card ends at 165 here; the header is 170 high, and the author line starts at 165 + 5 =
    // 170, so clipping cuts the row exactly above it.
    header->setFrame(CGRectMake(0, 0, width, CGRectGetMaxY(frame->deatilTextLabelF) + 10));
    tableView()->setTableHeaderView(header);
}

std::optional<std::string> ZhiBoTimeVC::lastSpeakTime() const
{
    return nw::live::lastFrameSpeakTime(zhiBoTimeFrameModelArray, &ZhiBoTimeFrameModel::zhiBoTimeModel);
}

void ZhiBoTimeVC::takeSpeaks(const std::vector<Json>& records, bool more)
{
    // The setter passed here does the measuring, so heights are worked out as the records arrive
    // and not while the table scrolls.
    nw::live::takeSpeakFrames(zhiBoTimeFrameModelArray, records, more, &ZhiBoTimeFrameModel::setZhiBoTimeModel);
}

// ---- UITableViewDataSource

long ZhiBoTimeVC::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(zhiBoTimeFrameModelArray.size());
}

std::shared_ptr<UITableViewCell> ZhiBoTimeVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath)
{
    auto cell = ZhiBoTimeCell::cellWithTableView(tableView);
    if (auto frame = nw::live::frameAt(zhiBoTimeFrameModelArray, indexPath)) cell->setZhiBoTimeFrameModel(frame);
    // Set each time a row is handed out, for new and reused cells alike. The cell holds it weakly,
    // so rows do not keep the page alive.
    cell->delegate = sharedAs<ZhiBoTimeCellDelegate>();
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> ZhiBoTimeVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto frame = nw::live::frameAt(zhiBoTimeFrameModelArray, indexPath);
    return frame ? frame->cellHeight : 0;
}

std::shared_ptr<UIView> ZhiBoTimeVC::viewForHeaderInSection(UITableView& tableView, long)
{
    // The height matches the 10 returned by heightForHeaderInSection.
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, tableView.frame().size.width, 10));
    strip->setBackgroundColor(timeGray());
    return strip;
}

// ---- ZhiBoTimeCellDelegate

void ZhiBoTimeVC::zhiBoTimeCell_didClickAudioButton(ZhiBoTimeCell& cell, const std::shared_ptr<UIButton>& button)
{
    const auto frame = cell.zhiBoTimeFrameModel();
    if (!frame || !frame->zhiBoTimeModel()) return;
    const auto speak = frame->zhiBoTimeModel();
    // True only while a clip is running, since both stopping and reaching the end clear the flag.
    // Tapping A again stops it and returns; tapping B during A stops A and goes on to start B.
    if (player && playingZhiBoTimeModel && playingZhiBoTimeModel->isPlayAudio) {
        player->pause();
        playingZhiBoTimeModel->isPlayAudio = false;
        if (playingButton) playingButton->setSelected(false);
        // Compared by id, because a refresh can replace the rows with new objects for the same
        // speak. The button and speak of the tapped row then take the place of the old ones.
        if (playingZhiBoTimeModel->speakid == speak->speakid) {
            playingButton = button;
            playingZhiBoTimeModel = speak;
            return;
        }
    }
    // A fresh player each time, so a stopped clip starts again from its beginning.
    player = AVPlayer::playerWithURL(speak->audio);
    player->play();
    button->setSelected(true);
    speak->isPlayAudio = true;
    playingButton = button;
    playingZhiBoTimeModel = speak;
}

void ZhiBoTimeVC::playbackEnded()
{
    // The player and the speak are kept; with the flag cleared, the next tap skips the stopping
    // branch and starts a new clip. Both pointers are null until a first clip has been started.
    if (playingButton) playingButton->setSelected(false);
    if (playingZhiBoTimeModel) playingZhiBoTimeModel->isPlayAudio = false;
}

void ZhiBoTimeVC::zhiBoTimeCell_didTapPicture(ZhiBoTimeCell& cell, std::size_t index)
{
    const auto& pictures = cell.zhiBoPhotosView->pic_urls();
    std::vector<nw::PhotoBrowserPhoto> photos;
    // The list may be longer than the column, and imageViews has just five entries, so both limits
    // are needed. Seven pictures give five photos, and a tap on the third opens index 2.
    for (std::size_t i = 0; i < pictures.size() && i < ZhiBoPhotosView::kMaxPictures; ++i) {
        const Json* address = pictures[i].is_object() ? nw::objectForKey(pictures[i], "scr") : nullptr;
        auto photo =
            nw::PhotoBrowserPhoto::photoWithURL(address && address->is_string() ? address->get<std::string>() : "");
        photo.sourceView = cell.zhiBoPhotosView->imageViews[i];
        photos.push_back(std::move(photo));
    }
    // Also protects the subtraction below: size() is unsigned, and an empty list would make size()
    // - 1 wrap round to a huge number.
    if (photos.empty()) return;
    auto browser = nw::PhotoBrowser::withPhotos(std::move(photos));
    browser->setCurrentPhotoIndex(std::min(index, pictures.size() - 1));
    browser->showInKeyWindow();
}
