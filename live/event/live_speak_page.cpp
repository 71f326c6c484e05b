/*
 * Loads, shows and pages the two lists of a live and plays their voice clips. refersfData picks
 * the load by indexSelect: the first list takes two chained calls, pinned speaks and then the
 * timeline, joined into showLiveArray, while the second takes one call into yonghuArray. Both
 * tables have this object as data source and delegate and are told apart by their tag less
 * style_.tableTag. Reply handlers hold the page weakly and do nothing once it is gone. One audio
 * player serves both lists, and playing_ remembers which row's button has to look selected.
 */
#include "live/event/live_speak_page.hpp"

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "live/event/event_list_views.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

constexpr const char* kPageSpeakCall = "get.live.speak";
constexpr const char* kPageLoading = "正在加载数据";
constexpr const char* kSpeakEmpty = "直播还没开始，请耐心等待呦！";
constexpr double kSpeakLoadMoreDelay = 0.1;
constexpr CGFloat kPageTabHeight = 40, kTabFont = 14, kTabX = 24;
constexpr const char* kTabLine = "#EEEEEE";
constexpr const char* kTabLineBottom = "#cccccc";
constexpr const char* kTabNormal = "#666666";
constexpr const char* kTabSelected = "#993333";

// Checks transport and reply form only. The "verification" mark is tested apart by
// speakReplyVerified, because yonghu treats a well-formed reply without that mark differently from
// a failed one.
bool speakReplyAccepted(const Json& reply, const std::optional<nw::HttpError>& error)
{
    return !error && TQTool::checkData(reply);
}

// A clip is played from the web only: an address from a speak never opens a file of the phone.
bool isWebAddress(const std::string& address)
{
    // rfind with position 0 can match only at the start, so this is a prefix test. It is
    // case-sensitive, and an empty address fails it, in which case playRecording starts nothing.
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

bool speakReplyVerified(const Json& reply) { return nw::integerValue(nw::objectForKey(reply, "verification")) == 1; }

std::vector<Json> speakRecords(const Json& reply)
{
    std::vector<Json> records;
    // Entries that are not objects are dropped, so a row number counts within the filtered list
    // and not within the reply's array.
    for (const auto& record : reply["data"])
        if (record.is_object()) records.push_back(record);
    return records;
}

}  // namespace

namespace nw::live {

Json pinnedSpeaksParameters(const std::string& liveId) { return {{"liveid", liveId}, {"type", "2"}, {"orderby", "0"}}; }

Json timelineParameters(const std::string& liveId, long pageSize, const LiveSpeakPageStyle& style)
{
    Json parameters{{"liveid", liveId}, {"type", "0"}, {"pageSize", pageSize}, {"orderby", style.timelineOrder}};
    // Without the style flag the two picture keys are left out altogether, not sent empty.
    if (style.timelinePictureSize) {
        parameters["picwidth"] = "235";
        parameters["picheight"] = "0";
    }
    return parameters;
}

Json discussionParameters(const std::string& liveId, long pageSize)
{
    return {{"liveid", liveId}, {"type", "1"}, {"pageSize", pageSize}, {"orderby", "0"}};
}

// Null counts as missing, so {"LiveID": null, "connectid": 7} gives "7". An empty "LiveID" string
// is present and is returned as it is. With neither key the result is empty.
std::string liveIdOfRecord(const Json& record)
{
    const Json* id = objectForKey(record, "LiveID");
    if (!id || id->is_null()) id = objectForKey(record, "connectid");
    return id && !id->is_null() ? description(id) : std::string();
}

// The login flag is tested before the stored record, so an "infoDic" still stored while "isLogin"
// is false does not count. A record that is not an object gives false as well.
bool memberIsMastersGuest()
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults.boolForKey("isLogin")) return false;
    const Json info = defaults.objectForKey("infoDic");
    return info.is_object() && liveText(info, "isMastersGuest") == "1";
}

