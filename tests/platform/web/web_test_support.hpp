#pragma once
// A fixture for web view tests: the platform fixture (with its scripted transport), a web view, and
// a delegate that records what the web view tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/web/web_view.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {

// Pixels of the shot (scale 1) in the rectangle whose colour is within `tolerance` of (r, g, b).
inline int pixelsNear(const std::shared_ptr<UIImage>& shot, CGRect rect, int r, int g, int b, int tolerance = 30)
{
    int count = 0;
    for (int y = std::max(0, static_cast<int>(rect.origin.y)); y < static_cast<int>(CGRectGetMaxY(rect)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.origin.x)); x < static_cast<int>(CGRectGetMaxX(rect)); ++x) {
            RGBA8 p = shot->pixelAt(x, y);
            if (std::abs(p[0] - r) < tolerance && std::abs(p[1] - g) < tolerance && std::abs(p[2] - b) < tolerance) ++count;
        }
    return count;
}

class RecordingDelegate : public UIWebViewDelegate {
public:
    struct Asked {
        std::string url;
        UIWebViewNavigationType type;
        bool startedByPage = false;
    };
    std::vector<Asked> asked;
    std::vector<std::string> events;  // "start", "finish", "fail <code>"
    // Addresses (by prefix) the delegate refuses.
    std::vector<std::string> refuse;

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override
    {
        const std::string& url = request.URL().absoluteString();
        asked.push_back({url, type, webView.navigationStartedByPage()});
        for (const auto& prefix : refuse)
            if (url.rfind(prefix, 0) == 0) return false;
        return true;
    }
    void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(UIWebView&, const HttpError& error) override { events.push_back("fail " + std::to_string(error.code)); }
};

class WebTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        webView = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 480));
        delegate = std::make_shared<RecordingDelegate>();
        webView->setDelegate(delegate);
    }
    void TearDown() override
    {
        webView.reset();
        PlatformTest::TearDown();
    }

    // Serves `html` at `url` and loads it; returns once the load finished.
    void open(const std::string& url, const std::string& html)
    {
        transport().onURL(url, ScriptedTransport::Reply::text(html, "text/html; charset=utf-8"));
        webView->loadRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString(url)));
        pump();
    }
    void show(const std::string& html)
    {
        webView->loadHTMLString(html, std::nullopt);
        pump();
    }
    std::string js(const std::string& script) { return webView->stringByEvaluatingJavaScriptFromString(script); }

    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<RecordingDelegate> delegate;
};

}  // namespace nw::test
