#pragma once
// The event sign-up page: title and time, a video cover with its player (video articles), the
// body (pictures open the picture pager, web links the ad page) and under it the server's sign-up
// form, all in one scroll view; a share button on the white bar; the comment bar pair at the
// bottom (the list of comments; posting one, as "游客" for a guest).
//
// Opened by "enrolldetail" (registry {"str": the article id}) and by the sign-up list
// ({"newsDictionary": its row, "isHUODONG": true}).
//
// Calls: "get.news.detial" {"newsid", "userid" for a member} (the HUD "加载中"); "get.video.detial"
// {"videoid": "connectid"} for a video article; "set.discuss.list" and "get.member.information"
// (comment_bars.hpp). The form: "applyorsurvey" with "uid=" and the plain member id ("0" for a
// guest); its "gologin" leads a guest to the login screen and then loads the form for the member;
// the answer to a form the member sent shows at the top of the screen when it would be out of
// sight. A failed or empty detail leaves the bars only; a failed video keeps the 220-point gap.
#include <memory>
#include <string>
#include <vector>

#include "activities/votes/comment_bars.hpp"
#include "activities/votes/pop_share.hpp"
#include "platform/core/json.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class SignUpDetailViewController : public UIViewController, public UIWebViewDelegate, public XXSharePopDelagate {
public:
    static constexpr CGFloat kVideoGap = 220;
    static constexpr long kFormTag = 60;

    void init() override;
    // `initWithNewsDictionary:`.
    static std::shared_ptr<SignUpDetailViewController> initWithNewsDictionary(const Json& record);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    // ---- XXSharePopDelagate
    bool shareClose() override;
    bool shareOver() override;

    void back();
    void share();
    void showComments();
    void playVideo();
    // The page's article id (sign_up_rules.hpp).
    std::string articleId() const;
    // Lays the body and the form out under the header and sizes the content.
    void layoutContent();

    std::string str;
    bool isHUODONG = false;
    Json dataDictionary = Json::object();
    Json newsDictionary;
    double fontSize = 16;
    std::vector<std::string> imgArr;
    bool haveVideo = false;
    std::string playUrlString;
    long commentCount = 0;

    std::shared_ptr<KWWhiteNavigationBar> navBar;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> headerViewForTitle;
    std::shared_ptr<UILabel> titleLabel, timeLabel;
    std::shared_ptr<UIWebView> newsWebView, urlWebView;
    std::shared_ptr<UIImageView> videoImgView, playImgView;
    std::shared_ptr<nw::votes::CommentBars> bars;
    nw::votes::PopShare sharePop;
    std::shared_ptr<MPMoviePlayerViewController> moviePlayer;

private:
    void requestDetail();
    void showArticle();
    void requestVideo();
    // The form for the member signed in now.
    void loadForm();
    double formHeight_ = 0.1;
    // The form page's context (it offers "gologin"), and whether the page loading answers a form
    // the member sent.
    std::shared_ptr<JSContext> formContext_;
    bool formSent_ = false;
};
