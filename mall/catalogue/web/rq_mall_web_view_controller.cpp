/*
 * Keeps the mall home in a web view across showings and decides at each return whether to load
 * again. shownBefore_ passes over the first showing, isGoOnShopping lets one showing pass after a
 * notification has already started a load, and currentURL is the address that a "reloadPage"
 * notification loads. A loading view covers the page until the first load finishes.
 */
#include "mall/catalogue/web/rq_mall_web_view_controller.hpp"

#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/window.hpp"

namespace {
constexpr CGFloat kMallPageStatusBar = 20, kMallDimming = 0.8;
constexpr const char* kShared = "分享成功!";
}  // namespace

RQMallWebViewController::~RQMallWebViewController()
{
    // The centre knows this observer by its raw address, so the entry has to go before the object
    // does.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (webView) webView->setDelegate(nullptr);
}

void RQMallWebViewController::viewDidLoad()
{
    nw::mall::MallWebPage::viewDidLoad();
    using nw::mall::screenH, nw::mall::screenW;
    view()->setBackgroundColor(UIColor::whiteColor());
    makeWebView(CGRectMake(0, kMallPageStatusBar, screenW(), screenH() - kMallPageStatusBar));
    hudView = UIView::make<RQLoadingView>(CGRectMake(0, kMallPageStatusBar, screenW(), screenH() - kMallPageStatusBar));
    view()->addSubview(hudView);
    loadAddress(nw::adpages::memberAddress(nw::mall::mallHomeAddress()));
    // A strong pointer here would let the notification centre keep the page alive, and the
    // destructor that removes the observer would not run.
    std::weak_ptr<RQMallWebViewController> weak = sharedAs<RQMallWebViewController>();
    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakForward(weak, &RQMallWebViewController::refreshMallView), kRefreshNotification);
}

void RQMallWebViewController::viewWillAppear(bool animated)
{
    nw::mall::MallWebPage::viewWillAppear(animated);
    // Tested before shownBefore_, so a flag set ahead of the first showing uses up that showing,
    // and the next one still counts as the first.
    if (isGoOnShopping) {
        isGoOnShopping = false;
        return;
    }
    // The first showing follows the load the view started itself.
    if (!shownBefore_) {
        shownBefore_ = true;
        return;
    }
    if (webView && webView->request()) webView->reload();
}

bool RQMallWebViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                                         UIWebViewNavigationType navigationType)
{
    // Only a tapped link changes the page address; redirects and loads started by the app leave it
    // as it was.
    if (navigationType == UIWebViewNavigationTypeLinkClicked) currentURL = request.URL().absoluteString();
    return true;
}

void RQMallWebViewController::leavePage()
{
    auto navigation = navigationController();
    // Pops only when this page is on top with another beneath it. As the root of its stack it has
    // nothing to pop to, so the presentation is closed instead.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController().get() == this) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    closePresentation();
}

void RQMallWebViewController::didInstallFunctions()
{
    if (!hudView) return;
    hudView->closeImgViewAnimotion();
    hudView.reset();
}

// The presence of "reloadPage" picks the branch and its value only sets the flag: {"reloadPage":
// 0} still loads the page address but leaves the next showing free to reload. With neither key the
// mall home is loaded and the flag stays as it was.
void RQMallWebViewController::refreshMallView(const NSNotification& notification)
{
    const Json& info = notification.userInfo;
    if (info.is_object() && info.contains("goOnShopping"))
        isGoOnShopping = nw::mall::integerOf(info["goOnShopping"]) != 0;
    if (info.is_object() && info.contains("reloadPage")) {
        isGoOnShopping = nw::mall::integerOf(info["reloadPage"]) != 0;
        loadAddress(currentURL.empty() ? nw::mall::mallHomeAddress() : currentURL);
        return;
    }
    loadAddress(nw::mall::mallHomeAddress());
}

void RQMallWebViewController::shareGoods(const std::vector<std::string>& texts)
{
    // The key window is the host, so the dimming also covers what lies outside this page's view.
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (texts.size() < 4 || !window) return;
    openSharePop(window, texts, texts[2] + "\n", "", kMallDimming);
}

bool RQMallWebViewController::shareOver()
{
    bgViewClickedDismissShare();
    TQTool::showAlert(kShared);
    return true;
}
