#pragma once
// The older comment list: the item's title, source and time over "hot" and "latest" comments
// (plain reply dictionaries), each row with the comments it quotes. Twenty a page.
//
// Opened by the older article and gallery pages and the survey, vote and sign-up pages with the
// item's dictionary (registry: "TQCommentViewController", {"commentDictionary", and optionally
// "newsDictionary", "pictureDic", "str", "gcToupiaoTitle", "isShowNavigationBar"}); the oldest
// report detail embeds it. The item id is the first of "newsid", "connectid", "newsId",
// "timenewsid", "id" in the dictionary (empty when it has none).
//
// Calls: "get.discuss.list" hot and latest page 1 together (refresh control, at load and on
// pull-down), latest page (rows held / 20) + 1 on pull-up, run off the main thread; "set.discuss.top"
// (like), "set.discuss.list" (comment and reply, off the main thread), "set.mnew.feedback" (report).
// A tap on a comment opens the pop-up over it: reply, copy, like for the comment itself; like and
// copy for a quoted comment. A failed first page shows the kit's "网络不给力呀" and keeps the rows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "comments/views/older_comment_sheet.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "platform/core/notification_center.hpp"
#include "comments/views/tq_comment_pop_view.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/table_refresher.hpp"

class TQCommentViewController;

class TQCommentViewControllerDelegate {
public:
    virtual ~TQCommentViewControllerDelegate() = default;
    virtual void commentViewControllerSelectDataDictionary(TQCommentViewController& /*screen*/,
                                                           const Json& /*dictionary*/) {}
};

class TQCommentViewController : public UIViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public UITextFieldDelegate,
                                public TQCommentCellDelegate,
                                public TQCommentViewControllerDelegate,
                                public TQTableViewReFreshDelegate {
public:
    static constexpr const char* kClassName = "TQCommentViewController";
    static constexpr std::int64_t kPageSize = 20;
    static constexpr std::size_t kMaxFieldLength = 500;

    static std::shared_ptr<TQCommentViewController> initWithCommentDictionary(const Json& dictionary,
                                                                              bool isShowNavigationBar = true);
    // The item id of a dictionary: the first of its five id keys, as text; "" without one.
    static std::string fetchNewsDetialId(const Json& dictionary);
    // "2015-03-07 09:05:00" -> "3-7 9:05"; a time in another form comes back as it is.
    static std::string headerTime(const std::string& time);

    Json dataDictionary, newsDictionary, pictureDic;
    std::string str, gcToupiaoTitle;
    std::function<void(long posted)> block;
    std::weak_ptr<TQCommentViewControllerDelegate> delegate;
    std::weak_ptr<UINavigationController> navigationController_TQ;
    Json currentDictionary;
    std::string copysString;
    std::map<std::string, std::string> flagDictionary;
    bool isShowNavigationBar = true;

    // ---- what the screen holds, for tests
    const std::vector<Json>& hotRows() const { return hotCommentMutableArray_; }
    const std::vector<Json>& latestRows() const { return listMutableArray_; }
    long sumPlum() const { return sumPlum_; }
    bool isReply() const { return ISREPLY_; }
    std::shared_ptr<TQCommentPopView> commentPopView;
    std::shared_ptr<TQTableViewReFresh> tableViewRefresh;
    std::shared_ptr<UITableView> commentTableView() const { return commentTableView_; }
    std::shared_ptr<TQReplyView> replyView() const { return sheet_ ? sheet_->replyBar() : nullptr; }
    std::shared_ptr<TQCommentView> commentView() const { return sheet_ ? sheet_->sheet() : nullptr; }
    std::shared_ptr<UIView> headView() const { return headView_; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    // ---- UITextFieldDelegate (the bar's field)
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;

    // The edit menu offers copy only; copy puts the bar field's text on the pasteboard.
    bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<void>& sender) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& string) override;
    // ---- TQCommentCellDelegate
    void commentCellTapPoint(TQCommentCell& cell, CGPoint tapPoint, const Json& dataDictionary, bool isFirst) override;
    void pressString(const std::string& text) override { copysString = text; }
    // ---- TQCommentViewControllerDelegate
    void commentViewControllerSelectDataDictionary(TQCommentViewController&, const Json& dictionary) override
    {
        currentDictionary = dictionary;
    }
    // ---- TQTableViewReFreshDelegate
    void mustReLaodData(const std::shared_ptr<TQTableViewReFresh>& refresher) override;
    void mustContinueLoadData(const std::shared_ptr<TQTableViewReFresh>& refresher) override;

    // ---- actions
    void backLastViewController();
    void replayComment();
    void likePress();
    void copyWord();
    void endEdit();
    void sendReply();
    void setCommentPopViewHidden(bool hidden);
    // The report answer of an action sheet: every index but 4 sends the report.
    void actionSheetClickedButtonAtIndex(long index);

private:
    void initHeadView();
    void makeBars();
    void setHotArrayData(const Json& reply);
    // A list page's reply: counts the page, hands its rows to `take` and ends the refresher's run
    // (`end`) with whether it was the last page; a reply without rows ends the run as failed,
    // reporting `failedIsLast` as the last-page flag.
    void takePage(const Json& reply, void (TQTableViewReFresh::*end)(bool, bool), bool failedIsLast,
                  const std::function<void(const Json&)>& take);
    void tableViewReloadData(const Json& reply);
    void tableViewContinueReloadData(const Json& reply);
    void replyDone(bool isNewComment, const Json& reply);
    void keyboardShow(const NSNotification& notification);
    void keyboardChange(const NSNotification& notification, double duration);
    void keyboardHide();

    std::vector<Json> hotCommentMutableArray_, listMutableArray_;
    std::int64_t pageIndex_ = 1;
    long sumPlum_ = 0;
    bool ISREPLY_ = false;
    std::string strGold_;
    std::shared_ptr<UIView> headView_, hotCommentHeaderView_, allCommentHeaderView_;
    std::shared_ptr<UITableView> commentTableView_;
    // The reply bar, the sheet and the dimmer behind them, in the page.
    std::shared_ptr<nw::comments::OlderCommentSheet> sheet_;
    std::shared_ptr<UITapGestureRecognizer> tableViewTap_;
};

namespace nw::comments {
void registerOlderCommentScreens();
}  // namespace nw::comments
