#pragma once
// The second institution news page: one institution news item ("get.institutions.infodetail" by
// `infoid`) in the article page's layout: the head (title, institution, time), the body at the
// member's article text size, the like button, the share strip, and the comment bar with its
// composer. The article services (detail, like, comments, the share record and its gold) are
// asked with `newsId`. The bar offers back and share (the share panel, once the item came).
//
// Nothing in the app opens it; registry "RQTopDetailAffairVC" with "newsId", "articletype" and
// "infoid". Without an `infoid` the page asks nothing and stays empty.
//
// A body link to one of its pictures opens the photo browser there; another web address (http or
// HTTP) opens the ad page; any other link loads in the body. The body is text without a host, so
// its scripts never reach the page's "alert" handler.
//
// A failed or refused item leaves the page empty (the back bar works); "数据请求失败" when the
// related institutions do not come. A comment of the empty text is refused ("评论内容不能为空");
// a refused like, comment or delete shows the server's "msg". The page lists no comments: the
// comment rows' actions (sheet, reply, delete) are answered for when a row reports them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app-kit/share/share_strips.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/models/qj_reply_model.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/article/article_records.hpp"
#include "news/article/dovuza_detail_header_view.hpp"
#include "news/article/dovuza_detail_view_controller.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"
#include "ui-kit/controls/small_controls.hpp"

// A comment made on this page, kept with the server's comment keys.
class RQAffairComment {
public:
    std::int64_t commentid = 0;
    std::string comment, userid, username, portrait;
    std::int64_t support = 0;
    bool ishot = false;
    std::string discusstime, IPaddress, UserIP;
    std::vector<std::shared_ptr<RQAffairComment>> parentcomment;
};

class RQTopDetailAffairVC : public DOVuzaDetailBaseViewController,
                            public UIWebViewDelegate,
                            public QJBackBarDelegate,
                            public XXSharePopDelagate,
                            public XXShareDelagate,
                            public QJCommentViewDelegate,
                            public QJActionSheetDelegate,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public nw::PhotoBrowserDelegate {
public:
    static constexpr const char* kClassName = "RQTopDetailAffairVC";
    using Comments = std::vector<std::shared_ptr<RQAffairComment>>;

    ~RQTopDetailAffairVC() override;
    // `initWithNewsId:articletype:`; the opener then sets `infoid`.
    void initWithNewsId(std::int64_t newsId, std::int64_t articletype);

    // The body's page text at a size in CSS pixels.
    static std::string pageHTML(const std::string& description, double fontSize);

    std::int64_t newsId = 0;
    std::int64_t articletype = 0;
    std::string infoid;
    Json dataDic;  // the item; null until it came
    std::shared_ptr<DOVuzaDetail> newsDetail;
    nw::comments::CommentViewer user;
    std::int64_t fontSize = 0, fontViewIndex = 0;
    double itemMargin = 10.0;
    std::vector<std::string> imgArray;
    std::vector<nw::PhotoBrowserPhoto> photos;
    Json listArray = Json::array();  // related institutions
    Comments commentHotNewsArray, commentNewsArray;
    std::map<std::int64_t, int> supportDict;
    // Every body height measured, and the last one (this page's own).
    std::vector<double> loadArray;
    double lastMeasuredHeight = 0;
    bool newsWebViewFirstLoad = false;
    bool firstLoad = false;

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<DOVuzaDetailHeaderView> headerView;
    std::shared_ptr<QJWebView> newsWebView;
    std::shared_ptr<QJSupportButton> btnSupport;
    std::shared_ptr<XXShare> shareView;
    std::shared_ptr<UITableView> bottomTable;
    std::shared_ptr<QJBackBar> backBar;
    std::shared_ptr<UIView> commentCover;
    std::shared_ptr<QJCommentView> commentView;
    std::shared_ptr<XXSharePop> sharePop;
    std::shared_ptr<QJActionSheet> commentSheet;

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
    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;
    // ---- XXSharePopDelagate, XXShareDelagate
    bool shareOver() override;
    bool shareClose() override;
    bool sharePopView() override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content,
                                     const std::shared_ptr<void>& object) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- UITableViewDataSource (the bottom table shows no rows)
    long numberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return nullptr;
    }
    // ---- nw::PhotoBrowserDelegate
    std::size_t numberOfPhotosInPhotoBrowser(nw::PhotoBrowser& browser) override;
    std::optional<nw::PhotoBrowserPhoto> photoAtIndex(nw::PhotoBrowser& browser, std::size_t index) override;

    // ---- the page's own
    void applyInfo(const Json& record);
    void loadNewsWebViewWithFontSize(double size);
    void bodyHeightChanged();
    void resizeScrollViewContentSize();
    void btnSupportClicked();
    void showSharePop();
    void commentCoverTap();
    // A comment row's tap: style 0 or 1 the comment's sheet (1 a hot one), any other its like.
    void newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr,
                                         const std::shared_ptr<UIView>& view, std::int64_t cellStyle);
    void userComment(const std::string& content);
    void userCommentReply(const std::shared_ptr<QJReplyModel>& target, const std::string& content);
    void userCommentDelete(std::int64_t commentId);

private:
    void buildViews();
    void loadInfo();
    void placeStack();
    void followKeyboard();
    void stopObserving();
    void closePop();
    void likeComment(std::int64_t commentId, const std::shared_ptr<UIView>& view);
    std::shared_ptr<RQAffairComment> ownComment(const std::string& text, std::int64_t id) const;
};

namespace nw::government {
void registerSecondNewsPage();
}  // namespace nw::government
