/*
 * Runs a live room screen: it loads the live's detail, builds a picture header, cover or player
 * from it, and lays the speak timeline, the discussion and the guests side by side in a pager.
 * Replies go through `lists` to the table, and pushes start further loads that feed the timeline
 * or a bullet over the video. The layout depends on isShowVideo, which must be set before
 * loadTopView places the tab strip; initViews comes after that, because the pager hangs from the
 * strip. Request and button callbacks hold the room weakly and do nothing once it has gone.
 */
#include "live/room/rq_live_list_detail_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "live/event/zhi_bo_detail_vc.hpp"
#include "live/lists/rq_live_list_controller.hpp"
#include "live/lists/rq_live_view_controller.hpp"
#include "live/room/live_replies.hpp"
#include "live/views/speak_look.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

using nw::live::RoomHeader;
using nw::live::RowSheet;
using nw::live::SpeakLists;

constexpr const char* kDetailCall = "get.live.detial";
constexpr const char* kPinCall = "set.live.speaktop";
constexpr const char* kDeleteCall = "set.live.delspeak";
constexpr const char* kPublished = "publishSucess";
constexpr const char* kReplyBack = "replyBack";
constexpr const char* kDiss = "diss";

constexpr const char* kLoading = "加载中";
constexpr const char* kNotStarted = "未开始";
constexpr const char* kRunning = "直播中";
constexpr const char* kEnded = "已结束";
constexpr const char* kCoverNotStarted = "直播未开始";
constexpr const char* kCoverEnded = "直播已结束";
constexpr const char* kCoverShow = "点击观看直播";
constexpr const char* kWifiQuestion = "当前为非Wi-fi状态 是否观看视频?";
constexpr const char* kWifiYes = "确定";
constexpr const char* kWifiNo = "取消";
constexpr const char* kTabs[] = {"直播", "互动", "嘉宾"};
constexpr const char* kPill = "有新消息哦!";
constexpr const char* kEnd = "已经是最后一条";
constexpr const char* kPinned = "置顶成功";
constexpr const char* kDeleted = "删除成功";
constexpr const char* kSheetCancel = "取消";
constexpr const char* kSheetPin = "置顶";
constexpr const char* kSheetDelete = "删除";
constexpr const char* kSheetReply = "回复";

constexpr const char* kSelectedColor = "#ee0c00";
constexpr const char* kPagerColor = "#f4f4f4";
constexpr const char* kNewRowColor = "#DFEBF2";
constexpr const char* kPillColor = "#2595e3";
constexpr const char* kEndTextColor = "#999999";
constexpr const char* kBadgePattern = "bg_canyu";
constexpr const char* kCoverPlaceholder = "banner_default";
constexpr const char* kWayBackImage = "back_btn_white";

constexpr CGFloat kStatusBar = 20;
constexpr CGFloat kStripHeight = 40;
constexpr CGFloat kTabHeight = 44;
constexpr CGFloat kRightArea = 125;
constexpr CGFloat kCommentBar = 49;
constexpr CGFloat kSheetHeight = 180;
constexpr CGFloat kEditSide = 53;
constexpr CGFloat kSwitchHeight = 28;
constexpr CGFloat kTimeButtonWidth = 50;
constexpr CGFloat kEndHeight = 40;
// The height given to a row whose speak cannot be found, so the table still gets a usable number.
constexpr CGFloat kTwoSectionSpare = 40;
constexpr CGFloat kCoverAlpha = 0.3;
// Tabs carry tags 10 to 12 and their underlines 15 to 17. btnClikedForChangeTable finds a tab by
// 10 plus its index and an underline by a tag of at least 15, so the two ranges must not meet.
constexpr long kTabTag = 10, kUnderlineTag = 15;
// autoSendBarrage drops a bullet when more than this many are on screen; at exactly 50 one more is
// still sent.
constexpr int kMaxBullets = 50;

UIColor rowGrey() { return UIColor::colorWithRed(241 / 255.0, 241 / 255.0, 241 / 255.0, 1); }

using nw::live::accepted;
using nw::live::firstRecord;
using nw::live::messageOf;
using nw::live::stateOf;

// Gives "0" when nobody is logged in, when there is no shared user and when the user's id is
// empty, so requests carry a non-empty userid in each of these cases.
std::string memberID()
{
    if (!UserInfoToolHB::userIsLogin()) return "0";
    auto user = TQUser::sharedUser();
    return user && !user->userid.empty() ? user->userid : "0";
}

// A strip clear at its bottom edge that darkens towards black at its top, black reached at `black`
// times its height (above 1: the top stays short of black).
std::shared_ptr<UIImageView> darkeningStrip(CGRect frame, CGFloat black)
{
    auto strip = UIView::make<UIImageView>(frame);
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(strip->bounds());
    // The gradient runs from the bottom edge (0) to the top edge (1), and `black` is the place on
    // that line where full black is reached. With 1.5 the top edge gets 1 / 1.5, about two thirds
    // of the way to black; with 2.5 it gets 0.4.
    gradient->startPoint = CGPoint{0, 1};
    gradient->endPoint = CGPoint{0, 0};
    gradient->colors = {UIColor::clearColor(), UIColor::blackColor()};
    gradient->locations = {0, black};
    strip->layer()->addSublayer(gradient);
    return strip;
}

std::shared_ptr<UILabel> badge()
{
    auto label = UIView::make<UILabel>();
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::colorWithPatternImage(kBadgePattern));
    label->textColor = UIColor::whiteColor();
    return label;
}

}  // namespace

// The notification observers were registered under `this` and are removed by the same key. The
// connection is null when the room was opened without a live id, and the countdown or its timer
// can be missing too, so both are tested.
RQLiveListDetailController::~RQLiveListDetailController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (connection) connection->stop();
    // The countdown's timer holds its view: it stops with the room.
    if (auto timer = countDown_ ? countDown_->timer() : nullptr) timer->invalidate();
}

CGSize RQLiveListDetailController::screenSize() const { return UIScreen::mainScreen()->bounds().size; }

// ---- UIViewController

void RQLiveListDetailController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    isShowVideo = true;
    isNew = "0";
    if (liveID.empty()) {
        // Nothing names the live: nothing is asked, nothing subscribed.
        NSLog("Live room: opened without a live id");
        showReloader();
        return;
    }
    TQTool::showHud(view(), kLoading, true);
    showWayBack();
    loadDetail();
    // The lists are asked for without waiting for the detail. If they arrive first, reloadTable
    // finds no table and the speaks just stay in `lists`; initViews shows them when it builds the
    // table. If the detail arrives first, the table starts empty and fills later.
    getLiveSpeakerIsAddData(false);
    getLiveSpeakerTop();

    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    auto& center = NSNotificationCenter::defaultCenter();
    // Undoes what opening the posting screen did: the edit button comes back and the player goes
    // on. It also sets isNew, so the top row is tinted and the pill can appear. The kReplyBack
    // observer below does the same without touching isNew.
    center.addObserver(this, [weak](const NSNotification&) {
        auto self = weak.lock();
        if (!self) return;
        self->editButton()->setHidden(false);
        if (auto player = self->playView(); player && player->player()) player->player()->play();
        self->isNew = "1";
    }, kPublished);
    // The discussion page is built anew on this notification rather than updated in place. Before
    // the detail has built a pager, replaceDiscussionPage returns at once.
    center.addObserver(this, nw::weakCall(weak, &RQLiveListDetailController::replaceDiscussionPage), kDiss);
    center.addObserver(this, [weak](const NSNotification&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto player = self->playView(); player && player->player()) player->player()->play();
        self->editButton()->setHidden(false);
    }, kReplyBack);

    // Reached only with a live id, since the connection subscribes by it. Its pushes come back
    // through the pushConnection methods further down, which can run before the detail is there
    // and therefore test zhiBoTopDetailModel.
    connection = nw::live::LivePushConnection::make(sharedAs<nw::live::LivePushConnectionDelegate>());
    connection->start(liveID);
}

// The status bar is shown again here because a player in full screen hides it, and the room may be
// returning from another screen.
void RQLiveListDetailController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(false);
    // Shown again: the countdown goes on where it stood.
    if (auto timer = countDown_ ? countDown_->timer() : nullptr; timer && countdownPaused_)
        timer->setFireDate(NSDate::dateWithTimeIntervalSinceNow(timer->timeInterval()));
    // The flag is set only in viewDidDisappear, so a first appearance does not reschedule a
    // running timer. It is cleared here whether or not a timer was found.
    countdownPaused_ = false;
}

