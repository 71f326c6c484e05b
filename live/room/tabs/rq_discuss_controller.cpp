/*
 * Loads the discussion of one live page by page into a table and handles reply, report and delete
 * on its rows. DiscussionPaging keeps the rows and the speak whose time starts the next page; a
 * page that arrives updates it, then the row heights, then the table. A row tap opens an action
 * sheet carrying that speak, which leads to the reply sheet, the report screen or the delete call.
 * Replies and deletes do not edit rows: they reload the first page. The reply sheet and its cover
 * sit in the window, so they need a window to be made and must be removed separately.
 */
#include "live/room/tabs/rq_discuss_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "live/room/live_replies.hpp"
#include "live/views/speak_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kDiscussCall = "get.live.speak";
constexpr const char* kDiscussReplyCall = "set.live.speak";
constexpr const char* kDiscussGuestReplyCall = "set.live.masterspeak";
constexpr const char* kDiscussDeleteCall = "set.live.delspeak";
constexpr const char* kDiscussGuest = "游客";
constexpr const char* kDiscussCancel = "取消";
constexpr const char* kDiscussDelete = "删除评论";
constexpr const char* kDiscussReply = "回复";
constexpr const char* kDiscussReport = "举报";
constexpr const char* kDiscussEmptyReply = "回复不能为空，请填写回复";
constexpr const char* kDiscussReplied = "回复成功";
constexpr const char* kDiscussDeleted = "评论删除成功";
constexpr const char* kDiscussNoNetwork = "网络不给力呀";
constexpr const char* kDiscussBackground = "#f4f4f4";
constexpr const char* kDiscussLineColor = "#EEEEEE";
constexpr const char* kDiscussEndColor = "#999999";
constexpr const char* kDiscussEmptyImage = "icon_zhibo";
constexpr double kDiscussToast = 0.6;
// Seconds between closing the reply sheet and dropping the keyboard observer, so that the
// keyboard's closing notification still reaches the sheet.
constexpr double kDiscussUnobserveDelay = 0.3;
constexpr CGFloat kDiscussCoverAlpha = 0.3;
constexpr CGFloat kDiscussEndHeight = 40;
constexpr int kDiscussPageSize = 10;

UIColor discussGrey() { return UIColor::colorWithRed(241 / 255.0, 241 / 255.0, 241 / 255.0, 1); }

}  // namespace

namespace nw::live {

// Without a "lastspeaktime" the request has no starting point in the list, which makes it the
// first page. It needs nothing loaded, hence static.
Json DiscussionPaging::freshParameters(const std::string& liveID)
{
    return {{"liveid", liveID}, {"type", 1}, {"pageSize", kDiscussPageSize}};
}

// The cursor is the speaktime of speakListModel, sent back as the server gave it. No speak or an
// empty time gives nullopt, and the caller then sends no request: without a cursor this would be
// the first page again, appended to itself.
std::optional<Json> DiscussionPaging::moreParameters(const std::string& liveID) const
{
    if (!speakListModel || speakListModel->speaktime.empty()) return std::nullopt;
    return Json{{"liveid", liveID}, {"lastspeaktime", speakListModel->speaktime}, {"type", 1}, {"pageSize", kDiscussPageSize}};
}

// A first page replaces the rows, a further page is appended: 10 rows plus a page of 4 make 14,
// and speakListModel ends on the 14th, whose time the next request sends. An empty further page
// changes neither the rows nor the cursor.
void DiscussionPaging::apply(Speaks speaks, bool more)
{
    if (!more) modelsArray.clear();
    for (auto& speak : speaks) {
        // Must come before the move below, which leaves `speak` empty.
        speakListModel = speak;
        modelsArray.push_back(std::move(speak));
    }
}

// Ownership is decided by name, as this test compares no ids. The shared guest name is excluded,
// so a speak under it does not count as one's own even for a member with that very name. Logged
// out, nothing is one's own.
bool isOwnSpeak(const RQLiveSpeakModel& speak)
{
    if (!UserInfoToolHB::userIsLogin()) return false;
    auto user = TQUser::sharedUser();
    return user && speak.username == user->Nolvet && speak.username != kDiscussGuest;
}

}  // namespace nw::live

