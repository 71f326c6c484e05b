/*
 * Runs a city-service page in a web view and lets a PageBridge handle what the page asks of the
 * client. initViews() configures the bridge, opens the address through it and covers the web view
 * until a load ends. The web view callbacks then feed the bridge, and its share requests come back
 * to shareGoods() and shareWXlistdata(). The page's title, its picture list and the opened address
 * are the state these steps share.
 */
#include "search/city/rq_vegetables_view_controller.hpp"

#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "news/legacy-article/web_pages.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/screen.hpp"
#include "foundation/tools/unit.hpp"

namespace {

constexpr CGFloat kVegetablesBarHeight = 64;

}  // namespace

std::shared_ptr<RQVegetablesViewController> RQVegetablesViewController::initWithURL(const std::string& url)
{
    auto page = UIViewController::make<RQVegetablesViewController>();
    page->urlString = url;
    page->hidesBottomBarWhenPushed = true;
    return page;
}

std::string RQVegetablesViewController::publicAddress(const std::string& address)
{
    // A query of uid=5&id=7 keeps only id=7, so a shared address does not carry the member's id to
    // others.
    return nw::withoutQueryItems(address, {"uid", "userid"});
}

// ---- UIViewController

void RQVegetablesViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void RQVegetablesViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Whatever hid the status bar while this page was up, the next screen starts with it visible.
    UIApplication::sharedApplication()->setStatusBarHidden(false);
}

// ---- BaseViewController

void RQVegetablesViewController::initViews()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGRect below{0, kVegetablesBarHeight, screen.width, screen.height - kVegetablesBarHeight};
    webView = UIView::make<UIWebView>(below);
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(webView);

    bridge = std::make_shared<nw::news::PageBridge>();
    bridge->page = sharedAs<UIViewController>();
    bridge->webView = webView;
    bridge->withOrderGoods = false;
    // The page owns the bridge, so the bridge's share handlers hold the page weakly; strong
    // pointers would keep both alive for good.
    std::weak_ptr<RQVegetablesViewController> weak = sharedAs<RQVegetablesViewController>();
    bridge->urlShare = nw::weakForward(weak, &RQVegetablesViewController::shareGoods);
    bridge->sharePage = nw::weakCall(weak, &RQVegetablesViewController::shareWXlistdata);
    bridge->leave = bridge->popsPage();
    // Both copies are taken before open(), because urlString is replaced below by the address the
    // bridge actually opened. They go on holding the address as it was given.
    urlStr = urlString;
    currentURL = urlString;
    bridge->open(urlString);
    newUrlStr = bridge->newUrlStr;
    if (!newUrlStr.empty()) urlString = newUrlStr;

    // The layer leaves the bar uncovered, so the page can always be left.
    nw::news::addLoadingCover(*view(), below, kLoadingLayerTag, activityIndicator);
    // Nothing to load (no web address): nothing to wait for.
    if (newUrlStr.empty()) removeLoadingLayer();
}

// ---- UIWebViewDelegate

bool RQVegetablesViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                                            UIWebViewNavigationType)
{
    // Uses the title of the last finished load, which is empty before the first one. imgUrlArr is
    // handed over to the bridge and is also what the photo browser methods read. The request
    // itself goes ahead in either case.
    if (bridge) bridge->openFloorPlanPicture(UrlTitle, request.URL().absoluteString(), imgUrlArr);
    return true;
}

void RQVegetablesViewController::webViewDidStartLoad(UIWebView&)
{
    if (activityIndicator) activityIndicator->startAnimating();
}

void RQVegetablesViewController::webViewDidFinishLoad(UIWebView& loaded)
{
    // The bridge must process the page first, since its title is copied on the next line; a page
    // without one leaves UrlTitle empty.
    bridge->pageFinished(loaded);
    UrlTitle = bridge->title.value_or("");
    removeLoadingLayer();
}

void RQVegetablesViewController::didFailLoadWithError(UIWebView&, const nw::HttpError& error)
{
    NSLog("city-service page did not load: %s", error.description.c_str());
    removeLoadingLayer();
}

void RQVegetablesViewController::removeLoadingLayer()
{
    // The tag must be the one given to addLoadingCover().
    nw::news::removeLoadingCover(*view(), kLoadingLayerTag, activityIndicator.get());
}

// ---- PhotoBrowserDelegate

std::optional<nw::PhotoBrowserPhoto> RQVegetablesViewController::photoAtIndex(nw::PhotoBrowser&, std::size_t index)
{
    if (index >= imgUrlArr.size()) return std::nullopt;
    return imgUrlArr[index];
}

// ---- sharing

std::shared_ptr<ShareView> RQVegetablesViewController::shareGoods(const std::vector<std::string>& values)
{
    auto value = [&values](std::size_t index) { return index < values.size() ? values[index] : std::string(); };
    // The page sends address, title, text, picture, while the share call takes text, title,
    // address, picture: {"A", "T", "X", "P"} becomes ("X", "T", "A", "P").
    return nw::adpages::openPageShare(value(2), value(1), value(0), value(3));
}

std::shared_ptr<ShareView> RQVegetablesViewController::shareWXlistdata()
{
    // newUrlStr may hold the member's token, so it is stripped before it is used, here both as the
    // text and as the link.
    const std::string address = publicAddress(newUrlStr);
    const std::string title = bridge && bridge->title ? *bridge->title : std::string(nw::share::kAdShareTitle);
    return nw::adpages::openPageShare(address, title, address, bridge ? bridge->shareImageURL : std::string());
}
