#pragma once
// "互动", the second page of the live room: the audience's speaks (type 1 of "get.live.speak"), ten a
// page, as speak rows. A pull down loads the newest page, a pull up the page before the current
// speak. A tap on a row offers "删除评论" for the reader's own speak (their nickname, never "游客"),
// else "回复" and "举报": a reply goes through the tab's own input sheet ("set.live.masterspeak" for
// hosts and guests, else "set.live.speak"); "举报" presents the report screen ("RQTipViewController"
// through the screen registry, {"commentId": the speak's id}), whose dismissal ("diss") makes the
// room replace this tab. A tap on a picture of a row's reply opens the photo browser at it, on its
// video still the movie player.
//
// Calls: "get.live.speak" {liveid, type 1, pageSize 10} (fresh) and with "lastspeaktime" of the
// current speak (more); "set.live.delspeak" {liveid, speakid, userid, usertype "3"}; the replies.
// Failures: a failed or refused page keeps the rows and ends the control that started it; a pull
// up with no cursor asks nothing. An empty first page shows "本房间还没有发言,快来抢沙发吧", an
// empty later page the end bar "已经是最后一条". A refused reply shows the server's text for a
// second ("提示"); a failed delete the server's text, or "网络不给力呀" when nothing came back.
//
// The dimming cover and the input sheet live in the window while the tab lives: they leave it when
// the tab goes (replaced on "diss", or with the room).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "comments/views/qj_comment_view.hpp"
#include "live/room/live_speak_lists.hpp"
#include "live/views/rq_live_detail_one_pic_cell.hpp"
#include "platform/ui/table_view_controller.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::live {

// The tab's rows and cursor, without views.
struct DiscussionPaging {
    Speaks modelsArray;
    std::shared_ptr<RQLiveSpeakModel> speakListModel;  // the current speak: last appended or tapped

    static Json freshParameters(const std::string& liveID);
    // None without a current speak that has a time.
    std::optional<Json> moreParameters(const std::string& liveID) const;
    // An accepted page: a fresh one replaces the rows, a later one appends; each speak becomes
    // current in turn.
    void apply(Speaks speaks, bool more);
};

// Whether the signed-in member wrote the speak: the name is their nickname and not "游客".
bool isOwnSpeak(const RQLiveSpeakModel& speak);

}  // namespace nw::live

class RQDiscussController : public UITableViewController, public QJActionSheetDelegate, public QJCommentViewDelegate {
public:
    static constexpr const char* kEmptyText = "本房间还没有发言,快来抢沙发吧";
    static constexpr const char* kEndText = "已经是最后一条";

    ~RQDiscussController() override;

    std::string liveID;
    std::string isCanSpeak;
    nw::live::DiscussionPaging paging;

    std::shared_ptr<UIView> emptyViewIfMade() const { return emptyView_; }
    std::shared_ptr<UIView> endBarIfMade() const { return endBar_; }
    std::shared_ptr<QJCommentView> commentView() const { return commentView_.lock(); }
    std::shared_ptr<UIView> commentCover() const { return commentCover_.lock(); }
    std::shared_ptr<QJActionSheet> rowSheet() const { return rowSheet_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content, const std::shared_ptr<void>& object) override;

    // ---- actions
    void againRequestData();
    void loadNewData();
    void loadMoreData();
    void getLiveSpeakerIsAddData(bool more);
    void deleteSpeak(std::int32_t speakid);
    // The speak of the row holding the tapped picture view; its reply's pictures at `index`, or its video.
    void showImageView(const std::shared_ptr<UIView>& tapped, long index);
    void playVedio(const std::string& url);
    // Takes the cover and the input sheet out of the window.
    void removeOverlays();

private:
    void makeOverlays();
    void endRefreshing(bool more);
    void showEmptyView(bool shown);
    void setEndBar();
    void startReply(const std::shared_ptr<RQLiveSpeakModel>& speak);
    void sendReply(const std::shared_ptr<RQLiveSpeakModel>& speak, const std::string& text);
    void wirePictures(const std::shared_ptr<RQLiveDetailOnePicCell>& cell);

    std::shared_ptr<UIView> emptyView_, endBar_;
    std::weak_ptr<QJCommentView> commentView_;
    std::weak_ptr<UIView> commentCover_;
    std::weak_ptr<QJActionSheet> rowSheet_;
    nw::live::SpeakRowHeights heights_;
};