// The observer is registered under this address and the overlays belong to the window, so neither
// goes away with the controller's own view.
RQDiscussController::~RQDiscussController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    removeOverlays();
}

// ---- UIViewController

void RQDiscussController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    paging = {};
    view()->setBackgroundColor(UIColor::colorWithHexString(kDiscussBackground));
    auto table = tableView();
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The refreshers and the queued call get a weak reference, so neither keeps a closed page
    // alive.
    std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
    nw::addGifRefreshers(*table, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &RQDiscussController::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &RQDiscussController::loadMoreData));
    // The first load takes the same way as a pull down, through the header and loadNewData, so
    // liveID has to be set before the view loads.
    table->refreshHeader()->beginRefreshing();
    // Once the view is in a window.
    dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &RQDiscussController::makeOverlays));
}

// Does nothing without a window, and nothing when the sheet already exists, so a second call
// cannot stack another pair on the window.
void RQDiscussController::makeOverlays()
{
    auto window = view()->window();
    if (!window || commentView_.lock()) return;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The window holds the cover and the cover holds this closure; a strong window here would
    // close a reference cycle.
    std::weak_ptr<UIWindow> weakWindow = window;
    auto cover = nw::comments::makeDimmingCover(CGRectMake(0, 0, screen.width, screen.height), [weakWindow] {
        if (auto w = weakWindow.lock()) w->endEditing(true);
    });
    // Starts just below the screen's bottom edge, at y = screen height, so it is out of sight
    // until the keyboard notification handled in startReply brings it up.
    auto sheet = UIView::make<QJCommentView>(CGRectMake(0, screen.height, screen.width, QJCommentView::kHeight));
    sheet->delegate = sharedAs<QJCommentViewDelegate>();
    // The cover goes in first so that the sheet lies above it and stays usable while the rest is
    // dimmed.
    window->addSubview(cover);
    window->addSubview(sheet);
    // The window's subviews own both views; the members kept here must be locked before use.
    commentCover_ = cover;
    commentView_ = sheet;
}

void RQDiscussController::removeOverlays()
{
    if (auto sheet = commentView_.lock()) sheet->removeFromSuperview();
    if (auto cover = commentCover_.lock()) cover->removeFromSuperview();
    commentView_.reset();
    commentCover_.reset();
}

// ---- loading

void RQDiscussController::againRequestData()
{
    if (auto header = tableView() ? tableView()->refreshHeader() : nullptr) header->beginRefreshing();
}

void RQDiscussController::loadNewData() { getLiveSpeakerIsAddData(false); }

void RQDiscussController::loadMoreData() { getLiveSpeakerIsAddData(true); }

// Shared path of pull down (`more` false) and pull up (`more` true). A failed page ends its own
// refresher and leaves the rows, the cursor and the empty view as they were.
void RQDiscussController::getLiveSpeakerIsAddData(bool more)
{
    std::optional<Json> parameters = more ? paging.moreParameters(liveID) : nw::live::DiscussionPaging::freshParameters(liveID);
    if (!parameters) {
        // Nothing loaded yet and no row tapped: there is no page before.
        endRefreshing(true);
        return;
    }
    std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
    TQHTTPRequest::post(*parameters, kDiscussCall, "Method", [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!nw::live::accepted(reply, error)) {
            NSLog("Discussion: a page of live %s did not come", self->liveID.c_str());
            self->endRefreshing(more);
            return;
        }
        auto speaks = nw::live::speaksOfReply(reply);
        // Three outcomes: speaks hide the empty view; an empty further page puts the end bar under
        // the rows; an empty first page shows the empty view.
        if (!speaks.empty()) self->showEmptyView(false);
        else if (more) self->setEndBar();
        else self->showEmptyView(true);
        self->paging.apply(std::move(speaks), more);
        // Heights are asked for by row index, and a first page puts other speaks at the same
        // indexes, so this has to precede reloadData, which asks for them again.
        self->heights_.reload();
        self->tableView()->reloadData();
        // Both refreshers are ended whichever one started the load; endRefreshing skips one that
        // is idle.
        self->endRefreshing(false);
        self->endRefreshing(true);
    });
}

