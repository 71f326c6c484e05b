#pragma once
// The current article page. Reached from a news row that the jump manager does not open itself
// (and from every other opener) through the screen registry: "DOVuzaDetailViewController" with
// "newsId". It asks `DOVuzaData::newsDetailWithNewsId` for the article and shows, in a scroll view
// under the bar, the header (title, source and time) and the body as an HTML document at the
// member's text size (DOVuzaDefault). The bar has back on the left and, from the right edge
// inwards, share (the share panel; a share is reported and its gold shown), font (the reading settings panel: a choice is stored and the body rendered
// again) and favourite ("set.member.collection", the server toggles). Under the body the like
// button ("set.news.support") shows the article's like count; the comment bar at the bottom shows
// the comment count, whose mark opens the article's comment list (or says comments are closed),
// and whose field opens the comment sheet.
//
// Under the like button: the reporter box (articles with a reporter; "赏" opens the tip screen for
// a member, the login screen for a guest), the share row, then one table with the article's ad
// ("get.ad.list"), related news ("get.aboutnews.list", rows open as the news lists open them), hot
// comments (two, "展开更多热门评论" shows all) and the latest comments ten a page ("get.discuss.list";
// the end row or a pull up asks for the next page). They are asked for once the body has loaded;
// a failed section stays empty. Comments are liked, answered, reported or deleted as in the
// comment list.
//
// A tap on a body picture opens the photo browser on all of them; a web address goes to the jump
// manager; any other link is refused.
//
// Sign-up (type 2) and activity (6) articles show their "applyorsurvey" web page between the body
// and the like button, an own origin's with the member's token (TQUser::webURl), so that its form
// signs up the member; the stack below follows the page as it grows. The page's "gologin" leads a
// guest to the login screen and then shows the page again for the member; the answer to a form the
// member sent shows at the top of the screen when it would be out of sight.
//
// Video articles (type 9) show the clip's thumbnail under the header ("get.video.detial" with the
// article's "connectid"); its play icon plays the clips full screen.
//
// Read-aloud: articles whose "isscreenread" is non-zero show "开始播报" in the header; the body's
// plain text is read in the member's voice through the speech kit ("正在缓冲..." until it speaks).
//
// Failure: no record (failed call, empty reply, offline) or a record without a body removes the
// loading animation and shows the kit's reload view; "重新加载" asks again.
#include <cstdint>
#include <map>
#include <memory>

#include "app-kit/share/share_strips.hpp"
#include "comments/screens/comment_actions.hpp"
#include "comments/views/dovuza_detail_comment_cell.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "news/article/article_records.hpp"
#include "news/article/article_sections.hpp"
#include "news/article/dovuza_detail_header_view.hpp"
#include "news/article/dovuza_reporter.hpp"
#include "news/article/qj_video.hpp"
#include "news/article/rq_ifly_speech.hpp"
#include "news/article/qj_font_change_view.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/controls/small_controls.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"


// The bar of the article pages: back; share, font and favourite (right indexes 0, 1, 2).
class DOVuzaDetailBaseViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index) override;
};

