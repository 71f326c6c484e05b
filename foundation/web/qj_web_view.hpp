#pragma once
// The app's web views.
//
// QJWebView hooks the JavaScript message bridge onto itself: the caller sets its own delegate,
// then registers; the bridge becomes the web view's delegate, passes on every call it does not
// consume to that delegate, and lives as long as the delegate does. Pages see the bridge only when
// their origin is on the web views' script allow-list (UIWebView::setScriptOriginAllowList); messages
// of other pages are consumed and ignored. Registering with an app name also adds the app's mark
// to the agent of every web view made afterwards in the process.
//
// TQWebView does not scroll itself (its owner may turn scrolling on) and reports the member's drags
// to its delegate.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/web/message_bridge.hpp"
#include "platform/web/web_view.hpp"

class QJWebView : public UIWebView {
public:
    // Set by the owner; nothing reads it.
    bool isloadBridge = false;
    // The delegate the web view had when the bridge was registered.
    std::weak_ptr<UIWebViewDelegate> webViewDelegate;

    // Without a delegate nothing happens.
    void registerBridge();
    // Adds " <app>/<version> Platform/<platform>" to the agent (once), then registers the bridge.
    void registerBridgeWithAppName(const std::string& appName, const std::string& version,
                                   const std::string& platform = "__QJIOS__");

    // These go to the bridge of `webViewDelegate`; without one they do nothing.
    void registerHandler(const std::string& name, WebViewJavascriptBridge::Handler handler);
    void callHandler(const std::string& name, const Json& data = Json(),
                     WebViewJavascriptBridge::ResponseCallback responseCallback = nullptr);

    // The bridge kept with a delegate; null when none was registered for it.
    static std::shared_ptr<WebViewJavascriptBridge> bridgeForDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate);
};

class TQWebView;

// The drags of a TQWebView; each does nothing unless overridden.
class TQWebViewDelegate : public UIWebViewDelegate {
public:
    virtual void willScrollWebView(TQWebView&) {}
    virtual void didScrollWebView(TQWebView&) {}
    virtual void endScrollWebView(TQWebView&) {}
};

class TQWebView : public UIWebView {
public:
    // Scrolling off, clear background, drags reported to a TQWebViewDelegate.
    void initWithFrame(CGRect frame) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;

private:
    void report(void (TQWebViewDelegate::*callback)(TQWebView&));
};

namespace nw {
// For a web view that shows HTML its owner loads (a reply's body, a description, a rule page),
// asked from shouldStartLoadWithRequest: whether the navigation is one the page started itself
// without a reader's tap on a link (a script's location, at once or on a timer, a frame's address,
// a sent form), which must not replace what the owner loaded. Logs the refusal under `shownAs`.
// The owner's own loads and tapped links are not refused here.
bool refusesNavigationStartedByPage(const UIWebView& webView, UIWebViewNavigationType type, std::string_view shownAs);
}  // namespace nw
