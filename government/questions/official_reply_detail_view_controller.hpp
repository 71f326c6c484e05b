#pragma once
// The question page: the question's head (title, "  yyyy/MM/dd" time, the state badge, "field•
// class", the text), the institutions' answers ("受理回复") and "最新评论" on page one; the
// comments again, pulled down for page 1 and up for more, on page two. Opened by the hall's and an
// institution page's answered questions and by "回复进度" (screen registry
// "OfficialReplyDetailViewController", {"dataDic": the question row with its "questionid"}).
// The bar's comment button and the back button switch pages; the share button opens the share
// panel with the link "/Affairs/govreply?qid=" on the paper's mobile site.
//
// Calls:
//   "get.institutions.questiondetail" {"questionid"} on opening; its first record fills the head,
//       answers and the bar's count ("99+" above 99), then the first comment page is asked.
//   "get.institutions.comment" {"infoid": the question id, "infotype": "2", "pageIndex": "1" for
//       page 1, the next page as a number after, "pageSize": "10"}.
//   "set.institutions.comment" {"infoid", "infotype": "2", "headid": the comment replied to or "",
//       "userid" and "username" (empty for a guest), "comment"}.
// Failures toast "数据请求失败" (centre, 0.6 s) and keep what is shown; a detail without a record
// counts as failed. A blank comment toasts "请输入回复内容" on the window. A send counts only when
// the reply's first record has "state" 1 (its "msg" is toasted either way): then the composer is
// emptied, the reply target cleared, page 1 reloaded and the count raised. Cancelling the composer
// keeps its text and clears the reply target.
#include <memory>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "comments/views/tq_comment_pop_view.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"

class UIGestureRecognizer;

class OfficialReplyDetailViewController : public BaseNavViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate,
                                          public PullTableViewDelegate,
                                          public UITextFieldDelegate,
                                          public TQCommentCellDelegate,
                                          public XXSharePopDelagate {
public:
    static constexpr const char* kClassName = "OfficialReplyDetailViewController";
    static constexpr const char* kLatest = "最新评论";
    static constexpr long kAnswerSection = 0, kCommentSection = 1;
    static constexpr CGFloat kBarHeight = 49, kComposerHeight = 180;
    static constexpr double kComposerRise = 2.0, kComposerMove = 0.2;

    ~OfficialReplyDetailViewController() override;

    // The text the share link carries for a question id.
    static std::string shareLink(const std::string& questionId);
    // The badge colour of a question state ("" for white).
    static std::string badgeColour(long state);

    Json dataDic = Json::object();
    Json dataArray = Json::array();
    // ---- the comment half
    Json commentArray = Json::array();
    Json pageDictionary = Json::object();
    bool isReply = false;
    Json currentDictionary = Json::object();
    std::string copysString;

    // ---- the base life cycle
    void initViews() override;
    void initData() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void leftBarClicked() override;
    void btnRightClicked() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override;
    void pullTableViewDidTriggerLoadMore(PullTableView&) override;
    // ---- UITextFieldDelegate (the bar's field)
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    // ---- TQCommentCellDelegate
    void commentCellTapPoint(TQCommentCell& cell, CGPoint tapPoint, const Json& dataDictionary, bool isFirst) override;
    // ---- XXSharePopDelagate
    bool shareClose() override;
    bool shareOver() override;

    // ---- the page's own
    void reloadData();
    void refershHeadView(const Json& detail);
    void bgViewClickedDismissShare();
    // ---- the comment half's own
    void getInstutionComment(bool loadMore);
    void sendReply();
    void mark(const std::string& count);
    void submit();
    void replayComment();
    void copyWord();
    void likePress();
    void endEdit();
    void setCommentPopViewHidden(bool hidden);
    // Whether page two shows.
    bool showsComments() const;

    std::shared_ptr<UIScrollView> BscrollerView;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UIView> headView;
    std::shared_ptr<UILabel> titleLab, timeLab, markImgView, markLab, contentLab;
    std::shared_ptr<UIView> leftLine, rightLine;
    std::shared_ptr<UIControl> bgView;
    std::shared_ptr<XXSharePop> sharePop;
    std::shared_ptr<PullTableView> comemtTableView;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<TQCommentView> commentView;
    std::shared_ptr<UIView> clearColorView;
    std::shared_ptr<TQCommentPopView> commentPopView;
    std::shared_ptr<UIGestureRecognizer> tableViewTap;

private:
    std::string questionId() const;
    void configUI();
    void setUpReplyView();
    void commentPageArrived(const Json& reply, bool failed, bool loadMore);
    void replyAnswered(const Json& reply, bool failed);
    void keyboardShow(const NSNotification& notification);
    void keyboardChange(const NSNotification& notification);
    void keyboardHide(const NSNotification& notification);
    void placeForKeyboard(CGFloat keyboardHeight, double duration);
    void settleComposer();
    std::shared_ptr<UIView> creatLine(CGFloat y, CGFloat x);
    std::shared_ptr<UITableViewCell> commentRow(UITableView& tableView, const Json& comment, const char* identifier);
    std::shared_ptr<UIView> latestHeader_;
    bool observesKeyboard_ = false;
};
