#pragma once
// One citizen report: its title, source and time, its text as an HTML body whose pictures open
// the photo browser, and the official follow-ups ("受理回复": department, time, reply) under it;
// a bottom bar with back, the comments (with the count badge) and share.
//
// Routes: a row of the report list or search (registry "HHReportDetailVC", {"sourceModel": the
// report's record}) and the jump word "baoliaodetail" ({"str": the report id}).
// Calls, once when the view loads: "get.source.detial" {"sourceid", "userid" of a signed-in
// member} and "get.source.fellows" {"sourceid"}.
// Failures: a detail reply that fails or has no record in "data" shows "数据请求失败" and leaves
// the header as it was and the body empty; a failed follow-up reply the same toast and no rows.
// The body and the follow-ups are member-written HTML: a tapped link opens a body picture in the
// browser or an http(s) address in the ad web page, and loads nothing else; no native functions.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app-kit/share/share_strips.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "community/reports/models/report_records.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

namespace nw::reports {

// The body's page: the picture and font rules, the report's HTML with every picture wrapped in a
// link to itself, and the white body with 16-pixel margins. `pictures` gets the pictures'
// addresses in order.
std::string reportPageHTML(const std::string& details, CGFloat fontSize, std::vector<std::string>& pictures);
// The badge's text: the count, or "999+" from 1000 on.
std::string badgeText(std::int64_t count);
// The detail pages' bottom bar: the comment button takes the share button's place, the share
// button the like button's (hidden), and the badge follows the comment button.
void arrangeDetailBar(TQReplyView& bar, CGFloat width);
// arrangeDetailBar, then the face button calls `back`, the comment button `comment` and the share
// button `share`.
void setUpDetailBar(TQReplyView& bar, CGFloat width, std::function<void()> back, std::function<void()> comment,
                    std::function<void()> share);
// The badge shows badgeText(count) on `colour`, 16 points wide or its text's width + 8 when that
// text is wider than 16.
void showCommentBadge(UILabel& badge, std::int64_t count, const UIColor& colour);

// What a tapped body link does.
struct BodyLinkAction {
    enum class Kind { Browser, WebPage, Nothing } kind = Kind::Nothing;
    std::vector<std::string> photos;  // the browser's pictures
    std::size_t startIndex = 0;       // where the browser starts
};
// A picture among the first nine opens the browser with those nine at it; a later one with all
// the pictures at it. An "http"/"https" address (either case) opens the web page; anything else
// nothing.
BodyLinkAction bodyLinkAction(const std::vector<std::string>& pictures, const std::string& address);

}  // namespace nw::reports

class HHReportDetailVC : public UIViewController,
                         public UIWebViewDelegate,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public XXSharePopDelagate {
public:
    static constexpr const char* kClassName = "HHReportDetailVC";
    static constexpr CGFloat kHeaderHeight = 80, kBarHeight = 49;

    // Set by the opener: the list's record, or the id of a jump.
    std::shared_ptr<HHSourceModel> sourceModel;
    std::string str;

    Json dataDic;
    std::vector<std::string> imgArr;
    std::vector<std::shared_ptr<BaoLiaoDetailFellowModel>> sourcrListArray;

    std::shared_ptr<UIScrollView> bgScrollView;
    std::shared_ptr<UILabel> titleLabel, resourceLabel;
    std::shared_ptr<UIWebView> htmlWebView;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<UIView> bgView;
    std::shared_ptr<XXSharePop> sharePop;

    bool openedById() const { return !str.empty(); }
    std::string reportId() const;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- XXSharePopDelagate
    bool shareClose() override;
    bool shareOver() override;

    // ---- actions
    void setReplyViewCommentNumber(const Json& count);
    std::string HTML(const std::string& details);
    void showShareView();
    void showComment();
    void backLastViewController();

private:
    void makeHeader();
    void makeReplyView();
    void loadDetail();
    void detailArrived(const Json& reply, bool failed);
    void fellowsArrived(const Json& reply, bool failed);
    void updateContentHeight(CGFloat bottom);
    void closeShare();
};
