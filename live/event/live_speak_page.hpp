#pragma once
// What the match live page and the two text-and-photo live pages share: the live's two lists side
// by side in a horizontal paging view ("实况直播": the pinned speaks over the hosts' timeline;
// "讨论空间": the audience), the tab strip over them, their rows (TestLiveCell) with the picture
// list and the voice clips, the bottom bars with the comment sheet, the favourite and the share
// panel, and the hosts' write button.
//
// Calls (asynchronous, "get.live.speak"): the pinned speaks {"liveid", "type" "2", "orderby" "0"};
// when they are accepted the timeline {"liveid", "type" "0", "pageSize" N, "orderby", and on the
// text-and-photo page "picwidth" "235", "picheight" "0"}; the discussion {"liveid", "type" "1",
// "pageSize" N, "orderby" "0"}. N starts at 10, grows by 10 with each pull-up of that list and
// goes back to 10 with a pull; every other reload asks for the current N. Each accepted reply
// ("verification" 1) replaces the whole list.
// Member actions (synchronous, on the main thread): "set.live.speak" from the sheet,
// "set.member.collection" / "set.delete.collection" from the favourite button.
// Failures: a pinned reply that is not accepted ends the chain (the timeline is not asked, the
// lists stay); a failed first timeline with no row shows the kit's reload view, an empty one the
// empty view; a failed discussion shows "网络不给力呀"; a comment that fails stays in the sheet.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comments/views/older_comment_sheet.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "live/event/test_live_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/device/audio.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class ShareView;
class XTNetReloader;

namespace nw::live {

// How the pages' lists differ.
struct LiveSpeakPageStyle {
    std::string timelineOrder = "0";
    bool timelinePictureSize = false;
    bool detailAfterTimeline = false;
    long tableTag = 1000;               // the discussion table is tagged one more
    long tabTag = 980;                  // "讨论空间" is tagged one more
    bool returnSends = false;           // the input field's return key sends the sheet (else it ends editing)
    bool refreshOnlyWhileLive = false;  // a comment reloads the discussion only while "LiveState" is 2
    bool refreshAfterWriting = false;   // the write button reloads the timeline at once
    long favouriteKind = 1;             // "connecttype" of the favourite calls
    bool favouriteOtherType = true;     // the addition names "othertype" 3 (and "otherinfotype" "0")
    bool removeByConnectId = true;      // the removal names the record's "connectid" before its "LiveID"
    bool shareLinkAndPicture = true;    // the panel gets the link, the picture and the record
    bool darkStatusBar = true;          // dark status-bar text while the page is in front
};

// The "pageSize" of a list's next request.
struct SpeakPaging {
    static constexpr long kStep = 10;
    long pageSize = kStep;
    void loadMore() { pageSize += kStep; }
    void pull() { pageSize = kStep; }
};

Json pinnedSpeaksParameters(const std::string& liveId);
Json timelineParameters(const std::string& liveId, long pageSize, const LiveSpeakPageStyle& style);
Json discussionParameters(const std::string& liveId, long pageSize);
// The live's id in an opener's record: "LiveID", else "connectid".
std::string liveIdOfRecord(const Json& record);
// A host or guest of lives: signed in and the member record's "isMastersGuest" is "1" or 1.
bool memberIsMastersGuest();
// The favourite calls' parameters for the record of a live row, news item or favourite.
Json addFavouriteParameters(const Json& record, const std::string& member, long connectType, bool withOtherType);
Json removeFavouriteParameters(const Json& record, const std::string& member, long connectType, bool byConnectId);
// The share link: "<url>?userid=<token>", the token the member's id ("0" for a guest) encrypted
// with the request key; empty without an address.
std::string liveShareLink(const std::string& url);

class LiveSpeakPage : public UIViewController,
                      public UITableViewDataSource,
                      public UITableViewDelegate,
                      public PullTableViewDelegate,
                      public UITextFieldDelegate,
                      public TestLiveCellDelegate,
                      public PlayRecordDelegate {
public:
    static constexpr const char* kLiveTab = "实况直播";
    static constexpr const char* kDiscussTab = "讨论空间";
    static constexpr long kPlayTag = 3000;

    ~LiveSpeakPage() override;

    Json dataDic = Json::object();
    std::string liveId;
    bool isMastersGuest = false;
    long indexSelect = 0;
    std::vector<Json> zhidingArray, zhiboArray, showLiveArray, yonghuArray;
    bool zhiding = false;
    SpeakPaging zhiboPaging, yonghuPaging;
    std::string commentNumberMutableString;
    // The first record of the last accepted detail reply.
    Json liveDetail = Json::object();

    std::shared_ptr<UIScrollView> bgScrollerView;
    std::shared_ptr<PullTableView> myTableView0, myTableView1;
    std::shared_ptr<UIView> btnView;
    std::shared_ptr<UIButton> selectBtn, liveTabButton, discussTabButton;
    std::shared_ptr<TQReplyView> replyView, trueReplyView;
    // The sheet's parts (the input bar, the sheet and its clear tap-catcher) as the pages reach them.
    std::shared_ptr<TQCommentView> commentView;
    std::shared_ptr<UIView> clearColorView;
    std::shared_ptr<ShareView> shareview;
    std::shared_ptr<UIButton> editButton;
    std::shared_ptr<AudioStreamer> audioPlayer;
    std::shared_ptr<UIButton> playBtn;
    std::shared_ptr<UIAlertView> alert;

    // ---- UIViewController
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;
    // ---- UIScrollViewDelegate (the paging view)
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- UITextFieldDelegate
    bool textFieldShouldBeginEditing(UITextField& field) override;
    void textFieldDidBeginEditing(UITextField& field) override;
    bool shouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField& field) override;
    // ---- TestLiveCellDelegate, PlayRecordDelegate
    void imgClick(long index, const std::vector<std::string>& imgArr) override;
    void playRecording(const std::string& voice, const std::shared_ptr<UIButton>& button, TestLiveCell& cell) override;

