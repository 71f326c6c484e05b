#pragma once
// "我的等级": the signed-in member's avatar, nickname, the "Lv" tag coloured by level, the badge of
// tier icons, the bar from the member's points ("itegral") toward the level's end ("maxintegral")
// with "还有…分升级", and the server's three explanations ("get.member.levelinfo": "memberupgrade",
// "different" as text, "integrallevel" as a page as high as its content). The header reads the
// member record as stored when the screen loads. A failed "get.member.levelinfo" shows the kit's
// reload view under the header.
//
// With `TQtype` 1 the same screen is "金币记录": the member's gold records ("get.member.scorelog"
// {"userid", "pageindex", "pagesize" "20"}), pulled to refresh and paged by load-more; a failed
// page shows "获取数据失败" and keeps the records and the page number.
//
// Opened by the profile's "我的等级" rows (registry "MyLevelViewController", `TQtype` as an
// argument, 0 when absent).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

class KWNavigationBar;
class TQLevelView;
class XTNetReloader;

class MyLevelViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "MyLevelViewController";
    static constexpr CGFloat kHeaderHeight = 200;

    long TQtype = 0;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;

    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UIWebViewDelegate: the level rules are the reply's HTML, which may not navigate away by itself.
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    // The rules page's row takes the loaded page's height.
    void webViewDidFinishLoad(UIWebView& webView) override;

    // ---- the screen's own
    void loadLevelInfo();
    void loadScores(long page);
    // The explanation texts' row height: 80, or 80 + (text height − 14) for a taller text.
    static CGFloat textRowHeight(const std::string& text);

    Json infoDic;
    std::vector<std::string> titles;  // empty until "get.member.levelinfo" answers
    std::string memberupgrade, different, integrallevel;
    Json scores = Json::array();
    long pageIndex = 1;

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIView> headerView;
    std::shared_ptr<UIImageView> avatar, fill, marker;
    std::shared_ptr<UILabel> nickname, missingLabel, currentLabel, nextLabel;
    std::shared_ptr<UIButton> levelTag;
    std::shared_ptr<TQLevelView> badge;
    std::shared_ptr<XTNetReloader> reloader;
    // "integrallevel" as a page (made with its row) and the page's height once loaded (0 before).
    std::shared_ptr<UIWebView> rulesPage;
    CGFloat rulesPageHeight = 0;

private:
    void makeHeader();
    void makeScoreList();
    bool loadingScores_ = false;
};

namespace nw::gold {
void registerLevelScreens();
}  // namespace nw::gold
