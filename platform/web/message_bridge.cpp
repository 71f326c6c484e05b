/*
 * Carries messages between page and app for two bridges that both act as the web view's delegate.
 * In each, a navigation to the bridge's own scheme is only a signal: it is cancelled, and the
 * message itself is fetched by evaluating script in the page. In the named-handler bridge, app
 * messages wait in a queue from the start of a load until the page script is in, and callbacks are
 * matched to answers by id. Other navigations and the load events go on to the wrapped delegate,
 * which is held weakly.
 */
#include "platform/web/message_bridge.hpp"
#include "platform/core/text.hpp"

#include <cctype>
#include <cstdlib>

#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"

namespace {

// JSON that can stand in a script: the two line separators that end a script line are escaped.
std::string scriptJson(const Json& value)
{
    std::string text = value.dump();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each separator is three bytes in UTF-8: the step of two here and the loop's own step
        // pass over them all. Every other byte is copied unchanged.
        if (text.compare(i, 3, "\xE2\x80\xA8") == 0) {
            out += "\\u2028";
            i += 2;
        } else if (text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += "\\u2029";
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Also false when the web view has no context.
bool allowedPage(UIWebView& webView)
{
    auto context = webView.javaScriptContext();
    return context && context->offersFunctions();
}

}  // namespace

// ---- named handlers

const std::string& WebViewJavascriptBridge::pageScript()
{
    // Running the script again returns at its first line, so handlers and waiting callbacks
    // survive. Messages posted before the app fetches travel together in one array; a ring for an
    // emptied outbox just fetches "[]". The frame must be in place before the functions left in
    // __QJBridgeHandle__ run, since they may call handlers at once, and posting sets the frame's
    // address. receive() deletes a waiting callback before calling it, so a second answer with the
    // same id does nothing.
    static const std::string script = R"JS(;(function () {
if (window.__QJBridgeProvider__) return;
var outbox = [], handlers = {}, waiting = {}, counter = 1, frame = null;
function ring() { frame.src = 'bridgescheme://__QUEUE_MESSAGE__'; }
function post(message, responseCallback) {
    if (typeof responseCallback === 'function') {
        var id = 'cb_' + (counter++) + '_' + new Date().getTime();
        waiting[id] = responseCallback;
        message.callbackId = id;
    }
    outbox.push(message);
    ring();
}
function receive(message) {
    if (message.responseId) {
        var callback = waiting[message.responseId];
        delete waiting[message.responseId];
        if (callback) callback(message.responseData);
        return;
    }
    var respond = function () {};
    if (message.callbackId) {
        var id = message.callbackId;
        respond = function (data) { post({ responseId: id, responseData: data }); };
    }
    var handler = handlers[message.handlerName];
    if (!handler) { console.log('bridge: no page handler named ' + message.handlerName); return; }
    handler(message.data, respond);
}
var provider = {
    registerHandler: function (name, handler) { handlers[name] = handler; },
    callHandler: function (name, data, responseCallback) {
        if (typeof data === 'function' && responseCallback === undefined) { responseCallback = data; data = undefined; }
        post({ handlerName: name, data: data }, responseCallback);
    },
    _fetchQueue: function () { var text = JSON.stringify(outbox); outbox = []; return text; },
    _handleMessageFromObjC: function (message) { receive(typeof message === 'string' ? JSON.parse(message) : message); }
};
window.__QJBridgeProvider__ = provider;
frame = document.createElement('iframe');
frame.style.display = 'none';
document.documentElement.appendChild(frame);
var waitingPage = window.__QJBridgeHandle__;
window.__QJBridgeHandle__ = undefined;
try { delete window.__QJBridgeHandle__; } catch (e) {}
if (typeof waitingPage === 'function') waitingPage = [waitingPage];
if (waitingPage && waitingPage.length) for (var i = 0; i < waitingPage.length; i++) if (typeof waitingPage[i] === 'function') waitingPage[i](provider);
if (outbox.length) ring();
})();)JS";
    return script;
}

// Both web view and delegate are held weakly, so the caller must keep them alive. Without a web
// view the bridge is still made, but its messages only pile up in the startup queue.
std::shared_ptr<WebViewJavascriptBridge> WebViewJavascriptBridge::bridgeForWebView(
    const std::shared_ptr<UIWebView>& webView, const std::shared_ptr<UIWebViewDelegate>& webViewDelegate)
{
    auto bridge = std::shared_ptr<WebViewJavascriptBridge>(new WebViewJavascriptBridge());
    bridge->webView_ = webView;
    bridge->webViewDelegate_ = webViewDelegate;
    if (webView) webView->setDelegate(bridge);
    return bridge;
}