    // ---- the lists
    void refersfData();
    void loadData();
    void zhibo();
    void yonghu();
    virtual void loadliveDetail() {}
    void loadMoreData();
    void stopAudio();
    std::shared_ptr<UIView> emptyView() const { return emptyView_; }
    std::shared_ptr<XTNetReloader> reloader() const { return reloader_; }

    // ---- tabs and bars
    void midBtnClick(long tag);
    void showComment();
    virtual void endEdit();
    virtual void sendReply();
    void markThisGambit();
    void showShareView();
    void editButtonClick();
    virtual void keyboardShow(const NSNotification& notification);
    virtual void keyboardChange(const NSNotification& notification);
    virtual void keyboardHide(const NSNotification& notification);

protected:
    explicit LiveSpeakPage(LiveSpeakPageStyle style) : style_(std::move(style)) {}
    // The opener's record read, the member's marks taken.
    void takeRecord();
    // The paging view with the two tables.
    void buildLists(CGRect frame);
    // The tab strip at that top; the paging view moves under it.
    void buildTabStrip(CGFloat top);
    void addReplyView();
    void addEditButton();
    // The bars and the selected tab for a page (0 the timeline, 1 the discussion).
    void showBarsForPage(long page);
    void selectTabButton(long page);
    // A discussion reply was accepted: the badge shows its count.
    virtual void showDiscussionCount();
    // The share panel's text.
    virtual std::string shareText() const = 0;
    // "get.live.detial" {"liveid", "userid" ("0" for a guest)}: `accepted` gets the reply's "data"
    // when its first record came; the favourite button follows that record.
    void requestDetail(std::function<void(const Json& data)> accepted);
    void showToast(const std::string& text, double duration = 0.6);
    void pushLogin();

    LiveSpeakPageStyle style_;
    // The comment sheet in the page, behind the input bar.
    std::shared_ptr<nw::comments::OlderCommentSheet> sheet_;

private:
    void timelineArrived(const Json& reply, bool failed);
    void showTimelineState(bool failed);
    void playStopped(const void* player);

    std::shared_ptr<UIView> emptyView_;
    std::shared_ptr<XTNetReloader> reloader_;
    std::optional<std::pair<long, long>> playing_;  // table tag offset and row of the clip playing
};

}  // namespace nw::live