// A fire date in the distant future parks the timer without ending it. An invalidated timer could
// not be started again, whereas this one goes on when viewWillAppear gives it a near date.
void RQLiveListDetailController::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    // The countdown stands still while the room is covered.
    if (auto timer = countDown_ ? countDown_->timer() : nullptr) {
        timer->setFireDate(NSDate::distantFuture());
        countdownPaused_ = true;
    }
}

// The table is rebuilt by initViews, so the inset is set after each layout for whichever table is
// current; before the detail there is none.
void RQLiveListDetailController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    if (speakTableView_) speakTableView_->separatorInset = UIEdgeInsetsZero;
}

// ---- the detail

void RQLiveListDetailController::showReloader()
{
    // The loading sign goes first, ahead of the early return, so that it disappears even when a
    // reload view is already up.
    TQTool::hideHud(view(), true);
    if (reloader_) return;
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    const CGSize screen = screenSize();
    nw::showListReloader(reloader_, view(), CGRectMake(0, 0, screen.width, screen.height), [weak] {
        auto self = weak.lock();
        if (!self || self->liveID.empty()) return;
        if (self->reloader_) self->reloader_->dismiss();
        // The pointer must be cleared before the detail is asked for again. Otherwise a second
        // failure would meet the early return in showReloader and the member would be left with no
        // way to retry.
        self->reloader_.reset();
        TQTool::showHud(self->view(), kLoading, true);
        self->showWayBack();
        self->loadDetail();
    });
    // Called after the reload view is added, because that view fills the screen and would cover
    // the way back.
    showWayBack();
}

void RQLiveListDetailController::showWayBack()
{
    // Until a header with its own back control is built (while loading, over the reload view), the
    // room's way out is a button at the top left, above everything.
    if (!wayBack_) {
        std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
        wayBack_ = UIButton::buttonWithType(UIButtonTypeCustom);
        wayBack_->setImage(UIImage::imageNamed(kWayBackImage), UIControlStateNormal);
        wayBack_->setFrame(CGRectMake(5, kStatusBar + 4.5, 35, 35));
        wayBack_->addTarget(nullptr, "imageBtnBackClick:", nw::weakCall(weak, &RQLiveListDetailController::leave),
                            UIControlEventTouchUpInside);
    }
    // Adding a view that is already a child moves it to the front, so each call lifts the same
    // button above whatever was added since the last one.
    view()->addSubview(wayBack_);
}

void RQLiveListDetailController::loadDetail()
{
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post({{"liveid", liveID}, {"userid", memberID()}}, kDetailCall, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // An error, a refused reply and an accepted reply without a record all
                            // end the same way: `record` is null and the reload view comes up.
                            const Json* record = accepted(reply, error) ? firstRecord(reply) : nullptr;
                            if (!record) {
                                NSLog("Live room: the detail of live %s did not come", self->liveID.c_str());
                                self->showReloader();
                                return;
                            }
                            self->applyDetail(*record);
                        });
}

// Turns the loaded record into the whole screen, and the order matters. The model comes first
// because the methods below read it without a null test, and ISGuest comes before loadTopView and
// initViews because both size themselves by it. initBackView comes after fillPictureHeader, which
// makes the header it decorates.
void RQLiveListDetailController::applyDetail(const Json& record)
{
    TQTool::hideHud(view(), true);
    // Every header built below has its own back control.
    if (wayBack_) wayBack_->removeFromSuperview();
    zhiBoTopDetailModel = RQLiveTopDetail::modelObjectWithDictionary(record);
    const auto& detail = *zhiBoTopDetailModel;
    fillPictureHeader();
    ISGuest = detail.isguest != 0;
    // In the two captioned cases showCover clears isShowVideo before loadTopView places the strip
    // by it. RoomHeader::None builds no strip, so initViews then places its pager from y 0 with a
    // strip height of 0.
    switch (nw::live::roomHeaderFor(detail.liveclass, detail.livestate)) {
    case RoomHeader::CoverNotStarted: showCover(kCoverNotStarted); loadTopView(); break;
    case RoomHeader::CoverEnded: showCover(kCoverEnded); loadTopView(); break;
    case RoomHeader::None: showCover(""); break;
    default: loadTopView(); break;
    }
    loadButton();
    loadBaseView();
    // The bar and the sheet go above the pages once this handling is over.
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &RQLiveListDetailController::initConfig));
    initViews();
    initBackView();
}

// Makes the picture header and its button targets once, then fills in the texts and picture from
// the current detail. It can therefore run again without doubling the targets.
void RQLiveListDetailController::fillPictureHeader()
{
    const auto& detail = *zhiBoTopDetailModel;
    const CGSize screen = screenSize();
    // Above a height of 480 the size grows with the width: a screen 375 wide gives 10 * 375 / 320,
    // about 11.7 points. Shorter screens keep 10.
    const CGFloat F10 = screen.height > 480 ? 10 * screen.width / 320 : 10;
    if (!imageTopDetail_) {
        imageTopDetail_ = UIView::make<nw::live::LivePictureHeader>(
            CGRectMake(0, kStatusBar, screen.width, nw::live::scaledByHeight(150, screen.height)));
        std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
        imageTopDetail_->topBackButton->addTarget(
            nullptr, "imageBtnBackClick:", nw::weakCall(weak, &RQLiveListDetailController::leave),
            UIControlEventTouchUpInside);
        imageTopDetail_->topShareButton->addTarget(
            nullptr, "imageBtnShareClick:", nw::weakCall(weak, &RQLiveListDetailController::showShareView),
            UIControlEventTouchUpInside);
    }
    auto& header = *imageTopDetail_;
    nw::showWebPicture(header.imageTopImageview, detail.liveimgage, kCoverPlaceholder);
    for (const auto& label : {header.imageTitleLabel, header.imagePeopleLabel, header.imageStateLabel})
        label->textColor = UIColor::whiteColor();
    header.imageTitleLabel->font = nw::live::fontByPhone(18, 16);
    header.imagePeopleLabel->font = UIFont::systemFontOfSize(F10);
    header.imageStateLabel->font = UIFont::systemFontOfSize(F10);
    header.imageTitleLabel->setText(detail.livename);
    header.imageStateLabel->setBackgroundColor(UIColor::colorWithPatternImage(kBadgePattern));
    header.imagePeopleLabel->setBackgroundColor(UIColor::colorWithPatternImage(kBadgePattern));
    header.imageStateLabel->textAlignment = NSTextAlignmentCenter;
    header.imagePeopleLabel->textAlignment = NSTextAlignmentCenter;

    // The two badges below are made afresh on each call, so the old ones must go first or they
    // would pile up in the tool view.
    for (const auto& old : header.imageTopViewToolView->subviews()) old->removeFromSuperview();
    auto state = badge(), people = badge();
    state->font = people->font = UIFont::systemFontOfSize(F10);
    header.imageTopViewToolView->addSubview(state);
    header.imageTopViewToolView->addSubview(people);
    imageStateLabelNew_ = state;
    imagePeopleLabelNew_ = people;
    people->setText(nw::live::participantText(detail.onlinepeople));
    // The people badge is as wide as its text plus 10, and both badges are placed from the right
    // edge. In a tool view 320 wide with a badge of 60, people starts at 320 - 5 - 60 = 255 and
    // state at 255 - 5 - 45 = 205.
    const CGFloat peopleWidth = Unit::widthWithString(people->text(), people->font) + 10;
    // A header that has not been laid out yet can have a tool view of zero width, which would put
    // the badges at negative positions. The screen width and the fixed tool height stand in for
    // it.
    const CGRect tool = header.imageTopViewToolView->bounds().size.width > 0
                            ? header.imageTopViewToolView->bounds()
                            : CGRectMake(0, 0, screen.width, nw::live::LivePictureHeader::kToolHeight);
    people->setFrame(CGRectMake(tool.size.width - 5 - peopleWidth, tool.size.height - 5 - 18, peopleWidth, 18));
    state->setFrame(CGRectMake(people->frame().origin.x - 5 - 45, tool.size.height - 5 - 18, 45, 18));

    // Two pairs of labels share the header. Before the start the header's own pair shows the state
    // and the starting time; afterwards the two badges show the state and the number of
    // participants.
    const bool notStarted = detail.livestate == 0;
    header.imageStateLabel->setHidden(!notStarted);
    header.imagePeopleLabel->setHidden(!notStarted);
    state->setHidden(notStarted);
    people->setHidden(notStarted);
    if (notStarted) {
        header.imageStateLabel->setText(kNotStarted);
        header.imagePeopleLabel->setText(nw::live::startText(detail));
    } else {
        // State 0 was handled above, so any state other than 2 reads as ended here.
        state->setText(detail.livestate == 2 ? kRunning : kEnded);
    }
}

