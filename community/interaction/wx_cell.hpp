#pragma once
// The interaction post row (WXCell) and its action bar (WXStatusToolBar).
//
// The row shows the author's picture, name ("游客" when empty) and time, the text with its topic
// links (cut in lists, "查看全文" under it), the picture grid, and the bar with share, comment and
// like. Its own post gets the delete button for the signed-in author, every other post (and every
// post for a guest) the report button "举报", whose reasons are sent as "set.discussreport.add"
// (the post's id, type 1); "感谢您的举报" shows only when the server took it, else "举报失败".
// The detail's header shows neither.
//
// The bar likes ("set.source.sharepraise") and comments ("set.interact.commentadd") itself. The
// acting member is read at every tap: a guest's like posts "WXListNeedLoginNotification" (a row's
// bar) or "WXDetailNeedLoginNotification" (the detail's bar) and sends nothing; a guest's comment
// goes as "游客" without "userid". Both calls run off the main thread, their button takes no
// second tap until the reply. A like counts up only when the server's first record has "state" 1;
// otherwise its "msg" shows and nothing changes; a failed call shows "点赞失败". A comment that
// fails ("评论失败") keeps its text for the next opening of the sheet. The comment sheet and its
// dimming view, and the share panel with its backdrop, are put on the key window when they open
// and taken off when they close or the bar goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "comments/views/wx_detail_comment_cell.hpp"
#include "community/interaction/wx_content_label.hpp"
#include "community/interaction/wx_data_frame_model.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class TQCommentView;
class WXCell;
class WXStatusToolBar;

class WXDelegate {
public:
    virtual ~WXDelegate() = default;
    virtual void deleteCell(WXCell& /*cell*/, const std::shared_ptr<WXDataFrameModel>& /*model*/) {}
    virtual void wxCellClickLookAllButton(WXCell& /*cell*/) {}
};

class WXStatusToolBarButtonClickDelegate {
public:
    virtual ~WXStatusToolBarButtonClickDelegate() = default;
    virtual void WXStatusToolBarClickButton(WXStatusToolBar& /*bar*/, const std::shared_ptr<UIButton>& /*button*/) {}
};

namespace nw::interaction {

inline const char* const kListNeedLoginNotification = "WXListNeedLoginNotification";
inline const char* const kDetailNeedLoginNotification = "WXDetailNeedLoginNotification";

// The member a tap acts for: the stored record's "userid" and "userName" when signed in, none and
// "游客" otherwise.
struct ActingMember {
    std::optional<std::string> userid;
    std::string userName;
};
ActingMember actingMember();

// A reply of a row action: accepted when "verification" is 1 and it passes the envelope check;
// then the first record's "state" and "msg".
struct ActionReply {
    bool accepted = false;
    std::int64_t state = 0;
    std::string msg;
};
ActionReply actionReplyOf(const Json& reply);

// Readies a page that draws its own bar: its view on `background`, the navigation's bar hidden.
// Answers the page's view.
std::shared_ptr<UIView> ownBarPage(UIViewController& screen, const UIColor& background);
// A label in the system font of `size`, grey.
std::shared_ptr<UILabel> greyLabel(CGFloat size);

// The centred 1-second (or given) toast of the row actions, on the key window.
void actionToast(const std::string& text, double duration = 1.0);

// Asks "是否要删除我秀" and deletes the member's own post ("set.interact.list"); when the server took
// it, `deleted` runs and its message shows, otherwise "删除失败".
void confirmPostDelete(const std::shared_ptr<WXDataFrameModel>& model, std::function<void()> deleted);
// Reloads the table and ends both of its pull indicators.
void endPulls(PullTableView& table);
// "温馨提示" / "此功能需要登录使用" for a guest's like; "去登录" pushes the login screen over the screen.
void offerLogin(const std::shared_ptr<UIViewController>& screen);

// The report sheet shared with the comment rows.
using nw::comments::showReportSheet;

}  // namespace nw::interaction

