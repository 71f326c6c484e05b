/*
 * Keeps message bridges in a process-wide map keyed by the delegate's address and finds them again
 * through the delegate a web view remembers weakly. Registering has to come first: adding or
 * calling a handler looks the bridge up and does nothing when there is none. The second web view
 * class passes its drag callbacks through one helper to its delegate, and a free function tells
 * owners when to refuse a navigation.
 */
#include "foundation/web/qj_web_view.hpp"

#include <map>

#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"

namespace {

// Each bridge is kept with its delegate object for as long as that object lives.
struct Association {
    // Weak, so the map does not keep the delegate alive and can tell when its entry is stale.
    std::weak_ptr<UIWebViewDelegate> delegate;
    std::shared_ptr<WebViewJavascriptBridge> bridge;
};

// Drops entries of dead delegates on each access, before any lookup, because a new delegate may be
// allocated at a freed address and would otherwise find the old bridge. The map's hold on a bridge
// therefore ends at the next access after its delegate dies.
std::map<const UIWebViewDelegate*, Association>& associations()
{
    static std::map<const UIWebViewDelegate*, Association> all;
    for (auto it = all.begin(); it != all.end();) it = it->second.delegate.expired() ? all.erase(it) : std::next(it);
    return all;
}

}  // namespace

std::shared_ptr<WebViewJavascriptBridge> QJWebView::bridgeForDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate)
{
    if (!delegate) return nullptr;
    auto& all = associations();
    auto found = all.find(delegate.get());
    return found == all.end() ? nullptr : found->second.bridge;
}

void QJWebView::registerBridge()
{
    auto current = delegate();
    if (!current) return;
    // Remembered before the bridge takes over as the web view's delegate, since the handler
    // methods look the bridge up by this original object.
    webViewDelegate = current;
    auto self = std::static_pointer_cast<UIWebView>(sharedView());
    auto bridge = WebViewJavascriptBridge::bridgeForWebView(self, current);
    associations()[current.get()] = Association{current, bridge};
}

void QJWebView::registerBridgeWithAppName(const std::string& appName, const std::string& version,
                                          const std::string& platform)
{
    // A throwaway view, made only to read the agent now in effect, including a mark that an
    // earlier call added.
    auto probe = UIView::make<UIWebView>(CGRectZero);
    std::string agent = probe->userAgent();
    std::string mark = " " + appName + "/" + version + " Platform/" + platform;
    // With "News", "2.1" and the default platform the mark is " News/2.1 Platform/__QJIOS__". A
    // repeated call finds it at the end and adds nothing; another version does not match and is
    // appended after it.
    if (!agent.ends_with(mark)) agent += mark;
    NSUserDefaults::standardUserDefaults().registerDefaults(Json{{"UserAgent", agent}});
    registerBridge();
}

void QJWebView::registerHandler(const std::string& name, WebViewJavascriptBridge::Handler handler)
{
    if (auto bridge = bridgeForDelegate(webViewDelegate.lock())) bridge->registerHandler(name, std::move(handler));
}

void QJWebView::callHandler(const std::string& name, const Json& data,
                            WebViewJavascriptBridge::ResponseCallback responseCallback)
{
    if (auto bridge = bridgeForDelegate(webViewDelegate.lock()))
        bridge->callHandler(name, data, std::move(responseCallback));
}

void TQWebView::initWithFrame(CGRect frame)
{
    UIWebView::initWithFrame(frame);
    scrollView()->setScrollEnabled(false);
    setBackgroundColor(UIColor::clearColor());
}

void TQWebView::report(void (TQWebViewDelegate::*callback)(TQWebView&))
{
    // A missing delegate, or one that is not a TQWebViewDelegate, is skipped. The local shared
    // pointer keeps the listener alive during its callback.
    if (auto listener = std::dynamic_pointer_cast<TQWebViewDelegate>(delegate())) ((*listener).*callback)(*this);
}

void TQWebView::scrollViewWillBeginDragging(UIScrollView&) { report(&TQWebViewDelegate::willScrollWebView); }

void TQWebView::scrollViewDidScroll(UIScrollView&) { report(&TQWebViewDelegate::didScrollWebView); }

void TQWebView::scrollViewDidEndDragging(UIScrollView&, bool) { report(&TQWebViewDelegate::endScrollWebView); }

bool nw::refusesNavigationStartedByPage(const UIWebView& webView, UIWebViewNavigationType type,
                                        std::string_view shownAs)
{
    if (type == UIWebViewNavigationTypeLinkClicked || !webView.navigationStartedByPage()) return false;
    // The length is passed with the text because a string_view need not end in a zero byte.
    NSLog("%.*s: a navigation the page started was refused", static_cast<int>(shownAs.size()), shownAs.data());
    return true;
}
