#pragma once
// The live room: one live broadcast. From the top: the header (the picture header of a live
// without video; the video player of a running video live with its bullet comments; or the cover
// "直播未开始" / "直播已结束"), the tab strip "直播", "互动" (and "嘉宾" when the live has guests) with
// the bullet switch beside it (only a video live that has not ended has bullets), the paged area
// (page 1 the pinned speak over the host timeline, page 2 the discussion "互动", page 3 the guests
// "嘉宾"), and the comment bar.
//
// Opened through the screen registry ("RQLiveListDetailController", {"liveID", "isSquare"}) by the
// typed jump "livedetail" (an app address "tqvb://open?type=livedetail&id=N", ads, pushes), a news
// row that links to a live (link type 4) and the square's jump.
//
// Calls: "get.live.detial" {liveid, userid ("0" for guests)} once; "get.live.speak" for the pinned
// speak and the timeline (on open, pull down, pull up: see SpeakLists), the new host speaks and
// the discussion; "set.live.speaktop" and "set.live.delspeak" from the row sheet of entitled hosts.
// While the room exists it holds one subscription on the live push socket: a host push while the
// live runs loads the new host speaks on top (the "有新消息哦!" pill shows once the timeline is
// scrolled); a discussion push loads the newest audience speaks and, with the bullet switch on,
// floats one over the video; once subscribed again after a loss a running live fetches the new
// host speaks it may have missed. A push only marks its list stale: one load in flight per list,
// and one more after it when pushes came meanwhile, however many.
//
// Failures: a failed or refused detail (or no live id at all) shows the kit's reload view
// ("网络不太顺畅喔~" / "重新加载") in place of the room, whose button asks the detail again; failed list
// loads end their refresher and change nothing; a refused pin shows the reply's text for a second.
// The room shows no navigation bar, so every state has a back control of its own: the picture
// header's, the player's and the cover's (a video live in a state it does not know shows the cover
// with its title and no caption), and while loading and over the reload view a back button at the
// top left.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "app-kit/share/share_strips.hpp"
#include "live/models/rq_live_top_detail.hpp"
#include "live/room/live_flowers.hpp"
#include "ui-kit/controls/countdown_views.hpp"
#include "live/room/live_push_connection.hpp"
#include "live/room/live_room_header.hpp"
#include "live/room/live_room_rules.hpp"
#include "live/room/live_speak_lists.hpp"
#include "live/room/tabs/rq_discuss_controller.hpp"
#include "live/room/tabs/rq_live_detail_people_controller.hpp"
#include "live/views/rq_live_detail_one_pic_cell.hpp"
#include "platform/device/barrage_renderer.hpp"
#include "platform/device/video_player_view.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class XTNetReloader;