// Puts a panel with the live's name and a back control where the video would be, and hides the
// player if there is one. The panel is made once and reused. Because this clears isShowVideo, a
// caller that wants the strip and pager to follow runs loadTopView and initViews afterwards.
void RQLiveListDetailController::showCover(const std::string& caption)
{
    const CGSize screen = screenSize();
    if (auto player = playView()) player->setHidden(true);
    if (!hideView_) {
        hideView_ = UIView::make<nw::live::LiveVideoCover>();
        std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
        hideView_->clickShowButton->addTarget(
            nullptr, "clickHideButton:", nw::weakCall(weak, &RQLiveListDetailController::clickHideButton),
            UIControlEventTouchUpInside);
        hideView_->backButton->addTarget(nullptr,
                                         "leftBarButtonAction:", nw::weakCall(weak, &RQLiveListDetailController::leave),
                                         UIControlEventTouchUpInside);
    }
    hideView_->setFrame(CGRectMake(0, kStatusBar, screen.width, nw::live::scaledByHeight(100, screen.height)));
    // Without a caption (a state the room does not know) the cover only names the live and leads back.
    hideView_->clickShowButton->setHidden(caption.empty());
    if (!caption.empty()) {
        hideView_->clickShowButton->setTitle(caption, UIControlStateNormal);
        // The caption starts out as plain text that cannot be tapped. Callers that offer the video
        // switch touches on after showCover returns; doing so before would be undone here.
        hideView_->clickShowButton->userInteractionEnabled = false;
    }
    hideView_->setHidden(false);
    hideView_->hidenTieleLabel->setText(zhiBoTopDetailModel ? zhiBoTopDetailModel->livename : "");
    view()->addSubview(hideView_);
    isShowVideo = false;
}

// Chooses what stands at the top. A live of class 0 gets the picture header; the others get a
// player in state 2 and none in state 4. Other states add nothing here.
void RQLiveListDetailController::loadBaseView()
{
    const auto& detail = *zhiBoTopDetailModel;
    const CGSize screen = screenSize();
    if (detail.liveclass == 0) {
        // The picture header, under the tab strip built just before.
        imageTopDetail_->setFrame(CGRectMake(0, kStatusBar, screen.width, nw::live::scaledByHeight(150, screen.height)));
        // Index 0 puts the header behind everything already in the view, so the tab strip made by
        // loadTopView stays visible over it.
        view()->insertSubview(imageTopDetail_, 0);
        loadSwitch();
        return;
    }
    if (detail.livestate == 2) {
        // A status of 1 starts the video at once. Any other status asks the member first, and
        // loadSwitch then waits for the answer in clickedButtonAtIndex.
        if (CheckNetwork::checkCurrentNetWorkStatus() == 1) {
            p_play();
            loadSwitch();
        } else {
            // The "yes" caption is passed in the cancel button's place, which gives it index 0;
            // "no" is index 1. clickedButtonAtIndex relies on this order.
            auto alert = UIAlertView::make(kWifiQuestion, "", sharedAs<UIAlertViewDelegate>(), kWifiYes, {kWifiNo});
            wifiQuestion_ = alert;
            alert->show();
        }
    } else if (detail.livestate == 4) {
        if (auto player = playView()) player->setHidden(true);
        isShowVideo = false;
        loadSwitch();
    }
}

void RQLiveListDetailController::clickedButtonAtIndex(UIAlertView& alertView, long index)
{
    // The room keeps the question weakly and compares addresses, so an answer to a different alert
    // is ignored.
    if (&alertView != wifiQuestion_.lock().get()) return;
    if (index == 0) {
        p_play();
    } else {
        // No player is made: the cover stands in until the member asks for the video.
        showCover(kCoverShow);
        hideView_->clickShowButton->userInteractionEnabled = true;
        // The strip was placed for a visible video while the question was open. showCover has now
        // cleared isShowVideo, so strip and pager are built again at their new positions.
        // Answering yes needs no rebuild, since the flag was still true.
        loadTopView();
        initViews();
    }
    loadSwitch();
}

// Makes both buttons together, so testing timeButton_ is enough to know that picButton_ exists as
// well. They share one frame, 50 by 28, centred in the strip at y (40 - 28) / 2 = 6.
void RQLiveListDetailController::makeFlowerButtons()
{
    // The two flower buttons of the right-hand area, one over the other.
    if (timeButton_) return;
    for (auto* button : {&timeButton_, &picButton_}) {
        *button = UIButton::buttonWithType(UIButtonTypeCustom);
        (*button)->setFrame(CGRectMake(5, (kStripHeight - kSwitchHeight) / 2, kTimeButtonWidth, kSwitchHeight));
        (*button)->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    }
    timeButton_->setImage(UIImage::imageNamed("zhibo_flower"), UIControlStateNormal);
    picButton_->setImage(UIImage::imageNamed("zhibo_flower_hui"), UIControlStateNormal);
}

// Rebuilds the tab strip and places the area to its right, which is kept and reused with its
// buttons. The position comes from stripY, so isShowVideo must already be right. It reads
// zhiBoTopDetailModel without a test and can run only after applyDetail has set it.
void RQLiveListDetailController::loadTopView()
{
    const auto& detail = *zhiBoTopDetailModel;
    const CGSize screen = screenSize();
    const CGFloat W = screen.width;
    if (topView_) topView_->removeFromSuperview();
    if (clickView_) clickView_->removeFromSuperview();
    const int count = ISGuest ? 3 : 2;
    const CGFloat y = nw::live::stripY(detail.liveclass, isShowVideo, screen);
    topView_ = UIView::make<UIView>(CGRectMake(0, y, W - kRightArea, kStripHeight));
    topView_->setBackgroundColor(UIColor::whiteColor());
    if (!clickView_) {
        clickView_ = UIView::make<UIView>();
        clickView_->setBackgroundColor(UIColor::whiteColor());
    }
    makeFlowerButtons();
    if (picButton_->superview() != clickView_) clickView_->addSubview(picButton_);
    if (timeButton_->superview() != clickView_) clickView_->addSubview(timeButton_);
    // A logged-in member in a running live of class 0 gets a right-hand area of 62 points; the
    // other cases get the full 125. That class has no bullet switch, so the narrow area need not
    // hold one.
    const bool narrow = detail.liveclass == 0 && detail.livestate == 2 && UserInfoToolHB::userIsLogin();
    clickView_->setFrame(narrow ? CGRectMake(W - 67, y, 62, kStripHeight) : CGRectMake(W - kRightArea, y, kRightArea, kStripHeight));
    view()->addSubview(topView_);
    view()->addSubview(clickView_);

    // A tab is a third of the strip even when there are two. On a screen 320 wide that is (320 -
    // 125) / 3 = 65 points, and without guests the last 65 stay empty.
    const CGFloat b = (W - kRightArea) / 3;
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    for (int i = 0; i < count; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(i * b, 0, b, kTabHeight));
        button->setBackgroundColor(UIColor::whiteColor());
        button->setTitle(kTabs[i], UIControlStateNormal);
        button->titleLabel()->font = nw::live::fontByPhone(18, 16);
        // A new strip marks the first tab. This agrees with initViews, whose new pager starts at
        // its first page, so rebuilding one without the other could leave the mark on the wrong
        // tab.
        button->setTitleColor(i == 0 ? UIColor::colorWithHexString(kSelectedColor) : UIColor::blackColor(),
                              UIControlStateNormal);
        button->tag = kTabTag + i;
        button->addTarget(nullptr, "btnClikedForChangeTable:",
                          nw::weakCall(weak, &RQLiveListDetailController::btnClikedForChangeTable, i),
                          UIControlEventTouchUpInside);
        // The line starts at 37 and is 3 high, so it ends at 40, exactly on the lower edge of the
        // strip.
        auto underline = UIView::make<UIImageView>(CGRectMake(0, 37, b, 3));
        underline->setBackgroundColor(i == 0 ? UIColor::colorWithHexString(kSelectedColor) : UIColor::whiteColor());
        underline->tag = kUnderlineTag + i;
        button->addSubview(underline);
        topView_->addSubview(button);
    }
    if (clickToTop_) clickToTop_->setFrame(CGRectMake(clickToTop_->frame().origin.x, clickToTop_->frame().origin.y,
                                                      clickToTop_->frame().size.width, clickToTop_->frame().size.height));
}

