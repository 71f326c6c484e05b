#pragma once
// Message bridges between a page and the app, carried by navigations to a scheme of their own that
// never load.
//
// WebViewJavascriptBridge: named handlers both ways with answers.
//   The bridge makes itself the web view's delegate and passes every call it does not consume to
//   the delegate given at creation. After each finished load of a page whose host is on the script
//   allow-list, it injects its page script, which defines window.__QJBridgeProvider__
//   (registerHandler(name, handler), callHandler(name[, data][, responseCallback])) and calls the
//   functions a page left in __QJBridgeHandle__ with it. A page sends by queueing a message and
//   pointing a hidden frame at "bridgescheme://__QUEUE_MESSAGE__"; the bridge then fetches the
//   queue as JSON. "bridgescheme://__BRIDGE_LOADED__" injects the script (which does nothing when
//   present). Every "bridgescheme" navigation is consumed. Messages are objects with "handlerName",
//   "data", "callbackId", "responseId" and "responseData"; page-side callback ids read
//   "cb_<counter>_<milliseconds>", the app's "objc_call_<counter>". A message for a handler nobody
//   registered is consumed and ignored. Pages off the allow-list get no script and no delivery.
//
// JSNotificationBridge: named notifications from the page.
//   After each finished load of an allowed page it injects an object jsBridge with
//   postNotification(name, userInfo) and popNotificationObject(number), then the extra scripts the
//   app gave it. postNotification keeps the message and navigates to
//   "jsbridge://PostNotificationWithId-<number>"; the bridge cancels that navigation, evaluates
//   "jsBridge.popNotificationObject(<number>)" and hands the JSON's "name" and "userInfo" to its
//   delegate. Every other navigation reaches the delegate's own web-view methods.
//
// All of it runs on the main thread; an answer given on another thread is carried to main.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/web/web_view.hpp"

class WebViewJavascriptBridge : public UIWebViewDelegate, public std::enable_shared_from_this<WebViewJavascriptBridge> {
public:
    using ResponseCallback = std::function<void(const Json& responseData)>;
    using Handler = std::function<void(const Json& data, ResponseCallback responseCallback)>;

    static constexpr const char* kScheme = "bridgescheme";
    static constexpr const char* kQueueHasMessage = "__QUEUE_MESSAGE__";
    static constexpr const char* kBridgeLoaded = "__BRIDGE_LOADED__";

    static std::shared_ptr<WebViewJavascriptBridge> bridgeForWebView(const std::shared_ptr<UIWebView>& webView,
                                                                     const std::shared_ptr<UIWebViewDelegate>& webViewDelegate);

    void registerHandler(const std::string& name, Handler handler);
    void callHandler(const std::string& name, const Json& data = Json(), ResponseCallback responseCallback = nullptr);

    // The page script the bridge injects.
    static const std::string& pageScript();

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

private:
    void inject(UIWebView& webView);
    void flushQueue(UIWebView& webView);
    void dispatch(const Json& message);
    void send(Json message);
    bool pageAllowed(UIWebView& webView) const;

    std::weak_ptr<UIWebView> webView_;
    std::weak_ptr<UIWebViewDelegate> webViewDelegate_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, ResponseCallback> responseCallbacks_;
    // Messages for the page before its script is in.
    std::vector<Json> startupQueue_;
    bool injected_ = false;
    long nextCallbackId_ = 1;
};

class JSNotificationBridge;

class JSNotificationBridgeDelegate : public UIWebViewDelegate {
public:
    virtual void didReceiveNotification(JSNotificationBridge& bridge, const std::string& name, const Json& userInfo,
                                        UIWebView& webView) = 0;
};

class JSNotificationBridge : public UIWebViewDelegate, public std::enable_shared_from_this<JSNotificationBridge> {
public:
    static constexpr const char* kScheme = "jsbridge";

    static std::shared_ptr<JSNotificationBridge> bridgeWithDelegate(const std::shared_ptr<JSNotificationBridgeDelegate>& delegate);

    // Scripts run after the bridge's own on every allowed load (the page snippets of the app).
    std::vector<std::string> pageScripts;
    static const std::string& pageScript();

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

private:
    std::weak_ptr<JSNotificationBridgeDelegate> delegate_;
};
