#pragma once
// The older article page with its survey or sign-up page: the article's title, time and source,
// a video block for a video article, the body at the "font_type" size and, for a survey (type 1)
// or sign-up (type 2) article, the server's page for it right below the body; the comment list on
// the pager's second page; a bottom bar that shares and keeps the favourite, and an input bar for
// replies. No screen opens it; it is in the screen registry as "TQNewsGambitViewController" with
// "newsDictionary" (an older list's row: "id", "timenewsid", "newsId", "newsid" or "connectid";
// "tlilte", "title", "breviaryimges", "thumbnail") and optionally "isHUODONG".
//
// Calls: "get.news.detial", "get.video.detial" (video articles), "set.discuss.list",
// "set.member.collection" and "set.delete.collection"; all run off the main thread and are
// handled on it. The member comes from the session.
//
// Failure: a failed or empty detail shows the kit's reload view, whose "重新加载" asks again;
// failed favourites and comments show the server's "msg" or "服务器无响应，请稍后重试".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app-kit/share/share_view.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "news/legacy-article/gambit_rules.hpp"
#include "platform/core/json.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class TQNewsGambitViewController : public UIViewController,
                                   public TQWebViewDelegate,
                                   public UIScrollViewDelegate,
                                   public UITextFieldDelegate,
                                   public TQCommentViewControllerDelegate {
public:
    static constexpr CGFloat kBarHeight = 49;
    static constexpr CGFloat kVideoHeight = 200;
    static constexpr long kPlayMarkTag = 1213;

    ~TQNewsGambitViewController() override;

    // `initWithNewsDictionary:`: "articletype" 1 or 2 is kept as "0".
    void initWithNewsDictionary(const Json& dictionary);

    Json dataDictionary = Json::object();
    // The first record of "get.news.detial"; empty until it came.
    Json newsDictionary = Json::object();
    // The "get.video.detial" reply of a video article.
    Json videoDictionary = Json::object();
    // The comment last tapped in the list, the target of a reply.
    Json currentDictionary;
    // Saves the favourite as an activity.
    bool isHUODONG = false;
    // Reply mode: the input bar answers `currentDictionary`.
    bool isPress = false;
    double fontSize = 16;

    std::shared_ptr<KWWhiteNavigationBar> navigationBar;
    std::shared_ptr<UIScrollView> pagerScrollView, articleScrollView;
    std::shared_ptr<UIImageView> containerView, videoImageView;
    std::shared_ptr<UILabel> titleLabel, timeLabel;
    std::shared_ptr<TQWebView> bodyWebView;
    std::shared_ptr<UIWebView> surveyWebView;
    std::shared_ptr<TQCommentViewController> commentList;
    std::shared_ptr<TQReplyView> replyView, inputView;
    std::shared_ptr<UIView> overlayView;
    std::shared_ptr<ShareView> shareView;
    std::shared_ptr<MPMoviePlayerViewController> moviePlayer;
    std::shared_ptr<XTNetReloader> reloader;

    // The body's picture addresses, in order of first appearance.
    const std::vector<std::string>& imageAddresses() const { return pictures_.addresses(); }
    const std::string& bodyDocument() const { return bodyDocument_; }
    long commentCount() const { return commentCount_; }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The edit menu offers copy only; copy puts the input bar's text on the pasteboard.
    bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<void>& sender) override;

    // ---- the page's actions
    void showComment();
    void backLastViewController();
    void showShareView();
    void markThisGambit();
    void replyComment();
    void sendReply();
    void endEdit();
    void playVideo();

    // ---- TQCommentViewControllerDelegate
    void commentViewControllerSelectDataDictionary(TQCommentViewController&, const Json& dictionary) override
    {
        currentDictionary = dictionary;
    }

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    // ---- UIScrollViewDelegate
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // ---- UITextFieldDelegate
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField& textField) override;

private:
    void requestDetail();
    void detailArrived(const Json& reply);
    void render();
    void makeVideoBlock();
    void loadSurveyPage();
    void layoutArticle();
    void openInputBar();
    void setFavourite(bool selected);
    void favouriteDone(bool removing, const Json& reply);
    void commentDone(const Json& reply);
    void moveInputBar(CGFloat keyboardHeight);
    void keyboardHidden();

    nw::news::olderpage::BodyPictures pictures_;
    std::string bodyDocument_;
    long commentCount_ = 0;
    // The measured heights of the body and the survey page, once they finished loading.
    std::optional<CGFloat> bodyHeight_, surveyHeight_;
};

namespace nw::news {
// Puts "TQNewsGambitViewController" in the screen registry.
void registerGambitScreen();
}  // namespace nw::news
