#pragma once
// The older article page, pushed without a top bar. Reached through the screen registry:
// "NVRNewsDetailViewController" with "newsDictionary" (a list row or a push's {"newsid": id}:
// `initWithNewsDictionary:`) or "dataDictionary" (a router's {"type", "id", ...}: plain init), from
// push notifications, the "newsdetail" jump, the older lists and its own related rows.
//
// One scroll view holds the header (title, "来源：…", "8-3 9:05"), the video picture of a video
// article, the body at the "font_type" size (a pinch resizes it and stores the word), the like
// button, the article's survey or sign-up page, and the table: the share strip, up to three related
// articles, two hot comments with "查看更多", one "推广" ad. The comment bar at the bottom goes back,
// opens the comments (its badge counts them), keeps the favourite and shares.
//
// Calls: "get.news.detial" (with "userid" for a member), "get.video.detial", "get.aboutnews.list",
// "get.discuss.list" (hot, page 1), "get.ad.list" ("detailsleft"), "set.news.support",
// "set.member.collection" / "set.delete.collection" (off the main thread).
//
// Failure: no detail shows the kit's reload view, whose "重新加载" asks again; related news and
// comments that fail leave their sections empty; a failed ad list says "网络不给力呀".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app-kit/share/share_strips.hpp"
#include "app-kit/share/share_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/json.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class NVRNewsDetailViewController : public UIViewController,
                                    public UIWebViewDelegate,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public TQHeadShareDelegate,
                                    public TQShareDelegate,
                                    public nw::news::legacy::CallbackScreen {
public:
    static constexpr long kSurveyTag = 60;
    static constexpr long kTableTag = 521;
    static constexpr CGFloat kBarHeight = 49;

    // `initWithNewsDictionary:`: "articletype" 1 or 2 is kept as "0".
    void initWithNewsDictionary(const Json& dictionary);
    // `fetchNewsDetialId:`.
    static std::string fetchNewsDetialId(const Json& dictionary);

    Json dataDictionary = Json::object();
    std::function<void()> backRefresh;
    bool isHUODONG = false;
    // The first record of "get.news.detial"; null until it came.
    Json newsDictionary;

    // ---- CallbackScreen: "backRefresh"
    void setCallback(const std::string& name, std::function<void(const Json&)> callback) override;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- TQHeadShareDelegate, TQShareDelegate
    void touchClicked() override { showShareView(); }
    void ShowGoldAlertViewHeadShareView() override;
    void ShowGoldAlertViewShareView() override;

    // ---- the page's actions
    void dianZan();
    void markThisGambit();
    void showShareView();
    void showComment();
    void backLastViewController();
    void shareData();
    // `pushTyep:`: the ad's router text.
    void pushTyep(const std::string& jumpText);
    // The pinch (`changeFontSize:`), by state and scale.
    void changeFontSize(UIGestureRecognizerState state, CGFloat scale);
    void playVideo();

    // ---- state, for the parts of the page
    double fontSize = 16;
    std::vector<std::string> imgArr;
    bool haveVideo = false;
    std::string playUrlString;
    Json relatedNews = Json::array(), comments = Json::array(), ads = Json::array();
    std::string adUrl;
    std::int64_t adShowHead = 0;

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> headerView;
    std::shared_ptr<UILabel> titleLabel, sourceLabel, timeLabel;
    std::shared_ptr<UIWebView> newsWebView, surveyWebView;
    std::shared_ptr<UIButton> likeButton;
    std::shared_ptr<UILabel> likeLabel;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<TQHeadShareView> headShareView;
    std::shared_ptr<ShareView> shareView;
    std::shared_ptr<UIImageView> videoImageView;
    std::shared_ptr<UIButton> playButton;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<MPMoviePlayerViewController> moviePlayer;

private:
    void requestDetail();
    void requestLists();
    void buildViews();
    void makeHeader();
    void makeWebViews();
    void makeLikeButton();
    void makeBottomBar();
    void makeGestures();
    void detailArrived(const Json& record);
    void fillHeader();
    void setWebViewString();
    void showLikeState();
    void showVideo(const Json& video);
    void makeTable();
    // The table under the survey page at its content height; the page scrolls to its bottom.
    void placeTable();
    CGFloat bodyTop() const;
    void showDetailReloader();
    void favouriteDone(bool removing, const Json& reply);
    void readFontType(bool appearing);
    std::shared_ptr<UITableViewCell> adCell(UITableView& tableView);

    double pinchStart_ = 16;
    double lastOffset_ = 0;
    bool tableMade_ = false;
    int surveyObserver_ = 0;
};

namespace nw::news {
// NVRNewsDetailViewController, WebViewController, RQWebView and OutWebViewController.
void registerLegacyArticleScreens();
}  // namespace nw::news