// Brings tab colours, pager and edit button in line with one page index. Both a tap on a tab and a
// finished swipe come through here, which keeps the three from drifting apart.
void RQLiveListDetailController::btnClikedForChangeTable(long index)
{
    if (!topView_) return;
    for (const auto& view : topView_->subviews()) {
        auto button = std::dynamic_pointer_cast<UIButton>(view);
        if (!button) continue;
        const bool chosen = button->tag == kTabTag + index;
        button->setTitleColor(chosen ? UIColor::colorWithHexString(kSelectedColor) : UIColor::blackColor(),
                              UIControlStateNormal);
        // The button also has inner views of its own, such as its title label. The tag test leaves
        // those alone and recolours the underline.
        for (const auto& inner : button->subviews())
            if (inner->tag >= kUnderlineTag)
                inner->setBackgroundColor(chosen ? UIColor::colorWithHexString(kSelectedColor) : UIColor::whiteColor());
    }
    // The pager jumps without animation. Setting the offset this way does not end in
    // scrollViewDidEndDecelerating, so a tap does not come back here a second time.
    if (scrolView_) scrolView_->setContentOffset(CGPointMake(index * screenSize().width, 0), false);
    if (backBar_) backBar_->setHidden(false);
    // Posting belongs to the timeline, so its button shows on page 0 and is hidden on the other
    // pages.
    if (editButton_) editButton_->setHidden(index != 0);
}

// The room is the delegate of both the pager and the speak table, hence the address test. The page
// is the offset divided by the screen width: 640 on a screen 320 wide is page 2.
void RQLiveListDetailController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != scrolView_.get()) return;
    const long page = static_cast<long>(scrollView.contentOffset().x / screenSize().width);
    btnClikedForChangeTable(page);
}

// Builds the pager and its pages from the current strip and isShowVideo, and throws the former
// pager away. It is run again whenever the video is shown or hidden, because the space below the
// strip changes. What must outlive a rebuild is kept outside the pager: the speaks in `lists`, the
// end marker and the edit button.
void RQLiveListDetailController::initViews()
{
    const auto& detail = *zhiBoTopDetailModel;
    const CGSize screen = screenSize();
    const CGFloat W = screen.width;
    const CGFloat T = topView_ ? topView_->frame().size.height : 0;
    // When there is no height for this combination, the pager gets height 0 and is not added to
    // the view. Its pages are still made, so scrolView_ and speakTableView_ can be used as usual.
    const auto height = nw::live::pagerHeight(detail.liveclass, detail.livestate, isShowVideo, screen, T);
    if (scrolView_) scrolView_->removeFromSuperview();
    const CGFloat y = topView_ ? topView_->frame().origin.y + T : 0;
    scrolView_ = UIView::make<UIScrollView>(CGRectMake(0, y, W, height.value_or(0)));
    if (backBar_) backBar_->setHidden(false);
    if (editButton_) editButton_->setHidden(false);
    scrolView_->pagingEnabled = true;
    scrolView_->showsHorizontalScrollIndicator = false;
    scrolView_->setDelegate(sharedAs<UIScrollViewDelegate>());
    // The content is two or three screens wide. A content height of 0 keeps the pager from
    // scrolling up and down, which is left to the pages.
    scrolView_->setContentSize(CGSizeMake((ISGuest ? 3 : 2) * W, 0));
    scrolView_->setBackgroundColor(UIColor::colorWithHexString(kPagerColor));
    if (height) view()->addSubview(scrolView_);

    const CGRect page = scrolView_->bounds();
    replaceDiscussionPage();
    // The guest page is made even for a live without guests. It then lies at twice the page width,
    // just past the end of a two-page content, where a swipe cannot settle.
    speakDetailView_ = UITableViewController::withStyle<RQLiveDetailPeopleController>(UITableViewStylePlain);
    speakDetailView_->liveID = liveID;
    speakDetailView_->view()->setFrame(CGRectMake(2 * page.size.width, 0, page.size.width, page.size.height));
    scrolView_->addSubview(speakDetailView_->view());

    speakTableView_ = UITableView::withStyle(CGRectMake(0, 0, page.size.width, page.size.height), UITableViewStylePlain);
    speakTableView_->setDelegate(sharedAs<UITableViewDelegate>());
    speakTableView_->setDataSource(sharedAs<UITableViewDataSource>());
    speakTableView_->separatorStyle = UITableViewCellSeparatorStyleNone;
    speakTableView_->setBackgroundColor(rowGrey());
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    nw::addGifRefreshers(*speakTableView_, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &RQLiveListDetailController::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &RQLiveListDetailController::loadMoreData));
    // The marker was attached to the former table. Without this line the note that the timeline
    // has ended would vanish when the video is shown or hidden.
    if (endMarker_) speakTableView_->setTableFooterView(endMarker_);
    scrolView_->addSubview(speakTableView_);
    reloadTable();

    // The getter makes the button if need be, and this is where it enters the view, so a member
    // who may not speak does not get it from here.
    if (detail.iscanspeak != 0) {
        view()->addSubview(editButton());
        view()->bringSubviewToFront(editButton());
    }
    view()->addSubview(clickToTop());
    // The pill starts hidden over the new table, which stands at the top. scrollViewDidScroll
    // decides from then on.
    clickToTop()->setHidden(true);
    // A rebuilt page area goes under the bar and the sheet again.
    if (backBar_) view()->bringSubviewToFront(backBar_);
    if (auto cover = commentCover_.lock()) view()->bringSubviewToFront(cover);
    if (auto sheet = commentView()) view()->bringSubviewToFront(sheet);
}

// Adds the comment bar, the dimming cover and the input sheet in this order, so the sheet lies
// over the cover and the cover over the bar. It runs once the first initViews is over, which is
// why initViews tests these views before raising them.
void RQLiveListDetailController::initConfig()
{
    const CGSize screen = screenSize();
    const CGFloat W = screen.width, H = screen.height;
    backBar_ = QJBackBar::make(CGRectMake(0, H - kCommentBar, W, kCommentBar), 1);
    backBar_->delegate = sharedAs<QJBackBarDelegate>();
    view()->addSubview(backBar_);

    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    auto cover = nw::comments::makeDimmingCover(CGRectMake(0, 0, W, H),
                                                nw::weakCall(weak, &RQLiveListDetailController::commentCoverTap));
    view()->addSubview(cover);
    // The room holds the cover weakly and the view keeps it alive, so its users lock it and allow
    // for null.
    commentCover_ = cover;

    // The sheet starts at y H, just below the visible screen, and stays out of sight until the
    // keyboard handling brings it up.
    auto sheet = UIView::make<QJCommentView>(CGRectMake(0, H, W, kSheetHeight));
    sheet->delegate = sharedAs<QJCommentViewDelegate>();
    view()->addSubview(sheet);
    commentView_ = sheet;
}

// The strip is stored in the header's backGradient, and finding it there ends a second call, so
// strips are not laid over one another. It goes beneath topToolView so as not to darken what that
// view holds.
void RQLiveListDetailController::initBackView()
{
    if (!imageTopDetail_ || imageTopDetail_->backGradient) return;
    imageTopDetail_->topShareButton->adjustsImageWhenHighlighted = false;
    imageTopDetail_->topBackButton->adjustsImageWhenHighlighted = false;
    auto strip = darkeningStrip(CGRectMake(0, 0, screenSize().width, nw::live::LivePictureHeader::kBarHeight), 1.5);
    imageTopDetail_->insertSubviewBelow(strip, imageTopDetail_->topToolView);
    imageTopDetail_->backGradient = strip;
}

