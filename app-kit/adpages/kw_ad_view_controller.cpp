/*
 * Loads an address in a web view and links the page to the app both ways: functions placed in its
 * script context call native screens, and a message bridge brings "oc" posts back. Three addresses
 * run through the code: the one opened, kept for sharing; the last link tapped, which sharing and
 * the reload after login use; and the one with the member token, which is what gets loaded. Page
 * calls hop to the main queue and hold the controller weakly, so a call that arrives after the
 * screen has gone does nothing. Functions, title and share picture are renewed after each finished
 * load.
 */
#include "app-kit/adpages/kw_ad_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/cookies.hpp"
#include "platform/net/url_cache.hpp"
#include "platform/ui/screen.hpp"
#include "platform/web/js_context.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {

constexpr CGFloat kAdPageBarHeight = 64;
constexpr CGFloat kAdPageShareSide = 44;
constexpr CGFloat kAdPageStatusBar = 20;

}  // namespace

std::shared_ptr<KWAdViewController> KWAdViewController::make(const std::string& url)
{
    // All three addresses are set before the view loads, because viewDidLoad clears and requests
    // them. openedURL_ is not changed afterwards, while currentURL follows link taps.
    auto page = UIViewController::make<KWAdViewController>();
    page->openedURL_ = url;
    page->currentURL = url;
    page->urlString = nw::adpages::memberAddress(url);
    page->hidesBottomBarWhenPushed = true;
    return page;
}

const std::string& KWAdViewController::requestSnippet()
{
    // Built on the first call and then shared, so the returned reference stays valid. The script
    // adds uRequest to a `choose` object the page already has instead of replacing it.
    static const std::string snippet =
        "function uRequest(type, id) { jsBridge.postNotification('oc', {type: type, id: id}); }\n"
        "var choose = window.choose || {};\n"
        "choose.uRequest = uRequest;\n"
        "window.choose = choose;\n";
    return snippet;
}

// ---- UIViewController

void KWAdViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    configureNavBars();

    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    webView = UIView::make<UIWebView>(CGRect{{0, kAdPageBarHeight}, {screen.width, screen.height - kAdPageBarHeight}});
    auto self = std::static_pointer_cast<KWAdViewController>(shared_from_this());
    // The bridge is the web view's delegate and this controller is the bridge's, so load callbacks
    // and "oc" messages both arrive through it. Snippet and delegate are in place before the first
    // load starts, so that load is covered too.
    jsBridge = JSNotificationBridge::bridgeWithDelegate(self);
    jsBridge->pageScripts = {requestSnippet()};
    webView->setDelegate(jsBridge);
    view()->addSubview(webView);

    // Clearing comes before loading; the other way round, the first request could still carry the
    // site's old cookies or be answered from the cache.
    clearWebState();
    nw::adpages::loadAddress(*webView, urlString);
    reportAdRead();
}

void KWAdViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Runs at each appearance but fills the stack only when none is set or the earlier one has
    // been destroyed, so a stack chosen by the opener is kept.
    if (!navigationPush.lock()) navigationPush = navigationController();
}

void KWAdViewController::configureNavBars()
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    navBar = TQBarView::make(CGRect{{0, 0}, {width, kAdPageBarHeight}}, "");
    std::weak_ptr<KWAdViewController> weak = std::static_pointer_cast<KWAdViewController>(shared_from_this());
    navBar->myblock = nw::weakCall(weak, &KWAdViewController::backToLast);
    view()->addSubview(navBar);

    auto share = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button sits flush right below the status bar: on a 375-point screen its x is 331, and 20
    // + 44 ends exactly at the bar's 64.
    share->setFrame(CGRect{{width - kAdPageShareSide, kAdPageStatusBar}, {kAdPageShareSide, kAdPageShareSide}});
    share->setImage(UIImage::imageNamed("share_btn"), UIControlStateNormal);
    share->addTarget(shared_from_this(), "shareWXlistdata", nw::weakCall(weak, &KWAdViewController::shareWXlistdata),
                     UIControlEventTouchUpInside);
    navBar->addSubview(share);
}

// Drops what the page's own site left behind: its cookies and the cached responses of its
// address. Other sites' cookies and the cache's capacity stay.
void KWAdViewController::clearWebState()
{
    auto& cookies = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    if (auto address = NSURL::URLWithString(currentURL)) {
        for (const auto& cookie : cookies.cookiesForURL(*address)) cookies.deleteCookie(cookie);
    }
    auto cache = NSURLCache::sharedURLCache();
    if (cache) {
        // Both spellings are dropped, as the loaded address may carry the member token while
        // currentURL does not.
        cache->removeCachedResponseForURL(currentURL);
        cache->removeCachedResponseForURL(urlString);
    }
}