void WebViewJavascriptBridge::registerHandler(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

// Belongs on the main thread: the id counter and the callback map have no lock, and only send()
// hops over by itself.
void WebViewJavascriptBridge::callHandler(const std::string& name, const Json& data, ResponseCallback responseCallback)
{
    Json message = Json::object();
    message["handlerName"] = name;
    // Null data is left out, so the page's handler receives undefined rather than null.
    if (!data.is_null()) message["data"] = data;
    if (responseCallback) {
        std::string id = "objc_call_" + std::to_string(nextCallbackId_++);
        // Stored before sending, so that the answer finds its callback however soon it comes.
        responseCallbacks_[id] = std::move(responseCallback);
        message["callbackId"] = id;
    }
    send(std::move(message));
}

void WebViewJavascriptBridge::send(Json message)
{
    if (!nw::RunLoop::main().isMainThread()) {
        // A message on its way to main does not keep the bridge alive; if the bridge is gone by
        // then, the message is dropped.
        std::weak_ptr<WebViewJavascriptBridge> weak = weak_from_this();
        nw::RunLoop::main().post([weak, message = std::move(message)]() mutable {
            if (auto self = weak.lock()) self->send(std::move(message));
        });
        return;
    }
    auto webView = webView_.lock();
    if (!webView || !injected_) {
        startupQueue_.push_back(std::move(message));
        return;
    }
    // Dropped, not queued: only messages sent before injection are kept for later.
    if (!pageAllowed(*webView)) return;
    // The JSON stands in the script as an object literal, so the page gets an object and need not
    // parse it.
    webView->stringByEvaluatingJavaScriptFromString("window.__QJBridgeProvider__._handleMessageFromObjC(" + scriptJson(message) + ");");
}

bool WebViewJavascriptBridge::pageAllowed(UIWebView& webView) const { return allowedPage(webView); }

void WebViewJavascriptBridge::inject(UIWebView& webView)
{
    // Leaves the startup queue untouched, so its messages wait for a later page that is allowed.
    if (!pageAllowed(webView)) return;
    webView.stringByEvaluatingJavaScriptFromString(pageScript());
    // Must be set before the loop below, or send() would put every message back into the queue.
    injected_ = true;
    // Moved to a local first, because send() may append to startupQueue_ while the loop runs.
    auto queued = std::move(startupQueue_);
    startupQueue_.clear();
    for (auto& message : queued) send(std::move(message));
}

void WebViewJavascriptBridge::flushQueue(UIWebView& webView)
{
    if (!pageAllowed(webView)) return;
    std::string text = webView.stringByEvaluatingJavaScriptFromString("window.__QJBridgeProvider__._fetchQueue();");
    // Text that does not parse becomes null and leaves by the check below.
    Json messages = NSJSONSerialization::JSONObjectWithData(text).value_or(Json());
    if (!messages.is_array()) {
        if (!text.empty()) NSLog("bridge: the page's queue is not a JSON array");
        return;
    }
    for (const auto& message : messages) {
        // Other elements are skipped, since dispatch() looks up keys.
        if (message.is_object()) dispatch(message);
    }
}

void WebViewJavascriptBridge::dispatch(const Json& message)
{
    // A missing key and a value that is not text both read as "", so a numeric callbackId counts
    // as none.
    auto text = [&](const char* key) {
        auto it = message.find(key);
        return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Json data = message.contains("data") ? message["data"] : Json();
    std::string responseId = text("responseId");
    // An answer is recognised by its responseId alone; any handlerName beside it is ignored.
    if (!responseId.empty()) {
        auto it = responseCallbacks_.find(responseId);
        if (it == responseCallbacks_.end()) return;
        // Taken out of the map before the call, so it runs at most once and may itself call
        // callHandler(). A repeated answer finds no entry and is ignored.
        ResponseCallback callback = std::move(it->second);
        responseCallbacks_.erase(it);
        callback(message.contains("responseData") ? message["responseData"] : Json());
        return;
    }
    std::string name = text("handlerName");
    auto handler = handlers_.find(name);
    if (handler == handlers_.end()) {
        NSLog("bridge: no handler named \"%s\"; message ignored", name.c_str());
        return;
    }
    // Does nothing unless the page asked for an answer, so a handler can call it without checking.
    ResponseCallback respond = [](const Json&) {};
    std::string callbackId = text("callbackId");
    if (!callbackId.empty()) {
        std::weak_ptr<WebViewJavascriptBridge> weak = weak_from_this();
        // The handler may keep this and answer later, also from another thread, as send() moves to
        // main. For a page message with callbackId "cb_1_5", the answer carries responseId
        // "cb_1_5", under which the page stored its callback.
        respond = [weak, callbackId](const Json& responseData) {
            auto self = weak.lock();
            if (!self) return;
            Json answer = Json::object();
            answer["responseId"] = callbackId;
            answer["responseData"] = responseData;
            self->send(std::move(answer));
        };
    }
    // Copied so that a handler can replace its own registration while it runs.
    Handler run = handler->second;
    run(data, respond);
}

bool WebViewJavascriptBridge::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type)
{
    if (nw::asciiLowercase(request.URL().scheme()) == kScheme) {
        const std::string& host = request.URL().host();
        if (host == kQueueHasMessage) {
            flushQueue(webView);
        } else if (host == kBridgeLoaded) {
            inject(webView);
        }
        // Unknown hosts under the scheme are cancelled too and never reach the delegate.
        return false;
    }
    auto delegate = webViewDelegate_.lock();
    return delegate ? delegate->shouldStartLoadWithRequest(webView, request, type) : true;
}

void WebViewJavascriptBridge::webViewDidStartLoad(UIWebView& webView)
{
    // The new page lacks the script, so messages queue again until the next inject().
    injected_ = false;
    if (auto delegate = webViewDelegate_.lock()) delegate->webViewDidStartLoad(webView);
}

void WebViewJavascriptBridge::webViewDidFinishLoad(UIWebView& webView)
{
    // Comes before the delegate hears of the load, so that its calls to an allowed page go out
    // directly, after those already queued.
    inject(webView);
    if (auto delegate = webViewDelegate_.lock()) delegate->webViewDidFinishLoad(webView);
}

void WebViewJavascriptBridge::didFailLoadWithError(UIWebView& webView, const nw::HttpError& error)
{
    if (auto delegate = webViewDelegate_.lock()) delegate->didFailLoadWithError(webView, error);
}

// ---- notifications

const std::string& JSNotificationBridge::pageScript()
{
    // Each notification is kept under its own number, so several in a row do not overwrite each
    // other. It is turned into text at once, so later changes to userInfo do not show. An
    // undefined userInfo is stored as null, because JSON.stringify would leave the field out.
    // Popping deletes the entry: a number is delivered once, and an unknown one yields ''.
    static const std::string script = R"JS(;(function () {
if (window.jsBridge) return;
var kept = {}, counter = 0;
window.jsBridge = {
    postNotification: function (name, userInfo) {
        var number = ++counter;
        kept[number] = JSON.stringify({ name: String(name), userInfo: userInfo === undefined ? null : userInfo });
        var frame = document.createElement('iframe');
        frame.style.display = 'none';
        document.documentElement.appendChild(frame);
        frame.src = 'jsbridge://PostNotificationWithId-' + number;
        frame.parentNode.removeChild(frame);
    },
    popNotificationObject: function (number) {
        var text = kept[number];
        delete kept[number];
        return text === undefined ? '' : text;
    }
};
})();)JS";
    return script;
}

