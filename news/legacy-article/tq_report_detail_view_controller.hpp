#pragma once
// The older citizen-report page: a report's title, time, videos and body on the first page of a
// pager, the comment list on the second (reached by swiping), a bottom bar with share and
// favourite, and an input bar for a comment. No screen opens it; it is in the screen registry as
// "TQReportDetailViewController" with "dataDictionary" (a report row: "sourceid", "newsId",
// "title", "image") and optionally "reportType".
//
// Calls: "get.source.detial" (the detail in "data"[0]), "set.source.reply", "set.member.collection";
// all run off the main thread and are handled on it. The member comes from the session.
//
// Failure: a failed or empty detail shows the kit's reload view, whose "重新加载" asks again.
#include <memory>
#include <string>
#include <vector>

#include "app-kit/share/share_view.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "platform/core/json.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "news/legacy-article/report_detail_rules.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class TQReportDetailViewController : public UIViewController,
                                     public UIWebViewDelegate,
                                     public UIScrollViewDelegate,
                                     public UITextFieldDelegate {
public:
    static constexpr CGFloat kBarHeight = 49;
    static constexpr long kPlayMarkTag = 1213;

    // `initWithDataDictionary:` and `initWithDataDictionary:reportType:`.
    void initWithDataDictionary(const Json& dictionary, long type = 0);

    Json dataDictionary = Json::object();
    Json detailDictionary = Json::object();
    long reportType = 0;
    double fontSize = 16;

    std::shared_ptr<KWWhiteNavigationBar> navigationBar;
    std::shared_ptr<UIScrollView> pagerScrollView, pageScrollView;
    std::shared_ptr<UIImageView> headerView;
    std::shared_ptr<UILabel> titleLabel, timeLabel;
    std::shared_ptr<UIWebView> bodyWebView;
    std::vector<std::shared_ptr<UIButton>> videoButtons;
    std::shared_ptr<TQCommentViewController> commentList;
    std::shared_ptr<TQReplyView> replyView, inputView;
    std::shared_ptr<UIView> overlayView;
    std::shared_ptr<ShareView> shareView;
    std::shared_ptr<MPMoviePlayerViewController> moviePlayer;
    std::shared_ptr<XTNetReloader> reloader;

    // The body's picture addresses, in order of first appearance, kept for the screen's life.
    const std::vector<std::string>& imageAddresses() const { return body_.addresses(); }
    const std::string& bodyDocument() const { return bodyDocument_; }
    long commentCount() const { return commentCount_; }

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- the page's steps and actions
    void tableViewReloadData(const Json& reply);
    void setContentString();
    void reSetViewFrame();
    void changeFontSize(UIGestureRecognizerState state, CGFloat scale);
    void playVedio(long index);
    void showComment();
    void showShareView();
    void markThisReport();
    void beginReply();
    void sendReply();
    void endEdit();
    void backLastViewController();

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    // ---- UIScrollViewDelegate
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;

    // ---- UITextFieldDelegate
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(UITextField&) override { return false; }

private:
    void requestDetail();
    void showReloader();
    void placeVideoButtons(CGFloat top, CGFloat width);

    nw::news::reportdetail::Body body_;
    std::string bodyDocument_;
    long commentCount_ = 0;
    double pinchStart_ = 16;
    CGFloat pinchOffset_ = 0;
};

namespace nw::news {
// Puts "TQReportDetailViewController" in the screen registry.
void registerReportDetailScreen();
}  // namespace nw::news