void RQDiscussController::endRefreshing(bool more)
{
    auto table = tableView();
    if (!table) return;
    auto control = more ? table->refreshFooter() : table->refreshHeader();
    if (control && control->isRefreshing()) control->endRefreshing();
}

// Built on the first empty page and only hidden or shown afterwards; hiding one that was never
// made is a no-op. It is a subview of the table, placed below any table header, so it scrolls with
// the table and leaves the header visible.
void RQDiscussController::showEmptyView(bool shown)
{
    if (!emptyView_ && !shown) return;
    if (!emptyView_) {
        auto table = tableView();
        const CGFloat h = table->tableHeaderView() ? table->tableHeaderView()->frame().size.height : 0;
        const CGSize size = view()->bounds().size;
        emptyView_ = UIView::make<UIView>(CGRectMake(0, h, size.width, size.height - h));
        auto picture = UIView::make<UIImageView>(CGRectMake(0, 60, size.width, 100));
        picture->setImage(UIImage::imageNamed(kDiscussEmptyImage));
        picture->contentMode = UIViewContentModeScaleAspectFit;
        emptyView_->addSubview(picture);
        auto label = UIView::make<UILabel>(CGRectMake(0, 60 + 100 + 15, size.width, 30));
        label->setText(kEmptyText);
        label->textColor = UIColor::grayColor();
        label->setBackgroundColor(UIColor::clearColor());
        label->textAlignment = NSTextAlignmentCenter;
        emptyView_->addSubview(label);
        table->addSubview(emptyView_);
    }
    emptyView_->setHidden(!shown);
}

void RQDiscussController::setEndBar()
{
    if (!endBar_) {
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
        // Width of each of the two lines. On a 320 wide screen d is 80: the lines run from 10 to
        // 90 and from 230 to 310, which leaves a margin of 10 at both edges.
        const CGFloat d = (W - 160) / 2;
        endBar_ = UIView::make<UIView>(CGRectMake(0, 0, W, kDiscussEndHeight));
        endBar_->setBackgroundColor(discussGrey());
        for (CGFloat x : {CGFloat(10), d + 150}) {
            auto line = UIView::make<UIView>(CGRectMake(x, 20, d, 1));
            line->setBackgroundColor(UIColor::colorWithHexString(kDiscussLineColor));
            endBar_->addSubview(line);
        }
        auto label = UIView::make<UILabel>(CGRectMake(d + 20, 10, 140, 20));
        label->setText(kEndText);
        label->textColor = UIColor::colorWithHexString(kDiscussEndColor);
        label->font = UIFont::systemFontOfSize(15);
        endBar_->addSubview(label);
    }
    tableView()->setTableFooterView(endBar_);
}

// ---- UITableViewDataSource

long RQDiscussController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(paging.modelsArray.size()); }

std::shared_ptr<UITableViewCell> RQDiscussController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = RQLiveDetailOnePicCell::cellWithTableView(tableView);
    // An index outside the rows skips the model but still returns a cell, since the table needs
    // one.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < paging.modelsArray.size())
        cell->setModel(paging.modelsArray[static_cast<std::size_t>(indexPath.row)]);
    cell->setBackgroundColor(discussGrey());
    cell->contentView()->setBackgroundColor(discussGrey());
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    wirePictures(cell);
    return cell;
}