// Optional keys are added only when the record has a value that is not null, and that value keeps
// its JSON type. {"LiveID": 7, "LiveClassname": "A"} gives "connectid" 7 and, as there is no
// "LiveName", "connectname" "A". "connecttype" goes out as a number here but as text in
// removeFavouriteParameters.
Json addFavouriteParameters(const Json& record, const std::string& member, long connectType, bool withOtherType)
{
    Json parameters{{"userid", member}, {"type", 2}, {"connecttype", connectType}};
    if (withOtherType) parameters["othertype"] = 3;
    if (const Json* id = objectForKey(record, "LiveID"); id && !id->is_null()) parameters["connectid"] = *id;
    if (const Json* name = objectForKey(record, "LiveName"); name && !name->is_null())
        parameters["connectname"] = *name;
    else if (const Json* kind = objectForKey(record, "LiveClassname"); kind && !kind->is_null())
        parameters["connectname"] = *kind;
    if (const Json* image = objectForKey(record, "liveimage"); image && !image->is_null())
        parameters["breviaryimges"] = *image;
    if (withOtherType) parameters["otherinfotype"] = "0";
    return parameters;
}

Json removeFavouriteParameters(const Json& record, const std::string& member, long connectType, bool byConnectId)
{
    Json parameters{{"userid", member}, {"connecttype", std::to_string(connectType)}};
    // A null pointer here stands for both "not wanted" and "not in the record", so one test below
    // leads to "LiveID" in either case. With byConnectId set, {"connectid": null, "LiveID": 12}
    // sends 12.
    const Json* connect = byConnectId ? objectForKey(record, "connectid") : nullptr;
    if (connect && !connect->is_null())
        parameters["connectid"] = *connect;
    else if (const Json* id = objectForKey(record, "LiveID"); id && !id->is_null())
        parameters["connectid"] = *id;
    return parameters;
}

std::string liveShareLink(const std::string& url)
{
    if (url.empty()) return "";
    // A guest and a signed-in member without an id both end up with an empty string here, and both
    // are encrypted as "0".
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    return url + "?userid=" + TQ3DESEncrypt::encrypt(member.empty() ? "0" : member, api::requestKey());
}

// ---- LiveSpeakPage

LiveSpeakPage::~LiveSpeakPage()
{
    // Covers a page destroyed without viewWillDisappear having run: the centre must not keep a
    // registration under this address, and the clip must not play on.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (audioPlayer) audioPlayer->stop();
}

// Has to run after dataDic is set and before the first load, because each request builder reads
// liveId. The host mark is read once here, so a later change of the member record shows only after
// another call.
void LiveSpeakPage::takeRecord()
{
    liveId = liveIdOfRecord(dataDic);
    isMastersGuest = memberIsMastersGuest();
}

void LiveSpeakPage::buildLists(CGRect frame)
{
    const CGFloat W = frame.size.width;
    bgScrollerView = UIView::make<UIScrollView>(frame);
    bgScrollerView->pagingEnabled = true;
    bgScrollerView->bounces = false;
    bgScrollerView->showsHorizontalScrollIndicator = false;
    // Two page widths and no height, so the view scrolls sideways only. With W 375 the tables lie
    // at x 0 and 375 and the content is 750 wide.
    bgScrollerView->setContentSize(CGSizeMake(2 * W, 0));
    // The page becomes delegate of the paging view as well as of both tables, so a scroll callback
    // has to look at which view it was handed.
    bgScrollerView->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<UITableViewDelegate>()));
    view()->addSubview(bgScrollerView);
    TestLiveCell::registerNib();
    for (long i = 0; i < 2; ++i) {
        auto table = UITableView::withStyle<PullTableView>(
            CGRectMake(W * static_cast<CGFloat>(i), 0, W, frame.size.height), UITableViewStylePlain);
        // With the default style the tags are 1000 and 1001. The table callbacks subtract tableTag
        // to get the list number, so the two tags must stay consecutive and in this order.
        table->tag = style_.tableTag + i;
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->separatorInset = UIEdgeInsetsZero;
        table->setTableFooterView(UIView::make<UIView>());
        table->setPullLastRefreshDate(NSDate::date());
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        table->setPullDelegate(sharedAs<PullTableViewDelegate>());
        table->registerNibNamed(TestLiveCell::kNibName, TestLiveCell::kIdentifier);
        bgScrollerView->addSubview(table);
        (i == 0 ? myTableView0 : myTableView1) = table;
    }
}

