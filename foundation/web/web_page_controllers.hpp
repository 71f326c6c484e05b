#pragma once
// Plain web pages: TQWebViewViewController (a white bar with a back button and a title over a web
// view, popped by the back button), QJWebViewController (a back screen with a web view, the network
// HUD while the page loads) and SDWebViewController (a presented page with a back button that
// dismisses it).
//
// Every page loads only http and https addresses: an address without a scheme gets "http://" in
// front, an address with any other scheme (or no valid address) loads nothing and is logged.
#include <memory>
#include <optional>
#include <string>

#include "platform/net/url.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw {

// The address a web page may load from `text`: http and https addresses as they are, an address
// without a scheme ("www.example.com/a", "example.com:8080/a") with "http://" in front; none for
// any other scheme or a text that is no address.
std::optional<NSURL> webPageAddress(const std::string& text);

}  // namespace nw

class TQWebViewViewController : public UIViewController {
public:
    // `initWithURL:`: keeps the address and hides the bottom bar when pushed.
    static std::shared_ptr<TQWebViewViewController> make(const NSURL& url);

    void viewDidLoad() override;
    // Keeps the address and loads it into the web view (once the view is loaded).
    void setUrl(const NSURL& url);
    const std::optional<NSURL>& url() const { return url_; }
    // The bar's title text; set before the view loads.
    std::string titleString;
    // Pops the controller, animated.
    void backLastViewController();

    std::shared_ptr<KWWhiteNavigationBar> navigationBar;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIWebView> webView;

private:
    std::optional<NSURL> url_;
};

// A back screen over a web view: the page loads on the next turn of the main queue, the network
// HUD shows while it loads and is hidden at the latest 3 s after the view loaded (a failed load
// leaves it to that).
class QJWebViewController : public QJBackViewController, public UIWebViewDelegate {
public:
    // `initWithUrl:`: keeps the address.
    static std::shared_ptr<QJWebViewController> make(const std::string& urlStr);

    void viewDidLoad() override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    std::string urlStr;
    std::weak_ptr<UIWebView> webView;

    static constexpr double kHudHideDelay = 3.0;
};

class SDWebViewController : public UIViewController, public UIWebViewDelegate {
public:
    // `webViewControllerWithUrlString:`.
    static std::shared_ptr<SDWebViewController> webViewControllerWithUrlString(const std::string& urlString);

    void viewDidLoad() override;
    // Dismisses the presented controller, animated.
    void back();

    std::string urlString;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<KWNavigationBar> navigationBar;
};