// Made on first use and kept. On a screen of 320 by 568 it lies at x 320 - 10 - 53 = 257 and y 568
// - 49 - 13 - 53 = 453, which is 13 points above the comment bar.
std::shared_ptr<UIButton> RQLiveListDetailController::editButton()
{
    if (editButton_) return editButton_;
    const CGSize screen = screenSize();
    editButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    editButton_->setFrame(CGRectMake(screen.width - 10 - kEditSide, screen.height - kCommentBar - 13 - kEditSide,
                                     kEditSide, kEditSide));
    editButton_->setBackgroundImage(UIImage::imageNamed("zhuchi"), UIControlStateNormal);
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    editButton_->addTarget(nullptr, "editButtonClick:", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        auto posting = nw::ScreenRegistry::make("RQReplyViewController", {{"liveId", self->liveID}});
        // If the registry gives no screen, nothing has been hidden or paused yet, and the room
        // stays as it was.
        if (!posting) return;
        posting->hidesBottomBarWhenPushed = true;
        // The button and the player stay in this state until a kPublished or kReplyBack
        // notification restores them, so the posting side has to send one of the two.
        self->editButton_->setHidden(true);
        if (auto player = self->playView(); player && player->player()) player->player()->pause();
        if (auto navigation = self->navigationController()) navigation->pushViewController(posting, true);
    }, UIControlEventTouchUpInside);
    return editButton_;
}

// Puts a fresh discussion page in the pager's second place. It serves both initViews and the kDiss
// notification, and needs scrolView_ for its size, so initViews calls it after making the pager.
void RQLiveListDetailController::replaceDiscussionPage()
{
    if (!scrolView_) return;
    const CGRect page = scrolView_->bounds();
    // The tab it replaces goes with its cover and input sheet.
    if (discussView_) {
        discussView_->view()->removeFromSuperview();
        discussView_->removeOverlays();
    }
    discussView_ = UITableViewController::withStyle<RQDiscussController>(UITableViewStylePlain);
    discussView_->liveID = liveID;
    if (zhiBoTopDetailModel) {
        char canSpeak[32];
        // iscanspeak is a floating-point number while the page wants text. "%.0f" writes it
        // without decimals, so 1.0 becomes "1".
        std::snprintf(canSpeak, sizeof canSpeak, "%.0f", zhiBoTopDetailModel->iscanspeak);
        discussView_->isCanSpeak = canSpeak;
    }
    discussView_->view()->setFrame(CGRectMake(page.size.width, 0, page.size.width, page.size.height));
    scrolView_->addSubview(discussView_->view());
}

// ---- the video

void RQLiveListDetailController::p_play()
{
    // Makes a new player, half as high as it is wide: 320 by 160 on a screen 320 wide. It does not
    // look for an earlier one, so callers use it when none exists: at the start, after a yes to
    // the network question, or from clickHideButton.
    const auto& detail = *zhiBoTopDetailModel;
    const CGFloat W = screenSize().width;
    auto player = UIView::make<VideoPlayerView>(CGRectMake(0, kStatusBar, W, W / 2));
    player->delegate = sharedAs<VideoPlayerViewDelegate>();
    player->videoType = 0;
    playPeopleLabel_ = UIView::make<UILabel>();
    playPeopleLabel_->textColor = UIColor::whiteColor();
    playPeopleLabel_->font = UIFont::systemFontOfSize(11);
    playPeopleLabel_->setText(nw::live::participantText(detail.onlinepeople));
    player->toolView->addSubview(playPeopleLabel_);
    playTitleLabel_ = UIView::make<UILabel>();
    playTitleLabel_->textColor = UIColor::whiteColor();
    playTitleLabel_->font = UIFont::systemFontOfSize(14);
    playTitleLabel_->setText(detail.livename);
    player->topView->addSubview(playTitleLabel_);
    player->backBtn->tag = 100;
    player->shareBtn->tag = 200;
    player->hideBtn->tag = 300;
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    player->backBtn->addTarget(nullptr, "leftBarButtonAction:", nw::weakCall(weak, &RQLiveListDetailController::leave),
                               UIControlEventTouchUpInside);
    player->shareBtn->addTarget(nullptr, "shareClick:", nw::weakCall(weak, &RQLiveListDetailController::showShareView),
                                UIControlEventTouchUpInside);
    player->hideBtn->addTarget(nullptr, "hide", nw::weakCall(weak, &RQLiveListDetailController::hideVideo),
                               UIControlEventTouchUpInside);
    const std::string stream = nw::live::streamAddress(detail);
    // Without a stream address the player is still built, with its title and its back and share
    // controls, but is given nothing to load.
    if (!stream.empty()) player->setURLString(stream);
    player->layoutIfNeeded();
    playTitleLabel_->setFrame(CGRectMake(45, 0, W - 140, VideoPlayerView::kBarHeight));
    playPeopleLabel_->setFrame(CGRectMake(50, 0, 90, VideoPlayerView::kBarHeight));
    view()->addSubview(player);
    if (player->player()) player->player()->play();
    player->playOrPauseBtn->setSelected(true);
    // Stored before initBarrageRenderer is called, because that method asks playView() for the
    // player and returns at once when there is none.
    playView_ = player;
    isShowVideo = true;
    initBarrageRenderer();
}

// Lays the bullets' area over the player, leaving out one bar height at the top and one at the
// bottom. It goes directly above stageView, so controls that lie higher in the player stay above
// the bullets.
void RQLiveListDetailController::initBarrageRenderer()
{
    auto player = playView();
    if (!player) return;
    // Read before the old renderer is replaced. If bullets were running, the new renderer is
    // started as well, so replacing it does not silently stop them.
    const bool wasStarted = renderer_ && renderer_->isStarted();
    if (renderer_) renderer_->removeFromSuperview();
    const CGRect bounds = player->bounds();
    renderer_ = UIView::make<nw::BarrageRenderer>(
        CGRectMake(0, VideoPlayerView::kBarHeight, bounds.size.width, bounds.size.height - 2 * VideoPlayerView::kBarHeight));
    player->insertSubviewAbove(renderer_, player->stageView);
    if (wasStarted) renderer_->start();
}

// The player is paused and hidden but not thrown away, so clickHideButton can go on with it.
// showCover clears isShowVideo, and strip, pager and switch are then rebuilt in that order: the
// pager is placed from the strip.
void RQLiveListDetailController::hideVideo()
{
    auto player = playView();
    if (!player) return;
    if (player->player()) player->player()->pause();
    player->playOrPauseBtn->setSelected(false);
    player->setHidden(true);
    showCover(kCoverShow);
    hideView_->clickShowButton->userInteractionEnabled = true;
    loadTopView();
    initViews();
    loadSwitch();
}

// Brings the video back from behind the cover, in one of two ways: make a player if none was ever
// made, or resume the hidden one. Both then set isShowVideo and rebuild the strip and the pages
// below the video.
void RQLiveListDetailController::clickHideButton()
{
    auto player = playView();
    if (!player) {
        // "取消" on the network question made none: make and start it now.
        if (hideView_) hideView_->setHidden(true);
        p_play();
    } else {
        // The edit button is raised first and the player after it, so the player ends up on top
        // for the moment. initViews below lifts the edit button again for members who may speak.
        if (editButton_) view()->bringSubviewToFront(editButton_);
        player->playOrPauseBtn->setSelected(true);
        if (player->player()) player->player()->play();
        player->setHidden(false);
        if (hideView_) hideView_->setHidden(true);
        view()->bringSubviewToFront(player);
    }
    isShowVideo = true;
    loadTopView();
    initViews();
    loadSwitch();
}