void KWAdViewController::reportAdRead()
{
    Json member = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    // A missing or empty id means a guest and ends here. An id stored as a number passes and is
    // sent as it is.
    if (member.is_null() || (member.is_string() && member.get<std::string>().empty())) return;
    std::weak_ptr<KWAdViewController> weak = std::static_pointer_cast<KWAdViewController>(shared_from_this());
    TQHTTPRequest::post(Json{{"userid", member}}, kAdReadCall, "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            // The order matters: the reply is read only without an error, and its
                            // first record only once "data" is known not to be empty.
                            if (!self || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
                            self->strGold = nw::share::giftOf(reply["data"][0]);
                            // The delay counts from the reply. The page is captured weakly again,
                            // so leaving within that time lets it go and no toast appears.
                            dispatch_after(kGoldDelay, dispatch_get_main_queue(), [weak] {
                                auto page = weak.lock();
                                if (!page || !page->strGold || page->strGold->empty()) return;
                                GoldViewAlert::showInfo(*page->strGold, UIColor::blackColor(), page->view(),
                                                        kGoldVertical);
                            });
                        });
}

// ---- UIWebViewDelegate

bool KWAdViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                                    UIWebViewNavigationType type)
{
    // Only tapped links move currentURL. Redirects, form posts and loads started by script leave
    // it alone, so sharing and the login reload keep the last link the user chose.
    if (type == UIWebViewNavigationTypeLinkClicked) currentURL = request.URL().absoluteString();
    return true;
}

void KWAdViewController::webViewDidFinishLoad(UIWebView& loaded)
{
    // The context is fetched again after each load and may be null; then no functions are
    // installed, but title and picture are still read for sharing.
    context = nw::adpages::adoptPageContext(loaded);
    if (context) installFunctions();
    UrlTitle = loaded.stringByEvaluatingJavaScriptFromString("document.title");
    if (!html) html = std::make_shared<TQHTML>();
    html->setHtml(loaded.stringByEvaluatingJavaScriptFromString("document.getElementsByTagName('html')[0].innerHTML"));
    // A page without pictures resets this to empty, so the previous page's picture is not shared
    // with it.
    shareImageURL = html->imageURLs().empty() ? std::string() : html->imageURLs().front();
}

void KWAdViewController::installFunctions()
{
    using nw::adpages::onMainWith;
    using Page = KWAdViewController;
    // This controller owns the context and the context owns these functions, so a strong capture
    // would form a cycle and keep the screen alive.
    std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
    auto& page = *context;
    page["gotoanywhere"] = [weak](const JSArguments& arguments) {
        onMainWith<Page>(weak, [arguments](const std::shared_ptr<Page>& self) {
            nw::adpages::openGoodsDetail(self->navigationController(), arguments);
        });
    };
    page["urlshare"] = [weak](const JSArguments& arguments) {
        onMainWith<Page>(weak, [arguments](const std::shared_ptr<Page>&) { nw::adpages::openHandedShare(arguments); });
    };
    page["share"] = [weak](const JSArguments&) {
        onMainWith<Page>(weak, [](const std::shared_ptr<Page>& self) { self->shareWXlistdata(); });
    };
    page["gologin"] = [weak](const JSArguments&) {
        onMainWith<Page>(weak, [weak](const std::shared_ptr<Page>& self) {
            if (TQUser::isLogin()) return;
            // After login the token is put on currentURL, not on the address first opened, so a
            // guest who followed a link returns to that page as a member.
            nw::adpages::loginThenReload(self->navigationController(), [weak] {
                auto page = weak.lock();
                if (!page || !page->webView) return;
                page->urlString = nw::adpages::memberAddress(page->currentURL);
                nw::adpages::loadAddress(*page->webView, page->urlString);
            });
        });
    };
    page["ordergoods"] = [weak](const JSArguments& arguments) {
        onMainWith<Page>(weak, [arguments](const std::shared_ptr<Page>& self) {
            nw::adpages::openOrderConfirmation(self->navigationController(), arguments);
        });
    };
    page["goback"] = [weak](const JSArguments&) {
        onMainWith<Page>(weak, [](const std::shared_ptr<Page>& self) { self->goBackInPage(); });
    };
}

void KWAdViewController::goBackInPage()
{
    // Steps back in the web history if there is any. The house channel page skips this and leaves
    // the screen even when it has history.
    if (webView && webView->canGoBack() && UrlTitle != kHouseChannelTitle) {
        webView->goBack();
        return;
    }
    backToLast();
}

// ---- JSNotificationBridgeDelegate

void KWAdViewController::didReceiveNotification(JSNotificationBridge&, const std::string& name, const Json& userInfo,
                                                UIWebView&)
{
    if (name != "oc" || !userInfo.is_object()) return;
    auto navigation = navigationPush.lock();
    if (!navigation) return;
    // The type is tested as a string before it is compared, so a message with a missing or numeric
    // type falls through to the seller screen.
    const bool goods = userInfo.value("type", Json()).is_string() && userInfo["type"] == "goodsdetail";
    nw::adpages::pushRegisteredScreen(navigation, goods ? "GoodsDetailViewController" : "SellerDetailViewController",
                                      {{"dataDic", userInfo}});
}

// ---- actions

void KWAdViewController::backToLast()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void KWAdViewController::shareWXlistdata()
{
    // The title is empty until a load has finished, or when the page has none; the default title
    // then stands in.
    nw::adpages::openPageShare(openedURL_, UrlTitle.empty() ? nw::share::kAdShareTitle : UrlTitle, currentURL,
                               shareImageURL);
}