class RQLiveListDetailController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public QJBackBarDelegate,
                                   public QJCommentViewDelegate,
                                   public QJActionSheetDelegate,
                                   public UIAlertViewDelegate,
                                   public VideoPlayerViewDelegate,
                                   public XXSharePopDelagate,
                                   public nw::live::LivePushConnectionDelegate {
public:
    static constexpr const char* kClassName = "RQLiveListDetailController";
    static constexpr const char* kBackRefreshNotification = "backRefreshLivePeople";

    ~RQLiveListDetailController() override;

    // ---- set by the opener
    std::string liveID;
    std::string isSquare;

    // ---- the room's state, read by tests
    std::shared_ptr<RQLiveTopDetail> zhiBoTopDetailModel;
    bool ISGuest = false;
    bool isShowVideo = true;
    bool isFullView = false;
    std::string isNew = "0";
    nw::live::SpeakLists lists;
    std::shared_ptr<nw::live::LivePushConnection> connection;

    std::shared_ptr<nw::live::LivePictureHeader> imageTopDetail() const { return imageTopDetail_; }
    std::shared_ptr<nw::live::LiveVideoCover> hideView() const { return hideView_; }
    std::shared_ptr<VideoPlayerView> playView() const { return playView_.lock(); }
    std::shared_ptr<nw::BarrageRenderer> renderer() const { return renderer_; }
    std::shared_ptr<UIView> topView() const { return topView_; }
    std::shared_ptr<UIView> clickView() const { return clickView_; }
    std::shared_ptr<UIButton> switchButton() const { return switch_TQ_; }
    // The full-screen bar's darkening strip, made the first time the video goes full screen.
    std::shared_ptr<UIImageView> fullBarGradient() const { return fullBarGradient_; }
    std::shared_ptr<UIScrollView> scrolView() const { return scrolView_; }
    std::shared_ptr<UITableView> speakTableView() const { return speakTableView_; }
    std::shared_ptr<UIView> discussView() const { return discussView_ ? discussView_->view() : nullptr; }
    std::shared_ptr<RQDiscussController> discussController() const { return discussView_; }
    std::shared_ptr<RQLiveDetailPeopleController> speakDetailController() const { return speakDetailView_; }
    std::shared_ptr<QJBackBar> backBar() const { return backBar_; }
    std::shared_ptr<QJCommentView> commentView() const { return commentView_.lock(); }
    std::shared_ptr<UIButton> editButtonIfMade() const { return editButton_; }
    std::shared_ptr<UIButton> clickToTopIfMade() const { return clickToTop_; }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_; }
    // The back button of the room while it has no header (loading, the reload view).
    std::shared_ptr<UIButton> wayBack() const { return wayBack_; }
    std::shared_ptr<UILabel> imageStateLabelNew() const { return imageStateLabelNew_.lock(); }
    std::shared_ptr<UILabel> imagePeopleLabelNew() const { return imagePeopleLabelNew_.lock(); }
    std::shared_ptr<QJActionSheet> rowSheet() const { return rowSheet_.lock(); }
    std::shared_ptr<UIAlertView> wifiQuestion() const { return wifiQuestion_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content, const std::shared_ptr<void>& object) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alertView, long index) override;
    // ---- VideoPlayerViewDelegate
    void videoPlayerViewSwitchOrientation(VideoPlayerView& view, bool toLandscape) override;
    // ---- LivePushConnectionDelegate
    void pushConnectionDidReceiveHostPush(nw::live::LivePushConnection& connection) override;
    void pushConnectionDidReceiveDiscussionPush(nw::live::LivePushConnection& connection) override;
    void pushConnectionDidResubscribe(nw::live::LivePushConnection& connection) override;
    // ---- XXSharePopDelagate
    bool shareClose() override;

    // ---- flowers
    long flowerNum = 0;
    void getLiveFlower();
    void giveLiveFlower();
    // The tap on the countdown: the hint toast while the badge says "0", else a gift.
    void Actiondo();
    void StartLittleHeartShow();
    std::shared_ptr<CZCountDownView> countDown() const { return countDown_; }
    std::shared_ptr<UILabel> markLabel() const { return markLabel_; }
    std::shared_ptr<UIButton> timeButton() const { return timeButton_; }
    std::shared_ptr<UIButton> picButton() const { return picButton_; }
    std::shared_ptr<UIButton> separateFlowerButton() const { return separateFlower_; }
    // The badge beside whichever button the widget uses.
    std::shared_ptr<UILabel> flowerBadge() const { return badge_; }

    // ---- speaking and sharing
    // The write button of the bar (item 0) opens the sheet for a plain speak.
    void sendSpeak();
    void commentCoverTap();
    // The share pop with the live's title and address, over the room or the full-screen video.
    void showShareView();
    std::shared_ptr<XXSharePop> sharePop() const { return sharePop_.lock(); }
    std::shared_ptr<UIView> commentCover() const { return commentCover_.lock(); }
    bool isSpeakToOther() const { return isSpeakToOther_; }
    std::string content;

    // ---- a speak's pictures and video
    // A tap on one of a row's picture views (or its video still): the video plays in the movie
    // player, else the photo browser opens on the speak's pictures at `index`. The row is the
    // tapped view's cell in the timeline table; the pinned row reads the pinned speak.
    void showImageView(const std::shared_ptr<UIView>& tapped, long index);
    // Pauses the live video and presents the movie player for the address.
    void playVedio(const std::string& url);

    // ---- the detail and the header
    void loadDetail();
    void loadBaseView();
    void loadTopView();
    void initViews();
    void btnClikedForChangeTable(long index);
    void clickHideButton();
    void hideVideo();
    void leave();

    // ---- lists
    void getLiveSpeakerTop();
    void getLiveSpeakerIsAddData(bool older);
    void loadNewData();
    void loadMoreData();
    // `catchUp`: after the subscription came back; the pill is owed only when speaks arrived.
    void getLiveNewSpeak(bool catchUp = false);
    void getLiveSpeakerDiscc();
    void getLiveDisscuss();

    // ---- rows, bullets
    void setTopTalk(std::int32_t speakid);
    void deleteTalk(std::int32_t speakid, const std::string& liveId, const std::string& userId, std::int32_t userType);
    void clickToTopAction();
    void autoSendBarrage();
    nw::BarrageWalkTextSpriteDescriptor walkTextSpriteDescriptorWithDirection(int direction) const;
    void switchChange();