// Needs buildLists to have run, since it reads and moves bgScrollerView.
void LiveSpeakPage::buildTabStrip(CGFloat top)
{
    const CGFloat W = view()->bounds().size.width;
    btnView = UIView::make<UIView>(CGRectMake(0, top, W, kPageTabHeight));
    btnView->setBackgroundColor(UIColor::whiteColor());
    auto line = UIView::make<UIView>(CGRectMake(0, 0, W, 0.5));
    line->setBackgroundColor(UIColor::colorWithHexString(kTabLine));
    btnView->addSubview(line);
    const UIFont font = UIFont::systemFontOfSize(kTabFont);
    CGFloat x = kTabX;
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    for (long i = 0; i < 2; ++i) {
        const std::string title = i == 0 ? kLiveTab : kDiscussTab;
        // Rounding up and adding half a point keeps the title from being cut: a measured 56.2
        // becomes 57.5.
        const CGFloat width = std::ceil(measureText(title, font).width) + 0.5;
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0.5, width, 39));
        button->tag = style_.tabTag + i;
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->font = font;
        button->setTitleColor(UIColor::colorWithHexString(kTabNormal), UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(kTabSelected), UIControlStateSelected);
        const long tag = button->tag;
        button->addTarget(nullptr, "midBtnClick:", nw::weakCall(weak, &LiveSpeakPage::midBtnClick, tag),
                          UIControlEventTouchUpInside);
        btnView->addSubview(button);
        (i == 0 ? liveTabButton : discussTabButton) = button;
        // The left margin serves as the gap too: a first button 57.5 wide puts the second at 24 +
        // 57.5 + 24 = 105.5.
        x += width + kTabX;
    }
    // Matches indexSelect, which starts at 0. The selected look and selectBtn are set together so
    // that they name the same button.
    liveTabButton->setSelected(true);
    selectBtn = liveTabButton;
    auto bottom = UIView::make<UIView>(CGRectMake(0, 39.5, W, 0.5));
    bottom->setBackgroundColor(UIColor::colorWithHexString(kTabLineBottom));
    btnView->addSubview(bottom);
    view()->addSubview(btnView);
    CGRect paging = bgScrollerView->frame();
    // Only the origin moves; the height stays as buildLists got it, so that frame must already
    // leave room for the strip. A strip at 64 puts the lists at 104.
    paging.origin.y = CGRectGetMaxY(btnView->frame());
    bgScrollerView->setFrame(paging);
}

// ---- the lists

void LiveSpeakPage::refersfData()
{
    // Shown here once for either load. Each way a load can end has to hide it: the failure branch
    // of loadData, timelineArrived, and the start of the reply handler in yonghu.
    TQTool::showHud(view(), kPageLoading, true);
    if (indexSelect == 0)
        loadData();
    else
        yonghu();
}

void LiveSpeakPage::loadData()
{
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    TQHTTPRequest::post(pinnedSpeaksParameters(liveId), kPageSpeakCall, "Method",
                        [weak](const Json& reply, const std::optional<HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!speakReplyAccepted(reply, error) || !speakReplyVerified(reply)) {
                                NSLog("live page: the pinned speaks of live %s did not come", self->liveId.c_str());
                                TQTool::hideHud(self->view(), true);
                                // Rows from an earlier load stay on screen; the reload view
                                // appears only when there is nothing to keep.
                                if (self->showLiveArray.empty()) self->showTimelineState(true);
                                return;
                            }
                            self->zhidingArray = speakRecords(reply);
                            // The mark for the top row is set only when exactly one speak is
                            // pinned.
                            self->zhiding = self->zhidingArray.size() == 1;
                            self->zhibo();
                        });
}