// The one way out of the room, shared by the back controls of the header, the cover, the player
// and the loading screen. The player is paused here because the room may live on for the length of
// the pop animation; the push connection is stopped by the destructor.
void RQLiveListDetailController::leave()
{
    if (auto player = playView(); player && player->player()) player->player()->pause();
    if (renderer_) renderer_->setHidden(true);
    if (editButton_) editButton_->setHidden(true);
    NSNotificationCenter::defaultCenter().postNotificationName(kBackRefreshNotification);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RQLiveListDetailController::videoPlayerViewSwitchOrientation(VideoPlayerView& player, bool toLandscape)
{
    const CGSize screen = screenSize();
    const CGFloat W = screen.width, H = screen.height;
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    std::shared_ptr<VideoPlayerView> shown = playView();
    // A call from a player that is no longer the current one is ignored, and isFullView is then
    // left unchanged.
    if (!shown || shown.get() != &player) return;
    isFullView = toLandscape;
    UIView::animateWithDuration(0.3f, [shown, toLandscape, W, H] {
        if (toLandscape) {
            // The player is turned a quarter and its sides are swapped. On a screen of 320 by 568
            // its bounds become 568 by 320, which after the turn cover the upright screen exactly.
            shown->setTransform(CGAffineTransformMakeRotation(static_cast<CGFloat>(std::numbers::pi / 2)));
            shown->setCenter(CGPointMake(W / 2, H / 2));
            shown->setBounds(CGRectMake(0, 0, H, W));
        } else {
            // The turn must be undone before the frame is set, since a frame has no defined
            // meaning while a view is rotated.
            shown->setTransform(CGAffineTransformIdentity);
            shown->setFrame(CGRectMake(0, kStatusBar, W, W / 2));
        }
        shown->hideBtn->setHidden(toLandscape);
        shown->topBgImageView->setHidden(toLandscape);
    }, [toLandscape](bool) { UIApplication::sharedApplication()->setStatusBarHidden(toLandscape); });
    if (toLandscape) view()->bringSubviewToFront(shown);
    // Full screen, the bar's plain backing gives way to a strip that darkens towards the top.
    if (toLandscape && !fullBarGradient_) {
        // Made the first time the player goes full screen and kept for later. It is as wide as the
        // screen is high, because that is the bar's width after the turn.
        fullBarGradient_ = darkeningStrip(CGRectMake(0, 0, H, VideoPlayerView::kBarHeight), 2.5);
        shown->topView->insertSubviewBelow(fullBarGradient_, shown->shareBtn);
    }
    if (fullBarGradient_) fullBarGradient_->setHidden(!toLandscape);
    if (renderer_) {
        const CGRect bounds = shown->bounds();
        // The bullets' area is not resized by the player, so it is set again from the player's
        // bounds with the same margins as in initBarrageRenderer.
        renderer_->setFrame(CGRectMake(0, VideoPlayerView::kBarHeight, bounds.size.width,
                                       bounds.size.height - 2 * VideoPlayerView::kBarHeight));
    }
}

// ---- bullets

void RQLiveListDetailController::loadSwitch()
{
    // The switch is shown as off whenever this runs, which is after each change between video and
    // cover.
    if (switch_TQ_) switch_TQ_->setSelected(false);
    const auto& detail = *zhiBoTopDetailModel;
    // Bullets float over the video only: a live without video, or one that has ended, gets no switch.
    if (detail.liveclass == 0 || detail.livestate == 4) {
        if (switch_TQ_) switch_TQ_->removeFromSuperview();
        return;
    }
    if (!switch_TQ_) {
        switch_TQ_ = UIButton::buttonWithType(UIButtonTypeCustom);
        switch_TQ_->setBackgroundColor(UIColor::whiteColor());
        switch_TQ_->adjustsImageWhenHighlighted = false;
        switch_TQ_->setImage(UIImage::imageNamed("danmu_off"), UIControlStateNormal);
        switch_TQ_->setImage(UIImage::imageNamed("danmu_on"), UIControlStateSelected);
        std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
        switch_TQ_->addTarget(nullptr, "switchChange:", nw::weakCall(weak, &RQLiveListDetailController::switchChange),
                              UIControlEventTouchUpInside);
    }
    constexpr CGFloat width = 56;
    // Needs timeButton_, which loadTopView makes, so that must have run before. The switch starts
    // at 5 + 50 + 10 = 65 and ends at 121, within the right-hand area of 125.
    const CGRect time = timeButton_->frame();
    switch_TQ_->setFrame(CGRectMake(time.origin.x + time.size.width + 10, time.origin.y, width, kSwitchHeight));
    if (clickView_) clickView_->addSubview(switch_TQ_);
}

// The button's selected state is the record of whether bullets are on. The renderer can be missing
// when no video has been made, and then the switch changes its look alone.
void RQLiveListDetailController::switchChange()
{
    if (!switch_TQ_) return;
    if (switch_TQ_->selected()) {
        switch_TQ_->setSelected(false);
        if (renderer_) renderer_->stop();
        NSLog("关弹幕");
    } else {
        switch_TQ_->setSelected(true);
        if (renderer_) renderer_->start();
        NSLog("开弹幕");
    }
}

// Describes one bullet from the newest discussion speak. The front of dissModelsArray is the last
// record of the latest reply, because applyNewDiscussion puts each record on top; an empty list
// gives an empty text.
nw::BarrageWalkTextSpriteDescriptor RQLiveListDetailController::walkTextSpriteDescriptorWithDirection(int direction) const
{
    nw::BarrageWalkTextSpriteDescriptor descriptor;
    descriptor.text = lists.dissModelsArray.empty() ? "" : lists.dissModelsArray.front()->livespeakText;
    descriptor.textColor = UIColor::whiteColor();
    descriptor.shadowColor = UIColor::blackColor();
    // The random number is scaled by 2147483647, so 0 gives a speed of 50 and the largest value
    // gives 150. Different speeds keep bullets from moving in step.
    descriptor.speed = 50 + 100.0 * static_cast<double>(nw::BarrageRandom::random()) / 2147483647.0;
    descriptor.direction = direction;
    return descriptor;
}

// Sends a single bullet per call, even if the reply held several speaks. While the screen is full
// the bullet is dropped and not kept for later.
void RQLiveListDetailController::autoSendBarrage()
{
    if (!renderer_ || renderer_->spritesNumber() > kMaxBullets) return;
    renderer_->receive(walkTextSpriteDescriptorWithDirection(nw::BarrageWalkDirectionR2L));
}

// ---- lists

void RQLiveListDetailController::getLiveSpeakerTop()
{
    // Loads the pinned speak. An accepted reply without speaks empties topArray, so a speak that
    // is no longer pinned goes away. On failure the old one stays and the pull-down refresher is
    // ended.
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(SpeakLists::topParameters(liveID), SpeakLists::kCall, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!accepted(reply, error)) {
                                self->endRefreshing(false);
                                return;
                            }
                            self->lists.applyTop(nw::live::speaksOfReply(reply));
                            self->reloadTable();
                        });
}

// Loads a timeline page: the first one, which replaces the rows, or an older one, which is
// appended. The flag is captured, so the reply is applied as what was asked for.
void RQLiveListDetailController::getLiveSpeakerIsAddData(bool older)
{
    std::optional<Json> parameters = older ? lists.olderPageParameters(liveID) : SpeakLists::firstPageParameters(liveID);
    if (!parameters) {
        // Only an older page can lack parameters, namely when no speak gives a cursor. Nothing is
        // sent, so no reply would come to end the pull-up refresher; it has to be ended here.
        endRefreshing(true);
        return;
    }
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(*parameters, SpeakLists::kCall, "Method",
                        [weak, older](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (accepted(reply, error)) {
                                // applyPage returns true for an empty older page alone. An empty
                                // first page therefore brings no end marker.
                                if (self->lists.applyPage(nw::live::speaksOfReply(reply), older)) self->setEndMarker();
                                self->reloadTable();
                            }
                            // Both refreshers are ended whether the reply was accepted or not. The
                            // one that was not running is left alone by endRefreshing.
                            self->endRefreshing(false);
                            self->endRefreshing(true);
                        });
}

void RQLiveListDetailController::loadNewData()
{
    getLiveSpeakerIsAddData(false);
    getLiveSpeakerTop();
}

void RQLiveListDetailController::loadMoreData() { getLiveSpeakerIsAddData(true); }

// Fetches speaks newer than the first row, one request at a time. The parameters are built when a
// request starts, so a follow-up begins from the rows its predecessor has just added. `catchUp`
// marks a load made after a reconnection and not for a push.
void RQLiveListDetailController::getLiveNewSpeak(bool catchUp)
{
    if (!newSpeakReload_.begin()) {
        // Calls that arrive during a load are merged into one. If a push and a reconnection both
        // come meanwhile, a single load follows, and it counts as a catch-up because one of them
        // was.
        newSpeakCatchUpOwed_ = newSpeakCatchUpOwed_ || catchUp;
        return;
    }
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(lists.newSpeakParameters(liveID), SpeakLists::kCall, "Method",
                        [weak, catchUp](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (accepted(reply, error)) {
                                const std::size_t added = self->lists.applyNewSpeaks(nw::live::speaksOfReply(reply));
                                // A host push has already set isNew before its load starts. A
                                // catch-up does not know whether anything was missed, so it sets
                                // the flag only when a speak was really added.
                                if (catchUp && added > 0) self->isNew = "1";
                                self->reloadTable();
                            }
                            // This stands outside the accepted test on purpose: a failed reply
                            // must end the load too, or inFlight would stay true and no later load
                            // could start.
                            if (self->newSpeakReload_.end()) {
                                // The owed mark is taken and cleared before the next load begins,
                                // so marks set during that load are not mixed with this one.
                                const bool owedCatchUp = std::exchange(self->newSpeakCatchUpOwed_, false);
                                self->getLiveNewSpeak(owedCatchUp);
                            }
                        });
}

