#pragma once
// The paper's web forum.
// - BBSDetialViewController: the topics of one forum, natively ("get.bbs.topiclist" with
//   "forumId" = the column's "bbsid", "pageIndex" 20 and the page counter as "pageSize", both
//   numbers, as the forum's API has them; a later page replaces the list). A topic's block is its
//   row (poster, group, date, reply count, title or "暂无评论内容") and, when it has replies, the
//   first reply and "查看更多评论内容"; any of them opens the topic's page. Opened from a column
//   page's forum button (registry, {"bbsURL": the "bbsid", "BBSName": the "bbscolumnname"}). A
//   failed call shows "网络不给力呀" and keeps the list; a failed page is asked again.
// - BBSViewController "更多评论": one forum page in a web view, entered by the single sign-on
//   (the member's nickname, "" for a guest).
// - CommunityViewController: the forum's front page full-screen for members (the third column of
//   "get.nextcolumn.list" for "mobilecolumnid" 0 names it); a guest is asked to log in, and a
//   refusal or a failed call shows the picture with "点击重新加载". Pushed over another screen
//   (not the root of its stack, as a tab hosts it) it goes back by a button over the page.
// The sign-on address carries the forum's key and secret: it is read once right after it is made,
// removed from the user defaults and never logged. Only http and https pages are signed on to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/lists/pull_pages.hpp"

class KWNavigationBar;

namespace nw::interaction {
// Builds the sign-on address for the page (key and secret from the settings), takes it from the
// user defaults and removes it there; none for a page that is not http or https.
std::optional<std::string> forumSignOnAddress(const std::string& userName, const std::string& backUrl);
// The signed-in member's nickname ("Nolvet" of the stored member), else `guest`.
std::string forumUserName(const std::string& guest);
}  // namespace nw::interaction

class BBSCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& topic);
    double cellHeight = 0;
    std::shared_ptr<UIImageView> userIMG;
    std::shared_ptr<UILabel> userNameLabel, levelLable, dateLabel, contentLabel, numberLable;
    std::shared_ptr<UIView> line;
};

class BBSCell1 : public UITableViewCell {
public:
    static constexpr CGFloat kMeasureWidth = 265;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& reply);
    double cellHeight = 0;
    std::shared_ptr<UILabel> userNameLabel, contentLabel;
    std::shared_ptr<UIView> line;
};

class BBSDetialViewController : public UIViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public nw::PullPages {
public:
    static constexpr const char* kClassName = "BBSDetialViewController";
    static constexpr long kTopicsPerPage = 20;

    std::string bbsURL;
    std::string BBSName;
    std::vector<Json> dataArray;
    // The page last taken (0 before the first).
    long pageSize = 0;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<PullTableView> myTableView;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(dataArray.size()); }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- nw::PullPages
    void loadPulledPage(bool more) override;

    void refershData() { load(1); }
    void loadMoreData() { load(pageSize + 1); }

private:
    void load(long page);
};

class BBSViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "BBSViewController";
    static constexpr const char* kTitle = "更多评论";
    std::string bbsURL;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIWebView> webView;

    // ---- UIViewController
    void viewDidLoad() override;
    // Signs on to the topic's page and loads it.
    void refersh();
};

class CommunityViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "CommunityViewController";
    static constexpr const char* kGuestName = "游客";
    ~CommunityViewController() override;

    std::shared_ptr<UIWebView> webView;
    std::string name;
    bool appeareCheck = false, stateForCheck = false, checkS = false;
    std::weak_ptr<UIImageView> wellcomImgV;
    std::shared_ptr<UIButton> reloadBtn;
    // Shown only when the page is pushed over another screen.
    std::shared_ptr<UIButton> backBtn;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;

    void isLogin();
    void checkLogin();
    void configureWebViews();
    void loadURL();
    void fixBug();
    void clikedReloadButton();
    // Where the page starts: under the status strip, or under the back button when pushed.
    CGFloat pageTop() const;

private:
    void removePlaceholder();
};

namespace nw::interaction {
void registerForumScreens();
}  // namespace nw::interaction