class WXStatusToolBar : public UIImageView, public XXSharePopDelagate {
public:
    enum Tag : long { kShare = 0, kComment = 1, kLike = 2 };
    static constexpr const char* kCommentTitle = "写评论";

    ~WXStatusToolBar() override;
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // 1: the bar of a post row; 2: the bar of the post detail.
    int statusToolBarBelongTo = 0;
    // The post; when unset, the bar reads the frame model of the row that holds it.
    std::shared_ptr<WXDataFrameModel> wxDataFrameModel;
    std::weak_ptr<WXStatusToolBarButtonClickDelegate> delegate;
    // Looks up the row's frame model when wxDataFrameModel is unset.
    std::function<std::shared_ptr<WXDataFrameModel>()> rowModel;

    // What a guest's like posts from a detail; what follows the post's text in a share; whether the
    // buttons carry counts (the older bar's input box does not).
    std::string detailLoginNotification = nw::interaction::kDetailNeedLoginNotification;
    std::string shareSuffix = "\n";
    bool showsCountTitles = true;
    // The older bar tells its delegate of a like only when the server took it.
    bool tellsOnlyTakenLikes = false;

    std::string sourceId;
    std::optional<std::string> userid;
    std::string userName;
    std::shared_ptr<UIButton> shareButton, commentButton, zanButton;

    // Titles from the post's counts; the like selected when the member liked it.
    void showCounts(const WXDataModel& post);
    void buttonClick(const std::shared_ptr<UIControl>& button);
    void popCommentView();
    void takeBackCommentView();
    void sendReply();
    void shareWXlistdata(const std::shared_ptr<WXDataModel>& post);
    void bgViewClickedDismissShare();

    // ---- the overlays while they are open
    std::shared_ptr<TQCommentView> commentView() const { return commentView_; }
    std::shared_ptr<UIView> clearColorView() const { return clearColorView_; }
    std::shared_ptr<XXSharePop> sharePop() const { return sharePop_; }

    // ---- XXSharePopDelagate
    bool shareClose() override;
    bool shareOver() override;

protected:
    std::shared_ptr<UIImageView> divider_[2];

private:
    std::shared_ptr<WXDataModel> post() const;
    void sendLike(const std::shared_ptr<WXDataModel>& liked);
    void applyLike(const Json& reply, const std::shared_ptr<WXDataModel>& liked);
    void applyComment(const Json& reply, const std::string& text, const std::shared_ptr<WXDataModel>& commented);
    void removeCommentSheet();
    std::shared_ptr<TQCommentView> commentView_;
    std::shared_ptr<UIView> clearColorView_;
    std::shared_ptr<UIControl> bgView_;
    std::shared_ptr<XXSharePop> sharePop_;
    // The text of a comment that failed, offered again at the next opening.
    std::string unsentComment_;
    // The post the open comment sheet answers (the one shown when its button was tapped).
    std::shared_ptr<WXDataModel> commentedPost_;
};

class WXCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "WXCell";
    static std::shared_ptr<WXCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<WXDataFrameModel>& dataFrameModelWX() const { return model_; }
    void setDataFrameModelWX(const std::shared_ptr<WXDataFrameModel>& model);
    bool isWXDetailController = false;
    std::weak_ptr<WXDelegate> delegate;

    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> authorLabel, timeLabel;
    std::shared_ptr<UIButton> btnReport, deleteBtn, lookAllTextButton;
    std::shared_ptr<WXContentLabel> contentLabel;
    std::shared_ptr<WXPhotosView> photosView;
    std::shared_ptr<UIView> bottomView, grayView;
    std::shared_ptr<WXStatusToolBar> statusToolBar;

    void btnClickedForReport();

    // Whether a post shows delete (own, signed in) or report; neither in the detail's header.
    static bool showsDelete(const WXDataModel& post, bool isDetail);
    static bool showsReport(const WXDataModel& post, bool isDetail);

private:
    std::shared_ptr<WXDataFrameModel> model_;
};