void RQDiscussController::wirePictures(const std::shared_ptr<RQLiveDetailOnePicCell>& cell)
{
    auto reply = cell->cellNewReplyView;
    // The tag marks a wired reply view. A cell shown again for another row comes back here, and a
    // second set of recognizers would open the media twice per tap.
    if (!reply || reply->tag == 1) return;
    // Once per cell: the reply's pictures (the row of three 0 to 2, one 0, two 0 and 1) and its video
    // still (0).
    reply->tag = 1;
    reply->userInteractionEnabled = true;
    std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
    auto wire = [&](const std::shared_ptr<UIImageView>& picture, long index) {
        picture->userInteractionEnabled = true;
        // The picture owns the recognizer and so this closure; a strong pointer would keep the
        // picture alive through itself. The row is left out on purpose, because a reused cell
        // changes rows: showImageView looks it up at the tap.
        std::weak_ptr<UIImageView> weakPicture = picture;
        picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak, weakPicture, index](const auto&) {
            auto self = weak.lock();
            auto tapped = weakPicture.lock();
            if (self && tapped) self->showImageView(tapped, index);
        }));
    };
    for (std::size_t i = 0; i < reply->pictures.size(); ++i) wire(reply->pictures[i], static_cast<long>(i));
    wire(reply->imageOne, 0);
    wire(reply->imageView1, 0);
    wire(reply->imageView2, 1);
    wire(reply->videoImage, 0);
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQDiscussController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= paging.modelsArray.size()) return 0;
    return heights_.heightFor(static_cast<std::size_t>(indexPath.row), *paging.modelsArray[static_cast<std::size_t>(indexPath.row)],
                              UIScreen::mainScreen()->bounds().size.width);
}

void RQDiscussController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath&)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
}

// The sheet carries the speak itself, not its row, so the choice still concerns the tapped speak
// if a reload moves the rows meanwhile. The item order here fixes the indexes read in
// didClickedItem.
void RQDiscussController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= paging.modelsArray.size()) return;
    auto speak = paging.modelsArray[static_cast<std::size_t>(indexPath.row)];
    paging.speakListModel = speak;
    const bool own = nw::live::isOwnSpeak(*speak);
    auto sheet = own ? QJActionSheet::make(std::nullopt, kDiscussCancel, std::string(kDiscussDelete), {}, speak)
                     : QJActionSheet::make(std::nullopt, kDiscussCancel, std::string(kDiscussReply), {kDiscussReport}, speak);
    sheet->itemHeight = 60;
    sheet->itemFont = UIFont::systemFontOfSize(18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    if (auto window = view()->window()) sheet->showInView(window);
    rowSheet_ = sheet;
}

// ---- QJActionSheetDelegate

void RQDiscussController::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    // An unchecked cast: the sheet's object must be the RQLiveSpeakModel passed in
    // didSelectRowAtIndexPath.
    auto speak = std::static_pointer_cast<RQLiveSpeakModel>(object);
    if (!speak) return;
    paging.speakListModel = speak;
    if (nw::live::isOwnSpeak(*speak)) {
        if (index > 0) deleteSpeak(speak->speakid);
        return;
    }
    if (index == 2) {
        startReply(speak);
    } else if (index == 1) {
        auto report = nw::ScreenRegistry::make("RQTipViewController", {{"commentId", speak->speakid}});
        if (report) presentViewController(report, true);
    }
}

// The keyboard is observed from the start of a reply, not from viewDidLoad, because the room has a
// comment bar of its own whose keyboard should not lift this sheet.
void RQDiscussController::startReply(const std::shared_ptr<RQLiveSpeakModel>& speak)
{
    auto& center = NSNotificationCenter::defaultCenter();
    // Drops the observer of an earlier reply, so that one keyboard change does not move the sheet
    // twice.
    center.removeObserver(this);
    std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
    center.addObserver(this, [weak](const NSNotification& notification) {
        auto self = weak.lock();
        if (!self) return;
        if (auto sheet = self->commentView()) sheet->beginShowWith(notification, self->commentCover(), kDiscussCoverAlpha);
    }, UIKeyboardWillChangeFrameNotification);
    auto sheet = commentView();
    if (!sheet) return;
    sheet->setPlaceHolder("回复: " + speak->username);
    // Has to follow addObserver: focusing the field raises the keyboard, and its notification
    // moves the sheet into view. The speak passed along is what the sheet's button reports back as
    // `object`.
    sheet->becomeFirstResponder(speak);
}

// ---- QJCommentViewDelegate

