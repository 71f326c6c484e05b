#pragma once
// KWAdViewController: an outside or advertising address inside the app (http and https only),
// under a white bar with a back button and a share button. Opened by the news jump manager for a
// row with an outside link (registry name "KWAdViewController", argument "URL"), by the discover
// and square pictures, and by links in article pages.
//
// Opening it: the cookies of the page's host and the cached responses of its address are dropped
// (other sites' cookies and the shared cache stay); a signed-in member's address gets the
// member-id token (own hosts only), and "set.adread.add" is sent with the stored "userid"; a
// reply whose first record has a "gift" shows the gold toast 2.0 s after the reply (half-way down
// the page). Guests send nothing; a failed reply shows nothing.
//
// After each completed load the page gets six functions (gotoanywhere, urlshare, share, gologin,
// ordergoods, goback) and the message bridge with the snippet uRequest(type, id), which posts "oc"
// ("goodsdetail" opens the goods detail, any other type the merchant detail, on `navigationPush`).
// Only pages on the web views' script allow-list get them; other pages show, but their calls
// reach nothing.
//
// Sharing the page: the address as opened (without the member token) with the download suffix,
// the page title (or "来自Tarnwick分分享"), the last link tapped, the page's first picture.
#include <memory>
#include <optional>
#include <string>

#include "foundation/tools/html_text.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/message_bridge.hpp"
#include "platform/web/web_view.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class KWAdViewController : public UIViewController, public JSNotificationBridgeDelegate {
public:
    static constexpr double kGoldDelay = 2.0;
    static constexpr double kGoldVertical = 0.5;
    static constexpr const char* kAdReadCall = "set.adread.add";
    // The page whose "goback" always leaves the screen.
    static constexpr const char* kHouseChannelTitle = "Tarnwick 房产频道";

    // `initWithURL:`.
    static std::shared_ptr<KWAdViewController> make(const std::string& url);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UIWebViewDelegate (through the bridge)
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    // ---- JSNotificationBridgeDelegate
    void didReceiveNotification(JSNotificationBridge& bridge, const std::string& name, const Json& userInfo,
                                UIWebView& webView) override;

    // ---- actions
    void backToLast();
    // The bar's share button and the page's "share".
    void shareWXlistdata();

    std::string currentURL;
    std::string UrlTitle;
    std::string shareImageURL;
    std::shared_ptr<TQHTML> html;
    std::shared_ptr<JSContext> context;
    std::shared_ptr<JSNotificationBridge> jsBridge;
    // The stack "oc" messages push onto; the page's own stack unless the opener set another.
    std::weak_ptr<UINavigationController> navigationPush;
    std::string urlString;
    std::shared_ptr<UIWebView> webView;
    std::optional<std::string> strGold;
    std::shared_ptr<TQBarView> navBar;

    // The page's snippet, run after the bridge's own script.
    static const std::string& requestSnippet();

private:
    void configureNavBars();
    void clearWebState();
    void reportAdRead();
    void installFunctions();
    void goBackInPage();

    std::string openedURL_;
};
