// What an allowed page hands the app: the message queue of the named-handler bridge, the
// notifications of the notification bridge, and the arguments of the native functions the app
// offers. The page is loaded once; each input becomes the text the page answers with.
#include <memory>

#include "fuzz/support.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/message_bridge.hpp"
#include "platform/web/web_view.hpp"

namespace {

const char* const kPage = R"(<html><head><script>
window.__fuzz = '';
window.__QJBridgeProvider__ = {
    _fetchQueue: function () { return window.__fuzz; },
    _handleMessageFromObjC: function (message) { window.__last = message; }
};
window.jsBridge = { popNotificationObject: function (number) { return window.__fuzz; } };
</script></head><body><p>bridge</p></body></html>)";

class Notifications : public JSNotificationBridgeDelegate {
public:
    void didReceiveNotification(JSNotificationBridge&, const std::string& name, const Json& userInfo, UIWebView&) override
    {
        // Reads the size of the decoded name and payload, so both are really touched.
        count += name.size() + userInfo.size();
    }
    std::size_t count = 0;
};

struct Page {
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<WebViewJavascriptBridge> bridge;
    // Owned here so the delegate lives as long as the page does.
    std::shared_ptr<Notifications> notifications = std::make_shared<Notifications>();
    std::shared_ptr<JSNotificationBridge> notificationBridge;
};

// Built on the first call and never deleted, so all inputs share one page and script state such as
// window.__last carries over from one input to the next. The order inside matters: the allow-list
// and the scripted reply have to be in place before the request is loaded.
Page& page()
{
    static Page* made = [] {
        auto& transport = nw::fuzz::headless();
        auto* p = new Page();
        UIWebView::setScriptOriginAllowList({"bridge.test"});
        p->webView = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 480));
        p->bridge = WebViewJavascriptBridge::bridgeForWebView(p->webView, nullptr);
        // Sends its data straight back, which takes the input through the reply path as well;
        // "share" below never answers.
        p->bridge->registerHandler("echo", [](const Json& data, WebViewJavascriptBridge::ResponseCallback respond) {
            respond(data);
        });
        p->bridge->registerHandler("share", [](const Json& data, WebViewJavascriptBridge::ResponseCallback) {
            (void)data.dump(-1, ' ', false, Json::error_handler_t::replace);
        });
        p->notificationBridge = JSNotificationBridge::bridgeWithDelegate(p->notifications);
        transport.onURL("http://bridge.test/page", nw::ScriptedTransport::Reply::text(kPage, "text/html; charset=utf-8"));
        p->webView->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString("http://bridge.test/page")));
        nw::fuzz::settle();
        if (auto context = p->webView->javaScriptContext()) {
            // Set after the load has settled, so the function goes into the context of the loaded
            // page.
            context->setFunction("share", [](const JSArguments& arguments) {
                // Goes one index past the end on purpose: with two arguments `i` takes 0, 1 and 2,
                // so each accessor also meets a missing argument.
                for (std::size_t i = 0; i < arguments.count() + 1; ++i) {
                    (void)arguments.text(i);
                    (void)arguments.integer(i);
                    (void)arguments.real(i);
                    (void)arguments.dictionary(i);
                    (void)arguments.jsonText(i);
                    (void)arguments.texts(i);
                    (void)arguments[i].toInt32();
                    (void)arguments[i].toBool();
                    (void)arguments[i].toArray();
                }
            });
        }
        return p;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Builds the page before the first input, so the setup is not part of any input's run.
    page();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    Page& p = page();
    // Built with an explicit length, so zero bytes in the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As a script's text literal (every non-ASCII character escaped, so no line break ends it).
    const std::string literal = Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
    // The page does not see the raw bytes: invalid UTF-8 was replaced by U+FFFD when the literal
    // was made, and a lone quote arrives as an escaped one.
    p.webView->stringByEvaluatingJavaScriptFromString("window.__fuzz = " + literal + ";");

    // Calls the bridge directly instead of navigating; this address makes it fetch the queue, and
    // so the input, from the page.
    p.bridge->shouldStartLoadWithRequest(*p.webView, NSURLRequest::requestWithURL(*NSURL::URLWithString("bridgescheme://__QUEUE_MESSAGE__")),
                                         UIWebViewNavigationTypeOther);
    p.notificationBridge->shouldStartLoadWithRequest(
        *p.webView, NSURLRequest::requestWithURL(*NSURL::URLWithString("jsbridge://PostNotificationWithId-1")),
        UIWebViewNavigationTypeOther);
    // The first call passes the parsed value, and its catch lets the second run when the text is
    // not JSON. The second passes the text as a string, in an array and in an object.
    p.webView->stringByEvaluatingJavaScriptFromString(
        "try { share(JSON.parse(window.__fuzz)); } catch (e) {} share(window.__fuzz, [window.__fuzz], {a: window.__fuzz});");

    // The same values as native code builds them from a page's JSON.
    if (auto value = NSJSONSerialization::JSONObjectWithData(text)) {
        JSArguments arguments({JSValue::fromJson(*value), JSValue(JSValue::Type::String, text)});
        (void)arguments.text(0);
        (void)arguments.jsonText(1);
        (void)arguments.texts(0);
        (void)arguments.dictionary(0);
    }
    // Runs work the calls above have queued, so it is not left over for the next input.
    nw::RunLoop::main().runUntilIdle();
    return 0;
}
