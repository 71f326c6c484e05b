#pragma once
// "奖品一览", the older overview of one draw: a carousel of its pictures (a tap opens the sponsor's
// "商户详情"), the state button ("即将开始", "进行中" which opens the shake screen after the checks
// of a member who may draw, "已结束"), the prizes with their quantities, the introduction as HTML
// and the strip "中奖名单" to the winners. Opened by the typed jump "drawdetail" for a draw not
// running (and with state 3 by the square), and by the older shake screen with state 1.
//
// Calls: "get.draw.detail" {"DrawId"} with the HUD "正在加载数据"; a failure or a bad reply shows
// "网络不给力呀" and keeps the opener's state. An empty "data" reads as a detail without keys.
// With pictures on Wi-Fi only, the carousel keeps its pages without pictures off Wi-Fi. The HTML
// is shown, never followed.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/carousels/qj_circulate.hpp"

class PrizeBrowseViewController : public BaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UIWebViewDelegate,
                                  public QJCirculateImageDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    // ---- QJCirculateImageDelegate
    void circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                            std::function<void()> finish) override;
    void circulateImageDidClick(long index) override;

    // ---- actions
    void btnClickedOnPrizeBrowse();
    void btnClickedForShake();
    // Lays the footer out for an introduction whose page is `contentHeight` high.
    void layoutFooter(CGFloat contentHeight);
    // Shows the detail record (the first of "data"; none reads as a record without keys).
    void showDetail(const Json* first);

    double PrizeID = 0;
    int stateType = 0;
    int prizeGone = 0;
    int merShakeID = 0;
    std::vector<Json> arrTable;
    std::vector<std::string> arrBanner;

    std::shared_ptr<UITableView> tableViewDefault;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UIView> headView, footerView, imgView;
    std::shared_ptr<UIButton> seeWinList, btnState;
    std::shared_ptr<QJCirculateImage> carousel;

private:
    void initViewsForState();
};