void LiveSpeakPage::zhibo()
{
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    TQHTTPRequest::post(timelineParameters(liveId, zhiboPaging.pageSize, style_), kPageSpeakCall, "Method",
                        [weak](const Json& reply, const std::optional<HttpError>& error) {
                            if (auto self = weak.lock())
                                self->timelineArrived(reply, !speakReplyAccepted(reply, error));
                        });
}

// Takes the reply of zhibo, the second half of the chain. The rows are rebuilt from zhidingArray,
// which loadData has just stored, followed by the timeline: one pinned speak and ten others make
// eleven rows, the pinned one on top. If the reply is not taken, the old rows stay.
void LiveSpeakPage::timelineArrived(const Json& reply, bool failed)
{
    const bool taken = !failed && speakReplyVerified(reply);
    if (taken) {
        zhiboArray = speakRecords(reply);
        showLiveArray = zhidingArray;
        showLiveArray.insert(showLiveArray.end(), zhiboArray.begin(), zhiboArray.end());
        myTableView0->reloadData();
    } else {
        NSLog("live page: the timeline of live %s did not come", liveId.c_str());
    }
    showTimelineState(!taken);
    TQTool::hideHud(view(), true);
    // Runs after a failed timeline too, but not when the pinned call failed, as the chain then
    // never gets here.
    if (style_.detailAfterTimeline) loadliveDetail();
}

// Three outcomes: with rows, neither view shows; without rows after a success, the empty view;
// without rows after a failure, the reload view. The empty view is made on the first call and only
// hidden or shown later, so myTableView0 must exist by then.
void LiveSpeakPage::showTimelineState(bool failed)
{
    if (!emptyView_) emptyView_ = makeEventEmptyView(*myTableView0, myTableView0->bounds().size, kSpeakEmpty);
    emptyView_->setHidden(failed || !showLiveArray.empty());
    if (!failed || !showLiveArray.empty()) {
        if (reloader_) reloader_->dismiss();
        reloader_.reset();
        return;
    }
    // A second failure keeps the reload view already there instead of laying another over it.
    if (reloader_) return;
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    reloader_ = showEventReloader(myTableView0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Forgotten before the new load starts, otherwise a repeated failure would find it still
        // set and show no reload view.
        self->reloader_.reset();
        // refersfData chooses by indexSelect, which may point at the discussion by now, while this
        // reload view belongs to the timeline.
        self->indexSelect = 0;
        self->refersfData();
    });
}

void LiveSpeakPage::yonghu()
{
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    TQHTTPRequest::post(discussionParameters(liveId, yonghuPaging.pageSize), kPageSpeakCall, "Method",
                        [weak](const Json& reply, const std::optional<HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            TQTool::hideHud(self->view(), true);
                            if (!speakReplyAccepted(reply, error)) {
                                TQTool::showMessage(self->view());
                                return;
                            }
                            // A well-formed reply without the mark keeps the old rows and shows no
                            // message; the count and the table are still refreshed below.
                            if (speakReplyVerified(reply)) self->yonghuArray = speakRecords(reply);
                            // A reply without a count keeps the count shown.
                            if (const Json* total = objectForKey(reply, "total"); total && !total->is_null())
                                self->commentNumberMutableString = description(total);
                            self->showDiscussionCount();
                            self->myTableView1->reloadData();
                        });
}

