/*
 * Tests two bridges between a web page and the app: one where both sides register handlers and
 * answer each other's calls, and one where the page posts named notifications. Pages are served by
 * a scripted transport, and their effects are read back through document.title or the recorded
 * callbacks. Bridge messages travel as loads of special addresses, which the bridge takes out
 * before the page's own delegate is asked. A page gets the bridge only if its host is on the
 * script allow list.
 */
#include <gtest/gtest.h>

#include "platform/web/message_bridge.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The bridge calls the __QJBridgeHandle__ hook once it is in the page. The hook registers fromApp
// and calls the app's alert; both leave their result in the title, where the tests can read it.
const char* const kBridgePage = R"(<html><head><title>e-paper</title><script>
window.__QJBridgeHandle__ = function (bridge) {
    bridge.registerHandler('fromApp', function (data, respond) {
        document.title = 'got ' + data.n;
        respond({ ok: true, n: data.n });
    });
    bridge.callHandler('alert', { text: '你好' }, function (answer) { document.title = 'answer ' + answer; });
};
</script></head><body><a id='next' href='/next'>next</a></body></html>)";

class BridgeTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        // Needs the web view and delegate inherited from WebTest, hence after its SetUp.
        bridge = WebViewJavascriptBridge::bridgeForWebView(webView, delegate);
    }
    std::shared_ptr<WebViewJavascriptBridge> bridge;
};

TEST_F(BridgeTest, PageAndAppCallEachOtherWithAnswers)
{
    UIWebView::setScriptOriginAllowList({"epaper.test"});
    std::vector<Json> alerts;
    bridge->registerHandler("alert", [&](const Json& data, WebViewJavascriptBridge::ResponseCallback respond) {
        alerts.push_back(data);
        // The answer goes back to the page's callback, which sets the title to "answer 7".
        respond(7);
    });
    open("http://epaper.test/today", kBridgePage);
    pump();
    ASSERT_EQ(alerts, (std::vector<Json>{Json{{"text", "你好"}}}));
    EXPECT_EQ(js("document.title"), "answer 7");

    std::vector<Json> answers;
    bridge->callHandler("fromApp", Json{{"n", 3}}, [&](const Json& answer) { answers.push_back(answer); });
    // The page's handler has already run when callHandler returns, but its answer reaches the app
    // only after the pump.
    EXPECT_EQ(js("document.title"), "got 3");
    pump();
    EXPECT_EQ(answers, (std::vector<Json>{Json{{"ok", true}, {"n", 3}}}));

    // A message for a handler nobody registered is swallowed; the page goes on.
    js("__QJBridgeProvider__.callHandler('nobody', 1, function () { document.title = 'wrong'; })");
    pump();
    // The title still stands from the earlier call, so the page's callback never ran.
    EXPECT_EQ(js("document.title"), "got 3");

    // The page's own delegate hears everything but the bridge's traffic.
    for (const auto& entry : delegate->asked) EXPECT_EQ(entry.url.find("bridgescheme"), std::string::npos) << entry.url;
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    // The reply must be in place before the click starts the load.
    transport().onURL("http://epaper.test/next", ScriptedTransport::Reply::text("<p>n</p>", "text/html"));
    webView->clickElement(webView->document()->elementById("next"));
    pump();
    EXPECT_EQ(delegate->asked.back().url, "http://epaper.test/next");
    EXPECT_EQ(delegate->asked.back().type, UIWebViewNavigationTypeLinkClicked);
}

TEST_F(BridgeTest, CallsBeforeTheScriptIsInWaitAndPagesOffTheListGetNothing)
{
    UIWebView::setScriptOriginAllowList({"epaper.test"});
    std::vector<Json> answers;
    // Called before any page is open. The call is kept, survives the page that is off the list,
    // and is answered once a listed page has loaded.
    bridge->callHandler("fromApp", Json{{"n", 1}}, [&](const Json& answer) { answers.push_back(answer); });
    int alerts = 0;
    bridge->registerHandler("alert", [&](const Json&, WebViewJavascriptBridge::ResponseCallback) { ++alerts; });

    open("http://elsewhere.test/today", kBridgePage);
    pump();
    EXPECT_EQ(js("typeof window.__QJBridgeProvider__"), "undefined");
    // Opening the bridge's own address by hand gets this page nothing: no handler runs and the
    // waiting call stays unanswered.
    js("location.href = 'bridgescheme://__QUEUE_MESSAGE__'");
    pump();
    EXPECT_EQ(alerts, 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(delegate->asked.size(), 1u);  // the bridge scheme never reaches the page's delegate

    // The list holds "epaper.test", so the upper-case host shows that case does not matter.
    open("http://EPAPER.test/today", kBridgePage);
    pump();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(answers, (std::vector<Json>{Json{{"ok", true}, {"n", 1}}}));
}

// Keeps the notifications apart from the ordinary loads it is asked about, and lets those loads go
// ahead.
class NotificationRecorder : public JSNotificationBridgeDelegate {
public:
    std::vector<std::pair<std::string, Json>> received;
    std::vector<std::string> asked;
    void didReceiveNotification(JSNotificationBridge&, const std::string& name, const Json& userInfo, UIWebView&) override
    {
        received.emplace_back(name, userInfo);
    }
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) override
    {
        asked.push_back(request.URL().absoluteString());
        return true;
    }
};

TEST_F(WebTest, NotificationsFromThePageReachTheDelegate)
{
    UIWebView::setScriptOriginAllowList({"ad.test"});
    auto recorder = std::make_shared<NotificationRecorder>();
    auto bridge = JSNotificationBridge::bridgeWithDelegate(recorder);
    // Runs in the page and defines the choose object that the link's onclick uses; its uRequest
    // turns a click into an "oc" notification.
    bridge->pageScripts.push_back(
        "function uRequest(type, id) { jsBridge.postNotification('oc', { type: type, id: id }); } var choose = { uRequest: uRequest };");
    webView->setDelegate(bridge);
    open("http://ad.test/page",
         "<a id='goods' href='javascript:void(0)' onclick=\"choose.uRequest('goodsdetail', '12')\">goods</a>"
         "<a id='out' href='http://ad.test/other'>other</a>");
    webView->clickElement(webView->document()->elementById("goods"));
    pump();
    // The click's two arguments arrive as type and id, and the id stays the string "12".
    EXPECT_EQ(recorder->received, (std::vector<std::pair<std::string, Json>>{{"oc", Json{{"type", "goodsdetail"}, {"id", "12"}}}}));
    // A number the page never posted gives nothing.
    js("location.href = 'jsbridge://PostNotificationWithId-99'");
    pump();
    EXPECT_EQ(recorder->received.size(), 1u);

    transport().onURL("http://ad.test/other", ScriptedTransport::Reply::text("<p>o</p>", "text/html"));
    webView->clickElement(webView->document()->elementById("out"));
    pump();
    // Neither the javascript link nor the jsbridge address was put to the delegate, just the two
    // real pages.
    EXPECT_EQ(recorder->asked, (std::vector<std::string>{"http://ad.test/page", "http://ad.test/other"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
