#pragma once
// The e-paper page. Reached from the news home's e-paper bar item through the screen registry:
// "DOVuzaReadViewController" with "url" (the e-paper site's address).
//
// The site shows full screen in a web view that talks to the app through the message bridge
// (app "DOVuza", version "3.0"): "close" pops the page, "share" ("title", "content", "url",
// "imgUrl") opens the share panel with the title marked as coming from the client. Only pages on
// the client's own hosts reach the bridge. A loading HUD shows while a page loads and goes at the
// latest 3.0 seconds after the first load was asked for.
#include <memory>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "foundation/web/qj_web_view.hpp"
#include "platform/ui/view_controller.hpp"

class DOVuzaReadViewController : public UIViewController, public UIWebViewDelegate, public XXSharePopDelagate {
public:
    // `initWithUrl:`.
    void initWithUrl(const std::string& url);

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UIWebViewDelegate
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;
    // ---- XXSharePopDelagate
    bool shareClose() override;

    // ---- the page's own
    void loadData();
    void registerWebHandler();
    void commentCoverTap();
    void showShare(const Json& data);
    // The address the page loads: http(s) as given, none without a scheme gets "http://", none for
    // any other scheme.
    static std::optional<std::string> loadAddress(const std::string& text);

    std::string urlStr;
    std::shared_ptr<QJWebView> webView;
    std::shared_ptr<XXSharePop> sharePop;
    std::shared_ptr<UIView> commentCover;
};

namespace nw::news {
void registerReadScreen();
}  // namespace nw::news
