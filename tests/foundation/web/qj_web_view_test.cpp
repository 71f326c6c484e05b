/*
 * Drives the web views through scripted pages and checks which calls reach the app. A page
 * announces itself by calling the alert handler and writes the answer into its title, so both
 * directions of the bridge can be seen from the test. The bridge needs a delegate set before
 * registration and a page whose host is on the allow list. Further tests cover the mark in the
 * user agent and the drag reports of the scrolling variant.
 */
#include "foundation/web/qj_web_view.hpp"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/user_defaults.hpp"
#include "platform/net/scripted_transport.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// The page offers a hook that takes the bridge and calls alert through it. Its title changes from
// page to the answer just when the app responds, which proves the way back.
const char* const kPage = R"(<html><head><title>page</title><script>
window.__QJBridgeHandle__ = function (bridge) {
    bridge.callHandler('alert', { text: '你好' }, function (answer) { document.title = 'answer ' + answer; });
};
</script></head><body>text</body></html>)";

// Records the callbacks by name in the order they arrive, so one comparison checks both their
// number and their order.
class PageDelegate : public TQWebViewDelegate {
public:
    std::vector<std::string> heard;
    void webViewDidFinishLoad(UIWebView&) override { heard.push_back("finish"); }
    void willScrollWebView(TQWebView&) override { heard.push_back("will"); }
    void didScrollWebView(TQWebView&) override { heard.push_back("did"); }
    void endScrollWebView(TQWebView&) override { heard.push_back("end"); }
};

class QJWebViewTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The platform is set up before the allow list and taken down after it is emptied. The
        // list is static and would otherwise carry over into other tests.
        PlatformTest::SetUp();
        UIWebView::setScriptOriginAllowList({"epaper.tarnwick.test"});
    }
    void TearDown() override
    {
        UIWebView::setScriptOriginAllowList({});
        PlatformTest::TearDown();
    }
    void open(const std::shared_ptr<UIWebView>& webView, const std::string& url)
    {
        // The reply has to be in place before the request starts; pump then runs the load to its
        // end.
        transport().onURL(url, ScriptedTransport::Reply::text(kPage, "text/html; charset=utf-8"));
        webView->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString(url)));
        pump();
    }
};

TEST_F(QJWebViewTest, TheBridgeServesPagesOnTheAllowListOnly)
{
    auto webView = UIView::make<QJWebView>(CGRectMake(0, 0, 320, 480));
    auto delegate = std::make_shared<PageDelegate>();
    // The delegate must be set before registerBridge; the next test shows the other order.
    webView->setDelegate(delegate);
    webView->registerBridge();
    std::vector<Json> alerts;
    webView->registerHandler("alert", [&](const Json& data, WebViewJavascriptBridge::ResponseCallback respond) {
        alerts.push_back(data);
        respond(7);
    });

    // This page loads like the other one but its host is not on the list, so its hook gets no
    // bridge.
    open(webView, "http://elsewhere.test/page");
    EXPECT_TRUE(alerts.empty());
    // Asking through the bridge's own address scheme does not get round the list either.
    webView->stringByEvaluatingJavaScriptFromString("location.href = 'bridgescheme://__QUEUE_MESSAGE__'");
    pump();
    EXPECT_TRUE(alerts.empty());

    open(webView, "http://epaper.tarnwick.test/today");
    ASSERT_EQ(alerts, (std::vector<Json>{Json{{"text", "你好"}}}));
    // The handler responded with 7, which the page joined to its own text.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "answer 7");
    // The page's delegate still hears the loads.
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"finish", "finish"}));

    // The bridge lives as long as the delegate.
    EXPECT_TRUE(QJWebView::bridgeForDelegate(delegate));
    std::weak_ptr<PageDelegate> gone = delegate;
    // This was the last owner, as the expired pointer shows: neither the web view nor the bridge
    // keeps the delegate alive.
    delegate.reset();
    EXPECT_TRUE(gone.expired());
    webView->callHandler("anything");  // nothing to call
}

TEST_F(QJWebViewTest, WithoutADelegateThereIsNoBridge)
{
    auto webView = UIView::make<QJWebView>(CGRectMake(0, 0, 320, 480));
    webView->callHandler("fromApp");  // before registration: nothing
    webView->registerBridge();
    int alerts = 0;
    webView->registerHandler("alert", [&](const Json&, WebViewJavascriptBridge::ResponseCallback) { ++alerts; });
    auto delegate = std::make_shared<PageDelegate>();
    // Too late: registration found no delegate, and setting one afterwards creates no bridge, so
    // the page's alert goes unheard.
    webView->setDelegate(delegate);
    open(webView, "http://epaper.tarnwick.test/today");
    EXPECT_EQ(alerts, 0);
    EXPECT_FALSE(QJWebView::bridgeForDelegate(delegate));
}

TEST_F(QJWebViewTest, TheAppMarkIsAddedToTheAgentOnce)
{
    // Read before the mark is added, because views made afterwards report the marked agent.
    const std::string system = UIView::make<UIWebView>(CGRectZero)->userAgent();
    auto webView = UIView::make<QJWebView>(CGRectMake(0, 0, 320, 480));
    webView->registerBridgeWithAppName("DOVuza", "3.0");
    const std::string marked = system + " DOVuza/3.0 Platform/__QJIOS__";
    // The marked agent is kept in the stored settings under UserAgent, where web views made later
    // pick it up.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("UserAgent"), marked);
    EXPECT_EQ(UIView::make<UIWebView>(CGRectZero)->userAgent(), marked);
    // The agent already carries the mark here, and a second registration must not append it again.
    UIView::make<QJWebView>(CGRectZero)->registerBridgeWithAppName("DOVuza", "3.0");
    EXPECT_EQ(UIView::make<UIWebView>(CGRectZero)->userAgent(), marked);
}

TEST_F(QJWebViewTest, TQWebViewReportsDragsToItsDelegate)
{
    auto webView = UIView::make<TQWebView>(CGRectMake(0, 0, 320, 480));
    // Scrolling is off from the start, so an owner has to turn it on.
    EXPECT_FALSE(webView->scrollView()->scrollEnabled());
    EXPECT_EQ(webView->backgroundColor(), UIColor::clearColor());
    auto delegate = std::make_shared<PageDelegate>();
    webView->setDelegate(delegate);
    // One whole drag: begin, move and end, matching will, did and end in the records.
    auto drag = [&] {
        webView->scrollView()->beginDragging();
        webView->scrollView()->dragBy(CGPointMake(0, -30));
        webView->scrollView()->endDragging();
    };
    // It does not scroll itself: no drag, nothing to report.
    drag();
    EXPECT_TRUE(delegate->heard.empty());

    // An owner that turns scrolling on hears the drags.
    webView->scrollView()->setContentSize(CGSizeMake(320, 2000));
    // The content of 2000 points set above gives the 480 point view room to move.
    webView->scrollView()->setScrollEnabled(true);
    drag();
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"will", "did", "end"}));
    // A delegate without the callbacks is fine.
    webView->setDelegate(std::make_shared<UIWebViewDelegate>());
    // The delegate is a plain UIWebViewDelegate without the scroll callbacks, and the drag must
    // get through all the same.
    drag();
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