class DOVuzaDetailViewController : public DOVuzaDetailBaseViewController,
                                   public UIWebViewDelegate,
                                   public QJFontChangeViewDelegate,
                                   public QJBackBarDelegate,
                                   public XXSharePopDelagate,
                                   public XXShareDelagate,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public DOVuzaDetailCommentCellDelegate,
                                   public QJCommentViewDelegate,
                                   public DOVuzaReporterDelegate,
                                   public RQDetailHeadViewDelegate,
                                   public nw::PhotoBrowserDelegate,
                                   public nw::comments::CommentActionsHost {
public:
    // `initWithNewsId:`: nothing loads until the view does.
    void initWithNewsId(std::int64_t newsId);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index) override;
    bool navgationBarPlusStatusBarDidClick() override;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- QJFontChangeViewDelegate
    void fontChangeViewDidChange(std::int64_t index) override;

    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;

    // ---- XXSharePopDelagate, XXShareDelagate
    bool shareOver() override;
    bool shareClose() override;
    bool sharePopView() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- DOVuzaDetailCommentCellDelegate
    void newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                         const std::shared_ptr<UIView>& view, std::int64_t cellStyle) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content,
                                     const std::shared_ptr<void>& object) override;
    // ---- nw::PhotoBrowserDelegate
    std::size_t numberOfPhotosInPhotoBrowser(nw::PhotoBrowser& browser) override;
    std::optional<nw::PhotoBrowserPhoto> photoAtIndex(nw::PhotoBrowser& browser, std::size_t index) override;
    void didDisplayPhotoAtIndex(nw::PhotoBrowser& browser, std::size_t index) override;
    // ---- RQDetailHeadViewDelegate
    void playNews(bool play) override;
    // ---- DOVuzaReporterDelegate
    void reporterIconDidClick(const std::shared_ptr<DOVuzaDetail>& model) override;
    void reporterDidClick(const std::shared_ptr<DOVuzaDetail>& model) override;
    // ---- nw::comments::CommentActionsHost
    std::int64_t commentNewsId() const override { return newsId; }
    const nw::comments::CommentViewer& commentViewer() const override { return user; }
    std::map<std::int64_t, int>& commentLikes() override { return supportDict; }
    nw::comments::CommentList& hotComments() override { return sections.commentHotNewsArray; }
    nw::comments::CommentList& latestComments() override { return sections.commentNewsArray; }
    std::shared_ptr<UIViewController> commentScreen() override;
    std::shared_ptr<QJCommentView> commentInputSheet() override { return commentView; }
    void commentsChanged() override;
    void commentPosted() override;
    bool changesEveryQuote() const override { return true; }

    // ---- the page's own
    void loadNewsWebViewWithFontSize(double fontSize);
    void resizeScrollViewContentSize();
    void favouriteClicked(const std::shared_ptr<UIView>& button);
    void btnSupportClicked();
    void showFontView();
    void showSharePop();
    void showGlod(const std::string& text);
    void closeFontView();
    // The dimming cover: closes a panel, ends writing and stops following the keyboard.
    void commentCoverTap();
    // Once, after the body's first load: the sections' calls.
    void initDataWithStep();
    // The sign-up or survey page under the body, for the member signed in now.
    void loadActionPage();
    // The page under the body has loaded: a guest's "gologin" is offered, and the answer to a form
    // the member sent is brought into view.
    void actionPageLoaded();
    void loadCommentNewsWithNumber(std::int64_t number, std::int64_t pageIndex);
    void loadMore();
    void reloadSections();

    std::int64_t newsId = 0;
    std::shared_ptr<DOVuzaDetail> newsDetail;
    std::int64_t fontSize = 0, fontViewIndex = 0;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<DOVuzaDetailHeaderView> headerView;
    std::shared_ptr<QJVideo> videoView;  // video articles (type 9) only
    bool haveVideo = false;
    std::shared_ptr<UIWebView> newsWebView;
    // The sign-up or survey page of sign-up and activity articles, under the body; its context
    // (which offers "gologin") and whether the page loading is the answer to a form the member sent.
    std::shared_ptr<UIWebView> actionWebView;
    bool actionWebViewLoaded = false;
    std::shared_ptr<JSContext> actionContext;
    bool actionPageSent = false;
    std::shared_ptr<QJSupportButton> btnSupport;
    std::shared_ptr<DOVuzaReporter> reporter;
    std::shared_ptr<XXShare> shareView;
    std::shared_ptr<UITableView> linkNewsTable;
    std::shared_ptr<QJCommentView> commentView;
    nw::news::ArticleSections sections;
    nw::comments::CommentViewer user;
    std::map<std::int64_t, int> supportDict;
    bool newsWebViewFirstLoad = false;
    bool firstLoad = false;  // the body was shown once; a new text size clears it to fade in again
    std::shared_ptr<RQIFlySpeech> iFlySpeech;
    std::string videoString;  // the body as plain text, read aloud
    std::vector<std::string> imgArray;  // the body's pictures (linked .jpg, .png, .gif), in order
    std::vector<nw::PhotoBrowserPhoto> photos;
    std::shared_ptr<QJBackBar> backBar;
    std::shared_ptr<RQLoadingView> loadingView;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<UIView> commentCover;
    std::shared_ptr<QJFontChangeView> fontView;
    std::shared_ptr<XXSharePop> sharePop;

private:
    void showOverlay(const std::shared_ptr<UIView>& panel);
    void closeOverlay(const std::shared_ptr<UIView>& panel);
    void initData();
    void initDataCallBack(const std::shared_ptr<DOVuzaDetail>& detail);
    void showReloader();
    // Like button, reporter box and share row from the top edge down.
    void placeStack(CGFloat top);
    // The photo browser on the body's pictures from `index` (it closes by itself), with the
    // picture's place among them over it.
    void openPhotoBrowser(std::size_t index);
    // The action page under the body at that height, and the stack under it.
    void placeActionPage(CGFloat height);
    CGFloat actionPageHeight();
    void actionPageSizeChanged();
    void push(const std::shared_ptr<UIViewController>& screen);
    void openRelated(const std::shared_ptr<DOVuza>& row);
    void keyboardWillChange(const NSNotification& notification);
    // The comment sheet rides on the keyboard until stopObserving.
    void followKeyboard();
    void stopObserving();
    std::shared_ptr<nw::comments::CommentActionsHost> actionsHost();
    // The comment row last about to show; an expand or end row after it hides its bottom line.
    std::weak_ptr<DOVuzaDetailCommentCell> lastCommentCell_;
    // The photo browser's "2 / 3" over its pictures.
    std::weak_ptr<UILabel> photoCountLabel_;
};

namespace nw::news {
void registerArticleScreens();
}  // namespace nw::news