// Does not attach itself to a web view, unlike bridgeForWebView(); the caller must make it the
// view's delegate.
std::shared_ptr<JSNotificationBridge> JSNotificationBridge::bridgeWithDelegate(const std::shared_ptr<JSNotificationBridgeDelegate>& delegate)
{
    auto bridge = std::shared_ptr<JSNotificationBridge>(new JSNotificationBridge());
    bridge->delegate_ = delegate;
    return bridge;
}

bool JSNotificationBridge::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type)
{
    auto delegate = delegate_.lock();
    if (nw::asciiLowercase(request.URL().scheme()) != kScheme) return delegate ? delegate->shouldStartLoadWithRequest(webView, request, type) : true;
    const std::string prefix = "PostNotificationWithId-";
    const std::string& host = request.URL().host();
    if (host.rfind(prefix, 0) != 0 || !allowedPage(webView)) return false;
    std::string number = host.substr(prefix.size());
    // The number goes into the script text below, so only digits pass: "PostNotificationWithId-7"
    // gives "7", while "7a" or nothing cancels the navigation without a delivery.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    std::string text = webView.stringByEvaluatingJavaScriptFromString("jsBridge.popNotificationObject(" + number + ")");
    Json message = NSJSONSerialization::JSONObjectWithData(text).value_or(Json());
    // Also ends here when the number was already popped, since the page then returns an empty
    // text.
    if (!message.is_object() || !message.contains("name") || !message["name"].is_string()) return false;
    // A missing userInfo arrives as null. The page has already given up its copy, so without a
    // delegate the notification is lost.
    if (delegate) delegate->didReceiveNotification(*this, message["name"].get<std::string>(), message.value("userInfo", Json()), webView);
    return false;
}

void JSNotificationBridge::webViewDidStartLoad(UIWebView& webView)
{
    if (auto delegate = delegate_.lock()) delegate->webViewDidStartLoad(webView);
}

void JSNotificationBridge::webViewDidFinishLoad(UIWebView& webView)
{
    if (allowedPage(webView)) {
        webView.stringByEvaluatingJavaScriptFromString(pageScript());
        // Run in order after the bridge's own script, so they can use jsBridge; the delegate hears
        // of the load last.
        for (const auto& script : pageScripts) webView.stringByEvaluatingJavaScriptFromString(script);
    }
    if (auto delegate = delegate_.lock()) delegate->webViewDidFinishLoad(webView);
}

void JSNotificationBridge::didFailLoadWithError(UIWebView& webView, const nw::HttpError& error)
{
    if (auto delegate = delegate_.lock()) delegate->didFailLoadWithError(webView, error);
}