void RQDiscussController::commentViewButtonDidClicked(long index, const std::string& content, const std::shared_ptr<void>& object)
{
    if (index == 0) {
        if (auto window = view()->window()) window->endEditing(true);
        std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
        dispatch_after(kDiscussUnobserveDelay, dispatch_get_main_queue(), [weak] {
            if (auto self = weak.lock()) NSNotificationCenter::defaultCenter().removeObserver(self.get());
        });
        return;
    }
    auto speak = std::static_pointer_cast<RQLiveSpeakModel>(object);
    if (speak) paging.speakListModel = speak;
    if (content.empty()) {
        if (auto window = view()->window()) nw::makeToast(window, kDiscussEmptyReply, kDiscussToast, nw::ToastPosition::center());
        return;
    }
    if (paging.speakListModel) sendReply(paging.speakListModel, content);
}

// The call depends on the kind of user, the rest is the same for both. The closure handed to
// answerSpeak closes the keyboard and fetches the first page again, where the new reply can then
// appear.
void RQDiscussController::sendReply(const std::shared_ptr<RQLiveSpeakModel>& speak, const std::string& text)
{
    const char* call = UserInfoToolHB::userIsMastersGuest() ? kDiscussGuestReplyCall : kDiscussReplyCall;
    std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
    nw::live::answerSpeak(weak, call, liveID, speak->speakid, text, [weak] {
        auto self = weak.lock();
        if (!self) return;
        nw::makeToast(self->view(), kDiscussReplied, kDiscussToast, nw::ToastPosition::center());
        if (auto window = self->view()->window()) window->endEditing(true);
        self->againRequestData();
        self->tableView()->reloadData();
        self->view()->endEditing(true);
    });
}

// ---- delete, pictures

void RQDiscussController::deleteSpeak(std::int32_t speakid)
{
    const Json parameters = {{"liveid", liveID}, {"speakid", speakid}, {"userid", nw::live::memberIdText().value_or("")}, {"usertype", "3"}};
    std::weak_ptr<RQDiscussController> weak = sharedAs<RQDiscussController>();
    HHTTPRequest::postParameters(parameters, kDiscussDeleteCall, [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!nw::live::accepted(reply, error)) {
            // A refusal shows the server's own message; a reply without one, as when the network
            // fails, gets the general network text.
            const std::string message = nw::live::messageOf(reply);
            Unit::showAlert(message.empty() ? kDiscussNoNetwork : message);
            return;
        }
        if (nw::live::stateOf(reply) != 1) return;
        QJNetworkHUD::showError(kDiscussDeleted);
        self->againRequestData();
        self->tableView()->reloadData();
    });
}

void RQDiscussController::showImageView(const std::shared_ptr<UIView>& tapped, long index)
{
    // The picture's row: picture view, reply view, content view, cell.
    std::shared_ptr<UIView> cell = tapped;
    // Climbs exactly three levels, as listed above, so it relies on the wired views being direct
    // children of the reply view. With another nesting the cast below yields null and the tap is
    // ignored.
    for (int i = 0; i < 3 && cell; ++i) cell = cell->superview();
    auto row = std::dynamic_pointer_cast<UITableViewCell>(cell);
    auto table = tableView();
    if (!row || !table) return;
    auto indexPath = table->indexPathForCell(row);
    if (!indexPath || indexPath->row < 0 || static_cast<std::size_t>(indexPath->row) >= paging.modelsArray.size()) return;
    // The tapped pictures belong to the speak's last reply, not to the speak, so `index` counts
    // within that reply's media.
    auto reply = paging.modelsArray[static_cast<std::size_t>(indexPath->row)]->lastReply();
    if (reply) nw::live::openSpeakMedia(*reply, tapped, index, [this](const std::string& url) { playVedio(url); });
}

// Presented from the window's root controller rather than from this page, which is embedded in the
// room. Without a window or a root controller nothing happens.
void RQDiscussController::playVedio(const std::string& url)
{
    auto player = MPMoviePlayerViewController::initWithContentURL(url);
    if (auto window = view()->window(); window && window->rootViewController())
        window->rootViewController()->presentViewController(player, true);
}