// The pull-up indicator is ended on the next turn of the main queue, not when the reply comes; the
// progress view from refersfData covers the wait. The table is chosen before the dispatch, so a
// later change of indexSelect cannot redirect it.
void LiveSpeakPage::loadMoreData()
{
    auto table = indexSelect == 0 ? myTableView0 : myTableView1;
    std::weak_ptr<PullTableView> weakTable = table;
    dispatch_async(dispatch_get_main_queue(), [weakTable] {
        if (auto shown = weakTable.lock()) shown->setPullTableIsLoadingMore(false);
    });
    refersfData();
}

// ---- PullTableViewDelegate

void LiveSpeakPage::pullTableViewDidTriggerRefresh(PullTableView& table)
{
    // Pulling a list makes it the current one, which is what directs refersfData below: tag 1001
    // less 1000 gives 1, the discussion.
    indexSelect = table.tag - style_.tableTag;
    std::weak_ptr<PullTableView> weakTable = std::static_pointer_cast<PullTableView>(table.shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [weakTable] {
        if (auto shown = weakTable.lock()) shown->setPullTableIsRefreshing(false);
    });
    (indexSelect == 0 ? zhiboPaging : yonghuPaging).pull();
    // Must follow the reset of the page size, which the request reads when it is built: after
    // three pull-ups the size is 40, and a pull asks for 10 again.
    refersfData();
}

// The first pull-up raises the size from 10 to 20, and the reload then asks for the longer list
// from its start. Nothing is appended, because an accepted reply replaces the rows.
void LiveSpeakPage::pullTableViewDidTriggerLoadMore(PullTableView& table)
{
    indexSelect = table.tag - style_.tableTag;
    (indexSelect == 0 ? zhiboPaging : yonghuPaging).loadMore();
    showBarsForPage(indexSelect);
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    dispatch_after(kSpeakLoadMoreDelay, dispatch_get_main_queue(), nw::weakCall(weak, &LiveSpeakPage::loadMoreData));
}

// ---- UITableViewDataSource

long LiveSpeakPage::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>(tableView.tag == style_.tableTag ? showLiveArray.size() : yonghuArray.size());
}

std::shared_ptr<UITableViewCell> LiveSpeakPage::cellForRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath)
{
    auto cell =
        std::dynamic_pointer_cast<TestLiveCell>(tableView.dequeueReusableCellWithIdentifier(TestLiveCell::kIdentifier));
    // The table needs a cell in any case, so a blank one is returned when no TestLiveCell could be
    // dequeued.
    if (!cell) return UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "");
    const long list = tableView.tag - style_.tableTag;
    const auto& rows = list == 0 ? showLiveArray : yonghuArray;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The cast to an unsigned type makes this one test cover negative rows as well;
    // heightForRowAtIndexPath gives such rows height 0.
    if (row < rows.size()) cell->setCellDetailWithAttribute(rows[row]);
    cell->zhidingFlag = indexPath.row == 0 && zhiding;
    cell->TestLiveImgdelegete = sharedAs<TestLiveCellDelegate>();
    cell->playRecordDelegete = sharedAs<PlayRecordDelegate>();
    cell->testButton->tag = kPlayTag + indexPath.row;
    // Cells are reused, so the button is set both on and off here, or it would keep the look of
    // the row it served before. List and row are both compared, since the same row number occurs
    // in both tables.
    cell->testButton->setSelected(playing_ && playing_->first == list && playing_->second == indexPath.row);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> LiveSpeakPage::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto& rows = tableView.tag == style_.tableTag ? showLiveArray : yonghuArray;
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < rows.size() ? TestLiveCell::rowHeight(rows[row]) : 0;
}

void LiveSpeakPage::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

// ---- pictures and clips

void LiveSpeakPage::imgClick(long index, const std::vector<std::string>& imgArr)
{
    auto navigation = navigationController();
    // Without a navigation controller there is nowhere to push, and without pictures nothing to
    // show.
    if (!navigation || imgArr.empty()) return;
    auto list = ScreenRegistry::make("TQShowNewsImageViewController", {{"listArray", imgArr}, {"currentIndex", index}});
    if (list) navigation->pushViewController(list, true);
}

