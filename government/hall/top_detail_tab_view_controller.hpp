#pragma once
// One piece of institution news: the head (red mark, title, "institutionname   2016/05/12 10:20"),
// the body as HTML at the member's "font_type" size (a pinch changes and stores it), the related
// institutions found for the item's institution name ("get.institutions.list" by "name",
// DingyueCell rows with their subscribe buttons) and the share strip under them; the bar's right
// button opens the share panel once the detail has come. With `detailType` 10 the same page shows
// a media account's news ("get.media.infodetail") and no institution rows.
//
// Registry "TopDetailTabViewController": "dataDic" the list record (its "infoid" is read),
// "detailType" 10 for media news.
//
// Comments: a swipe or the reply bar's comment button shows the comment list ("get.institutions.comment",
// ten a page; media: "get.media.comment"); a tap on a comment opens the menu (reply and copy on a
// comment, like and copy on a quoted one); the composer sends ("set.institutions.comment" or
// "set.media.comment", "infotype" "1") with the member's id and name or empty texts. A send counts
// only with "state" 1: then the reply target clears, the composer empties, the first page comes
// again and the badge rises ("99+" from 99); another state shows its "msg" and keeps the rest.
// Cancelling the composer clears the reply target.
//
// A failed or empty detail toasts "数据请求失败" (centre, 0.6 s) and the page keeps "暂无标题". A
// guest's subscribe tap opens the login screen, which asks the detail again after a login. A
// tapped body picture opens the photo browser at that picture; other links load in the page. The
// body's own scripts do not run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app-kit/share/share_strips.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "comments/views/tq_comment_pop_view.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "foundation/screens/base_screens.hpp"
#include "government/hall/subscribe_table_view_cell.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/web/web_view.hpp"

class TopDetailTabViewController : public BaseNavViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UIWebViewDelegate,
                                   public TQSubscribeDelegate,
                                   public XXSharePopDelagate,
                                   public TQHeadShareDelegate,
                                   public PullTableViewDelegate,
                                   public TQCommentCellDelegate,
                                   public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TopDetailTabViewController";
    static constexpr std::int64_t kMediaType = 10;

    std::int64_t detailType = 0;
    Json dataDic = Json::object();
    std::optional<Json> newsDic;
    double fontSize = 16;
    double pinchStartSize = 16;
    std::vector<std::string> imgArr;
    Json listArray = Json::array();

    std::shared_ptr<UIScrollView> pagerView, articleView;
    std::shared_ptr<UIView> headView, coverView;
    std::shared_ptr<UIView> markView;
    std::shared_ptr<UILabel> titleLab, sourceLab;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UITableView> rowsTable;
    std::shared_ptr<TQHeadShareView> shareStrip;
    std::weak_ptr<XXSharePop> sharePop;

    // ---- comments
    std::shared_ptr<PullTableView> myTableView;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<TQCommentView> commentView;
    std::shared_ptr<UIView> dimView;
    std::shared_ptr<TQCommentPopView> commentPopView;
    std::shared_ptr<UITapGestureRecognizer> tableViewTap;
    Json commentArray = Json::array();
    // "comment": the next page to ask, once a first page has come.
    Json pageDictionary = Json::object();
    bool isReply = false;
    Json currentDictionary = Json::object();
    std::string copysString;

    void initViews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftBarClicked() override;
    void btnRightClicked() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    // ---- TQSubscribeDelegate
    void subscribeCell(const std::shared_ptr<UITableViewCell>& cell, bool isTake) override;
    // ---- XXSharePopDelagate
    bool shareOver() override;
    bool shareClose() override;
    // ---- TQHeadShareDelegate
    void touchClicked() override;
    void ShowGoldAlertViewHeadShareView() override;
    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& tableView) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& tableView) override;
    // ---- TQCommentCellDelegate
    void commentCellTapPoint(TQCommentCell& cell, CGPoint tapPoint, const Json& dataDictionary, bool isFirst) override;
    // ---- UITextFieldDelegate
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;

    void getInstutionComment(bool loadMore);
    void submit();
    void replayComment();
    void copyWord();
    void likePress();
    void sendReply();
    // Ends editing; `cancelled` (the cancel button, the dim layer) also drops the reply target.
    void endEdit(bool cancelled);
    void setCommentPopViewHidden(bool hidden);
    // The badge after an accepted send: one more below 99, else "99+".
    static std::string raisedBadge(const std::string& badge);
    // The badge for a comment count: "99+" from 100.
    static std::string badgeFor(const std::string& count);

    void refershDada();
    void getInstutionsList(const std::string& name);
    void reloadHeadView();
    void loadWebView();
    // `changeFontSize:` with the pinch's state and scale.
    void changeFontSize(bool began, double scale);
    void shareData();
    void showGlod(const std::string& gift);

    // "2016/05/12 10:20" for "2016-05-12 10:20:30": the last three characters off, "-" to "/".
    static std::string changeFormatWithString(const std::string& releasetime);
    // The size for a "font_type" word; none or "" by the screen (18 on the large phones, else 16).
    static double fontSizeFor(const std::string& fontType);
    // A pinch from `start` at `scale`: 3 per whole fifth away from 1, held to 14...20, then 15 up to
    // 17 to 16 and 17 up to 20 to 18.
    static double pinchedSize(double start, double scale);
    static std::string fontWordFor(double size);

private:
    bool mediaMode() const { return detailType == kMediaType; }
    void initComments();
    void keyboardMoved(const NSNotification& notification, double duration);
    void keyboardHides();
    void sizePage();
    void closeShare();
    void open(const std::shared_ptr<UIViewController>& screen);
    CGFloat rowHeight() const;
};

namespace nw::government {
void registerNewsDetail();
}  // namespace nw::government
