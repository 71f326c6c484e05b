#pragma once
// The current article page. Reached from a news row that the jump manager does not open itself
// (and from every other opener) through the screen registry: "DOVuzaDetailViewController" with
// "newsId". It asks `DOVuzaData::newsDetailWithNewsId` for the article and shows, in a scroll view
// under the bar, the header (title, source and time) and the body as an HTML document at the
// member's text size (DOVuzaDefault). The bar has back on the left and, from the right edge
// inwards, share (the share panel; a share is reported and its gold shown), font (the reading settings panel: a choice is stored and the body rendered
// again) and favourite ("set.member.collection", the server toggles). Under the body the like
// button ("set.news.support") shows the article's like count; the comment bar at the bottom shows
// the comment count, whose mark opens the article's comment list (or says comments are closed).
//
// Failure: no record (failed call, empty reply, offline) or a record without a body removes the
// loading animation and shows the kit's reload view; "重新加载" asks again.
#include <cstdint>
#include <memory>

#include "app/share/share_strips.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "news/article/article_records.hpp"
#include "news/article/qj_font_change_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/controls/small_controls.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

// Title, then source and time on one line under it.
class DOVuzaDetailHeaderView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void initDataTitle(const std::string& title, const std::string& source, const std::string& timeStr);
    std::shared_ptr<UILabel> titleLabel, sourceLabel;
};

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
                                   public XXSharePopDelagate {
public:
    // `initWithNewsId:`: nothing loads until the view does.
    void initWithNewsId(std::int64_t newsId);

    // ---- UIViewController
    void viewDidLoad() override;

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

    // ---- XXSharePopDelagate
    bool shareOver() override;
    bool shareClose() override;

    // ---- the page's own
    void loadNewsWebViewWithFontSize(double fontSize);
    void resizeScrollViewContentSize();
    void favouriteClicked(const std::shared_ptr<UIView>& button);
    void btnSupportClicked();
    void showFontView();
    void showSharePop();
    void showGlod(const std::string& text);
    void closeFontView();

    std::int64_t newsId = 0;
    std::shared_ptr<DOVuzaDetail> newsDetail;
    std::int64_t fontSize = 0, fontViewIndex = 0;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<DOVuzaDetailHeaderView> headerView;
    std::shared_ptr<UIWebView> newsWebView;
    std::shared_ptr<QJSupportButton> btnSupport;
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
};

namespace nw::news {
void registerArticleScreens();
}  // namespace nw::news