private:
    void showReloader();
    void showWayBack();
    void applyDetail(const Json& record);
    void fillPictureHeader();
    void showCover(const std::string& caption);
    void p_play();
    void initBarrageRenderer();
    void loadSwitch();
    void loadButton();
    void makeFlowerButtons();
    void initConfig();
    void initBackView();
    std::shared_ptr<UIButton> editButton();
    std::shared_ptr<UIButton> clickToTop();
    void reloadTable();
    void discussionReloaded();
    void endRefreshing(bool older);
    void setEndMarker();
    void startReply(const std::shared_ptr<RQLiveSpeakModel>& speak);
    void wirePictures(const std::shared_ptr<RQLiveDetailOnePicCell>& cell);
    void commentKeyboardWillChange(const NSNotification& notification);
    void replaceDiscussionPage();
    std::shared_ptr<RQLiveSpeakModel> speakAt(const NSIndexPath& indexPath) const;
    bool hasPinned() const { return !lists.topArray.empty(); }
    CGSize screenSize() const;

    std::shared_ptr<nw::live::LivePictureHeader> imageTopDetail_;
    std::shared_ptr<nw::live::LiveVideoCover> hideView_;
    std::weak_ptr<VideoPlayerView> playView_;
    std::shared_ptr<nw::BarrageRenderer> renderer_;
    std::shared_ptr<UILabel> playTitleLabel_, playPeopleLabel_;
    std::shared_ptr<UIView> topView_, clickView_;
    std::shared_ptr<UIButton> timeButton_, switch_TQ_;
    std::shared_ptr<UIImageView> fullBarGradient_;
    std::shared_ptr<UIScrollView> scrolView_;
    std::shared_ptr<UITableView> speakTableView_;
    std::shared_ptr<RQDiscussController> discussView_;
    std::shared_ptr<RQLiveDetailPeopleController> speakDetailView_;
    std::shared_ptr<QJBackBar> backBar_;
    std::weak_ptr<UIView> commentCover_;
    std::weak_ptr<QJCommentView> commentView_;
    std::shared_ptr<UIButton> editButton_, clickToTop_;
    std::shared_ptr<XTNetReloader> reloader_;
    std::shared_ptr<UIButton> wayBack_;
    std::weak_ptr<UILabel> imageStateLabelNew_, imagePeopleLabelNew_;
    std::weak_ptr<QJActionSheet> rowSheet_;
    nw::live::RowSheet rowSheetKind_ = nw::live::RowSheet::None;
    std::weak_ptr<UIAlertView> wifiQuestion_;
    std::shared_ptr<UIView> endMarker_;
    nw::live::SpeakRowHeights topHeights_, rowHeights_;
    bool isSpeakToOther_ = false;
    std::weak_ptr<XXSharePop> sharePop_;
    std::shared_ptr<UIButton> picButton_, separateFlower_;
    std::shared_ptr<CZCountDownView> countDown_;
    std::shared_ptr<UILabel> markLabel_, badge_;
    bool flowersBuilt_ = false;
    bool countdownPaused_ = false;
    std::weak_ptr<UIView> fullcommentCover_;
    // Pushes mark these lists stale: one load in flight each, one more after it.
    nw::live::StaleReload newSpeakReload_, discussionReload_;
    bool newSpeakCatchUpOwed_ = false;
    void observeKeyboard();
    void sendReply(const std::shared_ptr<RQLiveSpeakModel>& speak, const std::string& text);
};

namespace nw::live {

// Registers the room under its class name (arguments "liveID", text or number, and "isSquare"), the
// live list "RQLiveListController" and the square's live list "RQLiveViewController" (no arguments).
void registerLiveScreens();

}  // namespace nw::live