// Finds the table holding the cell, clears the buttons of the visible rows, then either stops the
// running clip or starts the new one. Starting needs a table that still knows the cell, because
// playing_ stores its list number and row.
void LiveSpeakPage::playRecording(const std::string& voice, const std::shared_ptr<UIButton>& button, TestLiveCell& cell)
{
    // One player for both lists: a tap while any clip plays only stops it.
    UITableView* owner = nullptr;
    for (auto& list : {myTableView0, myTableView1})
        if (list && list->indexPathForCell(cell)) owner = list.get();
    playBtn = button;
    // Only visible cells need clearing by hand; the others get their state from playing_ when
    // cellForRowAtIndexPath fills them.
    for (auto& list : {myTableView0, myTableView1})
        for (const auto& visible : list->visibleCells())
            if (auto row = std::dynamic_pointer_cast<TestLiveCell>(visible)) row->testButton->setSelected(false);
    if (audioPlayer && audioPlayer->isPlaying()) {
        audioPlayer->stop();
        playing_.reset();
        button->setSelected(false);
    } else if (owner && isWebAddress(voice)) {
        const auto index = owner->indexPathForCell(cell);
        audioPlayer = AudioStreamer::initWithURL(voice);
        audioPlayer->start();
        playing_ = std::make_pair(owner->tag - style_.tableTag, index ? index->row : 0L);
        button->setSelected(true);
    }
}

void LiveSpeakPage::playStopped(const void* player)
{
    // The pointer is only compared, not followed, as the player it names may be gone by now. A
    // late notice from a player that has been replaced is ignored, so it cannot clear the mark of
    // the clip now playing.
    if (!audioPlayer || player != audioPlayer.get()) return;
    stopAudio();
}

// Clears the marks only and does not stop the player; playStopped calls it once the player has
// reported its end. playing_ has to be reset before the reloads, because the cells read it to set
// their buttons.
void LiveSpeakPage::stopAudio()
{
    if (playBtn) playBtn->setSelected(false);
    playing_.reset();
    myTableView0->reloadData();
    myTableView1->reloadData();
}

// ---- UIViewController

void LiveSpeakPage::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (style_.darkStatusBar) Unit::statusWithStyle(UIStatusBarStyleDefault);
    auto& center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    // Makes registering repeatable: a second appearance does not answer each notice twice. It
    // drops everything registered under this page, so an observer added elsewhere with the same
    // owner would be lost here.
    center.removeObserver(this);
    center.addObserver(this, nw::weakForward(weak, &LiveSpeakPage::keyboardShow), UIKeyboardWillShowNotification);
    center.addObserver(this, nw::weakForward(weak, &LiveSpeakPage::keyboardHide), UIKeyboardWillHideNotification);
    center.addObserver(this, nw::weakForward(weak, &LiveSpeakPage::keyboardChange),
                       UIKeyboardWillChangeFrameNotification);
    // Posted from the player's own thread: the page answers on the main queue.
    center.addObserver(
        this,
        [weak](const NSNotification& note) {
            // Copied out of the notice because the block runs later, when the notice itself may no
            // longer exist.
            const void* player = note.object;
            dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &LiveSpeakPage::playStopped, player));
        },
        kAudioStreamerStopNotification);
}

// The observers go before the player is stopped, so its stop notice is not awaited; the button and
// playing_ are therefore cleared here directly. The light status bar undoes what viewDidAppear
// set, under the same style flag.
void LiveSpeakPage::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (style_.darkStatusBar) Unit::statusWithStyle(UIStatusBarStyleLightContent);
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (audioPlayer) audioPlayer->stop();
    if (playBtn) playBtn->setSelected(false);
    playing_.reset();
}

}  // namespace nw::live