// Answers a discussion push in two steps: load the reference page, then ask getLiveDisscuss for
// the speaks newer than its reference speak. A push that arrives in between starts nothing itself;
// begin() records that another round is owed.
void RQLiveListDetailController::getLiveSpeakerDiscc()
{
    if (!discussionReload_.begin()) return;
    // The old page is dropped before the request goes out, so a failed reply leaves it empty and
    // no stale speak can serve as the reference.
    lists.listModelsArray.clear();
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(SpeakLists::discussionParameters(liveID), SpeakLists::kCall, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (accepted(reply, error) && self->lists.applyDiscussion(nw::live::speaksOfReply(reply))) {
                                // Returning here leaves the load marked as in flight. It covers
                                // both requests and is ended by discussionReloaded after the
                                // second reply; a failed or empty first reply ends it below.
                                self->getLiveDisscuss();
                                return;
                            }
                            self->discussionReloaded();
                        });
}

// The second step. After a push the reference is element 1 of the page: with A, B and C on it, the
// request carries B's time, so that A, which lies above B, can come back as new. With fewer than
// two speaks the time sent is empty.
void RQLiveListDetailController::getLiveDisscuss()
{
    const Json parameters = lists.newDiscussionParameters(liveID);
    lists.dissModelsArray.clear();
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(parameters, SpeakLists::kCall, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (accepted(reply, error) &&
                                self->lists.applyNewDiscussion(nw::live::speaksOfReply(reply)))
                                self->autoSendBarrage();
                            self->discussionReloaded();
                        });
}

void RQLiveListDetailController::discussionReloaded()
{
    // Pushes that came while the discussion loaded make one more load, not one each.
    if (discussionReload_.end()) getLiveSpeakerDiscc();
}

// Heights are asked for by row number, and a speak put on top moves the rows below it to new
// numbers. Both height stores are therefore reloaded before the table, which asks for heights
// again as it reloads.
void RQLiveListDetailController::reloadTable()
{
    topHeights_.reload();
    rowHeights_.reload();
    if (speakTableView_) speakTableView_->reloadData();
}

// `older` chooses the footer, otherwise the header is meant. A missing or idle refresher is passed
// over, so callers may end both without knowing which one was pulled.
void RQLiveListDetailController::endRefreshing(bool older)
{
    if (!speakTableView_) return;
    auto control = older ? speakTableView_->refreshFooter() : speakTableView_->refreshHeader();
    if (control && control->isRefreshing()) control->endRefreshing();
}

void RQLiveListDetailController::setEndMarker()
{
    if (!endMarker_) {
        const CGFloat W = screenSize().width;
        // On a screen 320 wide x is (320 - 160) / 2 = 80. The left line then runs from 10 to 90,
        // the right one from 230 to 310, and the 140-point caption from 100 to 240.
        const CGFloat x = (W - 140 - 20) / 2;
        endMarker_ = UIView::make<UIView>(CGRectMake(0, 0, W, kEndHeight));
        endMarker_->setBackgroundColor(rowGrey());
        for (CGFloat left : {CGFloat(10), x + 150}) {
            auto line = UIView::make<UIView>(CGRectMake(left, 20, x, 1));
            line->setBackgroundColor(UIColor::lightGrayColor());
            endMarker_->addSubview(line);
        }
        auto label = UIView::make<UILabel>(CGRectMake(x + 20, 10, 140, 20));
        label->setText(kEnd);
        label->textAlignment = NSTextAlignmentCenter;
        label->textColor = UIColor::colorWithHexString(kEndTextColor);
        label->font = UIFont::systemFontOfSize(15);
        endMarker_->addSubview(label);
    }
    if (speakTableView_) speakTableView_->setTableFooterView(endMarker_);
}

// ---- pushes

void RQLiveListDetailController::pushConnectionDidReceiveHostPush(nw::live::LivePushConnection&)
{
    // Host pushes count only while the loaded detail says the live is running. Before the detail
    // arrives, or in another state, isNew is reset and nothing is fetched.
    if (zhiBoTopDetailModel && zhiBoTopDetailModel->livestate == 2) {
        isNew = "1";
        getLiveNewSpeak();
    } else {
        isNew = "0";
    }
}

// From the first discussion push on, isSocket stays true and the reference speak is element 1 of
// its page. It is set before the load so that the request built from that page already follows the
// rule.
void RQLiveListDetailController::pushConnectionDidReceiveDiscussionPush(nw::live::LivePushConnection&)
{
    lists.isSocket = true;
    getLiveSpeakerDiscc();
}

// Speaks published while the connection was down brought no push. This load asks for what lies
// above the first row and, as a catch-up, turns isNew on only if it finds something.
void RQLiveListDetailController::pushConnectionDidResubscribe(nw::live::LivePushConnection&)
{
    if (zhiBoTopDetailModel && zhiBoTopDetailModel->livestate == 2) getLiveNewSpeak(true);
}

// ---- UITableViewDataSource

long RQLiveListDetailController::numberOfSectionsInTableView(UITableView&) { return hasPinned() ? 2 : 1; }

// With a pinned speak, section 0 is that single row and the timeline moves to section 1. Without
// one the timeline is section 0, so the section number alone does not tell which list is meant.
long RQLiveListDetailController::numberOfRowsInSection(UITableView&, long section)
{
    if (hasPinned() && section == 0) return 1;
    return static_cast<long>(lists.modelsArray.size());
}

// The one place that maps a table position to a speak, so cells, heights and taps agree. A row
// outside the timeline gives null, which the callers have to handle.
std::shared_ptr<RQLiveSpeakModel> RQLiveListDetailController::speakAt(const NSIndexPath& indexPath) const
{
    if (hasPinned() && indexPath.section == 0) return lists.topArray.front();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= lists.modelsArray.size()) return nullptr;
    return lists.modelsArray[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<UITableViewCell> RQLiveListDetailController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath)
{
    auto cell = RQLiveDetailOnePicCell::cellWithTableView(tableView);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const bool pinned = hasPinned() && indexPath.section == 0;
    auto speak = speakAt(indexPath);
    if (speak) cell->setModel(speak);
    // The cell may have shown another speak before, so its background and the visibility of its
    // mark are set on each pass and not just when they differ from the default.
    UIColor background = rowGrey();
    if (pinned) {
        cell->topImageView->setHidden(false);
        cell->topImageView->setImage(UIImage::imageNamed("zhiding"));
    } else {
        // The quote mark stands for a speak whose nextreply is a non-empty array; a missing, null
        // or empty one hides it.
        const bool quoted = speak && speak->nextreply.is_array() && !speak->nextreply.empty();
        cell->topImageView->setHidden(!quoted);
        if (quoted) cell->topImageView->setImage(UIImage::imageNamed("yinyong"));
        // applyNewSpeaks leaves newsReplyCount at 0, and the test is "not above", so after a load
        // of new speaks row 0 is tinted while isNew is "1".
        if (isNew == "1" && indexPath.row <= lists.newsReplyCount) background = UIColor::colorWithHexString(kNewRowColor);
    }
    cell->setBackgroundColor(background);
    cell->contentView()->setBackgroundColor(background);
    wirePictures(cell);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQLiveListDetailController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const CGFloat W = screenSize().width;
    // The pinned speak has its own height store. It is row 0 of its section just as the newest
    // speak is row 0 of the timeline, and in one store the two would clash.
    if (hasPinned() && indexPath.section == 0) return topHeights_.heightFor(0, *lists.topArray.front(), W);
    auto speak = speakAt(indexPath);
    if (!speak) return kTwoSectionSpare;
    return rowHeights_.heightFor(static_cast<std::size_t>(indexPath.row), *speak, W);
}

void RQLiveListDetailController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                 const NSIndexPath&)
{
    cell->separatorInset = UIEdgeInsetsZero;
}

