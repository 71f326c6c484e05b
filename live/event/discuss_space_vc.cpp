#include "live/event/discuss_space_vc.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "live/event/event_list_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kDiscussSpaceCall = "get.live.speak";
constexpr const char* kDiscussSpacePortrait = "circle";
constexpr CGFloat kDiscussSpaceNameFont = 15, kDiscussSpaceTimeFont = 13, kDiscussSpaceTextFont = 15;

UIColor discussSpaceGray() { return UIColor::colorWithRed(234 / 255.0, 236 / 255.0, 234 / 255.0, 1); }

CGSize discussSpaceMeasure(const std::string& text, CGFloat font, CGFloat width)
{
    if (text.empty()) return CGSizeMake(0, 0);
    CGSize size = nw::measureText(text, UIFont::systemFontOfSize(font), width);
    size.width = std::min(size.width, width);
    return size;
}

}  // namespace

// ---- DiscussSpaceFrameModel

void DiscussSpaceFrameModel::setDiscussSpaceModel(const std::shared_ptr<DiscussSpaceModel>& model)
{
    model_ = model;
    if (!model) return;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    portraitImageViewF = CGRectMake(10, 10, 30, 30);
    const CGSize name = discussSpaceMeasure(model->username, kDiscussSpaceNameFont, W - 45);
    userNameLabelF = CGRectMake(45, 10, name.width, name.height);
    const CGSize time = discussSpaceMeasure(model->speaktime, kDiscussSpaceTimeFont, W - 45);
    speakTimeLabelF = CGRectMake(45, CGRectGetMaxY(userNameLabelF), time.width, time.height);
    const CGSize text = discussSpaceMeasure(model->livespeak, kDiscussSpaceTextFont, W - 20);
    livespeakLabelF = CGRectMake(10, CGRectGetMaxY(speakTimeLabelF) + 5, text.width, text.height);
    grayViewF = CGRectMake(0, CGRectGetMaxY(livespeakLabelF) + 5, W, 1);
    cellHeight = CGRectGetMaxY(grayViewF);
}

// ---- DiscussSpaceCell

std::shared_ptr<DiscussSpaceCell> DiscussSpaceCell::cellWithTableView(UITableView& tableView)
{
    auto cell = std::dynamic_pointer_cast<DiscussSpaceCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = UITableViewCell::withStyle<DiscussSpaceCell>(UITableViewCellStyleDefault, kIdentifier);
    return cell;
}

void DiscussSpaceCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::whiteColor());
    const auto label = [this](CGFloat size, UIColor color) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = color;
        contentView()->addSubview(made);
        return made;
    };
    portraitImageView = UIView::make<UIImageView>();
    portraitImageView->contentMode = UIViewContentModeScaleAspectFill;
    portraitImageView->setClipsToBounds(true);
    contentView()->addSubview(portraitImageView);
    userNameLabel = label(kDiscussSpaceNameFont, UIColor::grayColor());
    speakTimeLabel = label(kDiscussSpaceTimeFont, UIColor::grayColor());
    livespeakLabel = label(kDiscussSpaceTextFont, UIColor::blackColor());
    livespeakLabel->numberOfLines = 0;
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(discussSpaceGray());
    contentView()->addSubview(grayView);
}

void DiscussSpaceCell::setDiscussSpaceFrameModel(const std::shared_ptr<DiscussSpaceFrameModel>& frameModel)
{
    frameModel_ = frameModel;
    if (!frameModel || !frameModel->discussSpaceModel()) return;
    const auto& model = *frameModel->discussSpaceModel();
    portraitImageView->setFrame(frameModel->portraitImageViewF);
    nw::showWebPicture(portraitImageView, model.portrait, kDiscussSpacePortrait);
    portraitImageView->layer()->cornerRadius = frameModel->portraitImageViewF.size.width / 2;
    userNameLabel->setFrame(frameModel->userNameLabelF);
    userNameLabel->setText(model.username);
    speakTimeLabel->setFrame(frameModel->speakTimeLabelF);
    speakTimeLabel->setText(model.speaktime);
    livespeakLabel->setFrame(frameModel->livespeakLabelF);
    livespeakLabel->setText(model.livespeak);
    grayView->setFrame(frameModel->grayViewF);
}

// ---- DiscussSpaceVC

void DiscussSpaceVC::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    std::weak_ptr<DiscussSpaceVC> weak = sharedAs<DiscussSpaceVC>();
    auto& provider = QJRefreshProvider::sharedInstance();
    table->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "loadNewData",
                                                         nw::weakCall(weak, &DiscussSpaceVC::loadNewData)));
    table->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadMoreData",
                                                         nw::weakCall(weak, &DiscussSpaceVC::loadMoreData)));
    table->refreshHeader()->beginRefreshing();
}

void DiscussSpaceVC::againRequestData()
{
    if (auto header = tableView() ? tableView()->refreshHeader() : nullptr) header->beginRefreshing();
}

void DiscussSpaceVC::loadNewData() { requestSpeaks(false); }

void DiscussSpaceVC::loadMoreData() { requestSpeaks(true); }

void DiscussSpaceVC::requestSpeaks(bool more)
{
    std::optional<std::string> cursor;
    if (more) {
        if (zhiBoDiscussFrameModelArray.empty()) {
            endRefreshing();
            return;
        }
        cursor = zhiBoDiscussFrameModelArray.back()->discussSpaceModel()->speaktime;
    }
    std::weak_ptr<DiscussSpaceVC> weak = sharedAs<DiscussSpaceVC>();
    TQHTTPRequest::post(nw::live::eventSpeaksParameters(inputs.liveID(), true, cursor), kDiscussSpaceCall, "Method",
                        [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // A failure answered from the reply cache keeps the rows shown.
                            const auto records = error ? std::nullopt : nw::live::eventSpeakRecords(reply);
                            if (!records) {
                                NSLog("discussion space: a page of live %s did not come",
                                      self->inputs.liveID().c_str());
                                if (self->zhiBoDiscussFrameModelArray.empty() && !more) {
                                    std::weak_ptr<DiscussSpaceVC> again = self;
                                    self->reloader_ = nw::live::showEventReloader(self->view(), [again] {
                                        if (auto page = again.lock()) page->againRequestData();
                                    });
                                }
                                self->endRefreshing();
                                return;
                            }
                            if (self->reloader_) self->reloader_->dismiss();
                            if (!more) self->zhiBoDiscussFrameModelArray.clear();
                            for (const auto& record : *records) {
                                auto frame = std::make_shared<DiscussSpaceFrameModel>();
                                frame->setDiscussSpaceModel(nw::modelOfDictionary<DiscussSpaceModel>(record));
                                self->zhiBoDiscussFrameModelArray.push_back(frame);
                            }
                            self->showEmptyView(self->zhiBoDiscussFrameModelArray.empty());
                            self->tableView()->reloadData();
                            self->endRefreshing();
                        });
}

void DiscussSpaceVC::endRefreshing() { nw::live::endEventRefreshing(tableView().get()); }

void DiscussSpaceVC::showEmptyView(bool shown)
{
    if (!emptyView_) emptyView_ = nw::live::makeEventEmptyView(*tableView(), view()->bounds().size, kEmptyText);
    emptyView_->setHidden(!shown);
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
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < zhiBoDiscussFrameModelArray.size()) cell->setDiscussSpaceFrameModel(zhiBoDiscussFrameModelArray[row]);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DiscussSpaceVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < zhiBoDiscussFrameModelArray.size() ? zhiBoDiscussFrameModelArray[row]->cellHeight : 0;
}