// Works out which actions the member has on the tapped speak and opens a sheet with them. The
// speak travels with the sheet, so a reload that moves the rows while it is open does not change
// which speak is acted on.
void RQLiveListDetailController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto speak = speakAt(indexPath);
    if (!speak) return;
    lists.speakListModel = speak;
    const bool pinnedRow = hasPinned() && indexPath.section == 0;
    // Two conditions have to meet: the speak's usertype is 1 or 2, and the loaded detail lets this
    // member speak.
    const bool entitled = (speak->usertype == 1 || speak->usertype == 2) && zhiBoTopDetailModel &&
                          zhiBoTopDetailModel->iscanspeak > 0;
    // A member who is not logged in gets an empty id here and not the "0" of memberID, so a speak
    // with userid 0 is not taken for theirs.
    const std::string member = UserInfoToolHB::userIsLogin() ? memberID() : "";
    const bool author = !member.empty() && speak->userid == static_cast<std::int32_t>(nw::integerValue(Json(member)));
    const RowSheet kind = nw::live::rowSheetFor(hasPinned(), pinnedRow, entitled, author);
    if (kind == RowSheet::None) return;
    std::optional<std::string> destructive;
    std::vector<std::string> others;
    switch (kind) {
    // Pinning is passed as the destructive item and deleting as an ordinary one. The place decides
    // the index that didClickedItem receives, so changing it here means changing the test there.
    case RowSheet::DeleteAndPin: destructive = kSheetPin; others = {kSheetDelete}; break;
    case RowSheet::Delete: others = {kSheetDelete}; break;
    default: destructive = kSheetReply; break;
    }
    auto sheet = QJActionSheet::make(std::nullopt, kSheetCancel, destructive, others, speak);
    sheet->itemHeight = 60;
    sheet->itemFont = UIFont::systemFontOfSize(18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    sheet->delegate = sharedAs<QJActionSheetDelegate>();
    sheet->showInView(view());
    rowSheet_ = sheet;
    // A click reports an index and nothing about the kind of sheet, so the kind is kept for
    // didClickedItem.
    rowSheetKind_ = kind;
}

void RQLiveListDetailController::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    // The object comes back as an untyped pointer and the cast is not checked. It holds because
    // didSelectRowAtIndexPath passes an RQLiveSpeakModel; a sheet with another object must not use
    // this delegate.
    auto speak = std::static_pointer_cast<RQLiveSpeakModel>(object);
    // Indexes below 1, the cancel item among them, do nothing.
    if (!speak || index < 1) return;
    lists.speakListModel = speak;
    const bool reply = rowSheetKind_ == RowSheet::Reply;
    // On the sheet with both actions index 2 is pin and index 1 is delete. On the sheet with
    // delete alone, any index from 1 on deletes.
    const bool pin = rowSheetKind_ == RowSheet::DeleteAndPin && index == 2;
    if (reply) {
        startReply(speak);
    } else if (pin) {
        setTopTalk(speak->speakid);
    } else {
        deleteTalk(speak->speakid, zhiBoTopDetailModel ? zhiBoTopDetailModel->liveid : liveID, memberID(),
                   speak->usertype);
    }
}

// Pins a speak. A reply that is not accepted shows its message, while an accepted one whose state
// is not 1 ends without a word.
void RQLiveListDetailController::setTopTalk(std::int32_t speakid)
{
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    HHTTPRequest::postParameters({{"speakid", speakid}, {"liveid", liveID}}, kPinCall,
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     if (!accepted(reply, error)) {
                                         Unit::showAlert(messageOf(reply));
                                         return;
                                     }
                                     if (stateOf(reply) != 1) return;
                                     QJNetworkHUD::showError(kPinned);
                                     self->reloadTable();
                                     // Starting the pull-down refresher runs loadNewData, which
                                     // asks for the first page and the pinned speak again. That is
                                     // how the new pin reaches the screen; the reply itself is not
                                     // applied to the lists.
                                     if (self->speakTableView_ && self->speakTableView_->refreshHeader())
                                         self->speakTableView_->refreshHeader()->beginRefreshing();
                                 });
}

// Deletes a speak. In contrast to setTopTalk, a reply that is not accepted ends silently here, and
// the message is shown for an accepted one whose state is not 1. The row is not removed locally:
// it goes when the refresh replaces the timeline.
void RQLiveListDetailController::deleteTalk(std::int32_t speakid, const std::string& liveId, const std::string& userId,
                                            std::int32_t userType)
{
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    HHTTPRequest::postParameters({{"speakid", speakid}, {"liveid", liveId}, {"userid", userId}, {"usertype", userType}},
                                 kDeleteCall, [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self || !accepted(reply, error)) return;
                                     if (stateOf(reply) != 1) {
                                         Unit::showAlert(messageOf(reply));
                                         return;
                                     }
                                     QJNetworkHUD::showError(kDeleted);
                                     self->reloadTable();
                                     if (self->speakTableView_ && self->speakTableView_->refreshHeader())
                                         self->speakTableView_->refreshHeader()->beginRefreshing();
                                 });
}

// Prepares the input sheet for an answer to one speak. The keyboard is observed before the sheet
// takes the focus, because the notification that moves the sheet into view is sent as the keyboard
// comes up.
void RQLiveListDetailController::startReply(const std::shared_ptr<RQLiveSpeakModel>& speak)
{
    isSpeakToOther_ = true;
    observeKeyboard();
    auto sheet = commentView();
    // The sheet is made by initConfig, which runs a moment after the detail has been applied, so
    // it can still be missing.
    if (!sheet) return;
    sheet->setPlaceHolder("回复: " + speak->username);
    sheet->becomeFirstResponder(speak);
}

// Lets the sheet follow the keyboard and passes it the cover with an opacity of 0.3. The cover is
// held weakly and may arrive here as null.
void RQLiveListDetailController::commentKeyboardWillChange(const NSNotification& notification)
{
    if (auto sheet = commentView()) sheet->beginShowWith(notification, commentCover_.lock(), kCoverAlpha);
}

// ---- the pill

std::shared_ptr<UIButton> RQLiveListDetailController::clickToTop()
{
    if (clickToTop_) return clickToTop_;
    const CGSize screen = screenSize();
    const CGFloat width = nw::live::scaledByHeight(90, screen.height), height = nw::live::scaledByHeight(26, screen.height);
    // The place is worked out once, when the button is first made: 5 points under the strip, or 0
    // without one. initViews calls this after loadTopView, so the strip is normally there.
    const CGFloat y = topView_ ? topView_->frame().origin.y + topView_->frame().size.height + 5 : 0;
    clickToTop_ = UIButton::buttonWithType(UIButtonTypeCustom);
    clickToTop_->setFrame(CGRectMake((screen.width - width) / 2, y, width, height));
    clickToTop_->layer()->cornerRadius = 10;
    clickToTop_->setClipsToBounds(true);
    clickToTop_->setBackgroundColor(UIColor::colorWithHexString(kPillColor));
    clickToTop_->setTitle(kPill, UIControlStateNormal);
    clickToTop_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    clickToTop_->titleLabel()->font = nw::live::fontByPhone(14, 12);
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    clickToTop_->addTarget(nullptr, "clickToTop:", nw::weakCall(weak, &RQLiveListDetailController::clickToTopAction),
                           UIControlEventTouchUpInside);
    return clickToTop_;
}

void RQLiveListDetailController::clickToTopAction()
{
    if (speakTableView_) speakTableView_->setContentOffset(CGPointMake(0, 0), true);
    // Cleared at once, while the table is still moving. The animated scroll calls
    // scrollViewDidScroll with offsets above 0 on its way up, and with isNew still "1" each call
    // would bring the pill back.
    isNew = "0";
    clickToTop()->setHidden(true);
}

// The pill shows while there is something new and the table is scrolled down; back at the top it
// hides by itself, though isNew stays set. The address test keeps sideways movement of the pager
// out.
void RQLiveListDetailController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != speakTableView_.get()) return;
    clickToTop()->setHidden(!(scrollView.contentOffset().y > 0 && isNew == "1"));
}

// ---- the bar and the sheet


// ---- registration

namespace nw::live {

// Registers the makers of the live screens under their class names, so that other parts can open
// them by name through ScreenRegistry. The tab bar setting is made here because it has to be in
// place before the screen is pushed.
void registerLiveScreens()
{
    registerEventLiveScreens();
    ScreenRegistry::registerScreen(RQLiveListDetailController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<RQLiveListDetailController>();
        // A missing or null id leaves liveID empty, and viewDidLoad then shows the reload view
        // instead of asking for anything. A number is accepted as well as text, since the value
        // goes through description().
        if (const Json* id = objectForKey(arguments, "liveID"); id && !id->is_null()) screen->liveID = description(id);
        if (const Json* square = objectForKey(arguments, "isSquare"); square && !square->is_null())
            screen->isSquare = description(square);
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(RQLiveListController::kClassName, [](const Json&) {
        auto screen = UIViewController::make<RQLiveListController>();
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(RQLiveViewController::kClassName, [](const Json&) {
        auto screen = UIViewController::make<RQLiveViewController>();
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::live
