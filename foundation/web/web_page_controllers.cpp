/*
 * Turns address text into http or https requests and shows the pages in three kinds of screen.
 * Each load goes through pageRequest, which has webPageAddress check or complete the address and
 * yields no request when it is refused. The screens differ in when they load: on viewDidLoad and
 * again at each new address, in a later block on the main queue, or once directly in viewDidLoad.
 * Blocks that need a controller hold it weakly and do nothing once it is gone.
 */
#include "foundation/web/web_page_controllers.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw {

namespace {

std::string lowercase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can have for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "example.com:8080/a" parses with the scheme "example.com": a dotted name (or "localhost") followed
// by digits up to the end, a '/', '?' or '#' is a host and its port ("tel:10086" stays a scheme).
bool isHostAndPort(const std::string& text, std::size_t colon)
{
    // `colon` is the index of the ':' after the supposed scheme. For "localhost:3000/x" it is 9:
    // the name passes, four digits are counted and the scan stops at '/', so the answer is true.
    const std::string name = lowercase(text.substr(0, colon));
    if (name.find('.') == std::string::npos && name != "localhost") return false;
    std::size_t i = colon + 1;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    // At least one digit is required, so "example.com:/a" is no host and port, and neither is
    // "example.com:80a", where the scan stops at a letter.
    return digits > 0 && (i == text.size() || text[i] == '/' || text[i] == '?' || text[i] == '#');
}

}  // namespace

std::optional<NSURL> webPageAddress(const std::string& text)
{
    auto url = NSURL::URLWithString(text);
    if (!url) return std::nullopt;
    const std::string scheme = lowercase(url->scheme());
    if (scheme == "http" || scheme == "https") {
        if (url->host().empty()) return std::nullopt;
        return url;
    }
    // The scheme starts the text, so its length is the position of its colon. An empty scheme is
    // tested first, so isHostAndPort runs only when there is a colon to look behind.
    if (scheme.empty() || isHostAndPort(text, url->scheme().size())) {
        if (text.starts_with("//")) return NSURL::URLWithString("http:" + text);
        // The completed text is parsed anew, so the result can still be none.
        return NSURL::URLWithString("http://" + text);
    }
    // Any other scheme ends here, for example "file:", "javascript:" or "tel:".
    return std::nullopt;
}

}  // namespace nw

namespace {

CGRect screenBounds()
{
    return UIScreen::mainScreen()->bounds();
}

// The page's request, or none (logged) for an address a web page may not load.
std::optional<NSURLRequest> pageRequest(const std::string& address)
{
    auto url = nw::webPageAddress(address);
    if (!url) {
        // The message leaves the refused address out of the log.
        NSLog("web page: refused to load an address that is not http or https");
        return std::nullopt;
    }
    return NSURLRequest::requestWithURL(*url);
}

// The page's web view under the 64-point bar, to the screen's bottom, added to `screen`'s view
// with `delegate` for its loads.
std::shared_ptr<UIWebView> addPageWebView(UIViewController& screen, const std::shared_ptr<UIWebViewDelegate>& delegate)
{
    const CGRect bounds = screenBounds();
    // On a screen 667 points high the page starts at 64 and is 603 high.
    auto page = UIView::make<UIWebView>(CGRect{{0, 64}, {bounds.size.width, bounds.size.height - 64}});
    // Set before the callers load anything, so the delegate hears of the first load too.
    page->setDelegate(delegate);
    screen.view()->addSubview(page);
    return page;
}

}  // namespace

// ---- TQWebViewViewController

std::shared_ptr<TQWebViewViewController> TQWebViewViewController::make(const NSURL& url)
{
    auto controller = UIViewController::make<TQWebViewViewController>();
    // Stored directly, as there is no web view yet; viewDidLoad starts the load.
    controller->url_ = url;
    controller->hidesBottomBarWhenPushed = true;
    return controller;
}

void TQWebViewViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGRect screen = screenBounds();
    const CGFloat barHeight = 64;

    navigationBar = UIView::make<KWWhiteNavigationBar>(CGRect{{0, 0}, {screen.size.width, barHeight}});
    navigationBar->backButton->setHidden(false);
    // The controller owns the bar and the bar's button keeps the action, so a strong capture would
    // form a cycle and neither would be freed.
    std::weak_ptr<TQWebViewViewController> weakSelf =
        std::static_pointer_cast<TQWebViewViewController>(shared_from_this());
    navigationBar->backButton->addTarget(shared_from_this(), "backLastViewController",
                                         [weakSelf](const std::shared_ptr<UIControl>&) {
                                             if (auto self = weakSelf.lock()) self->backLastViewController();
                                         },
                                         UIControlEventTouchUpInside);
    view()->addSubview(navigationBar);

    // Equal gaps of 60 points on both sides keep the centred text in the middle of the bar: a
    // 320-point screen gives a label 200 wide.
    titleLabel = UIView::make<UILabel>(CGRect{{60, 32}, {screen.size.width - 120, 20}});
    titleLabel->setBackgroundColor(UIColor::clearColor());
    titleLabel->textAlignment = NSTextAlignmentCenter;
    // Copied once; a later change of titleString does not reach the label.
    titleLabel->setText(titleString);
    navigationBar->addSubview(titleLabel);

    webView = UIView::make<UIWebView>(
        CGRect{{0, barHeight}, {screen.size.width, screen.size.height - barHeight}});
    view()->addSubview(webView);

    if (url_) setUrl(*url_);
}

void TQWebViewViewController::setUrl(const NSURL& url)
{
    url_ = url;
    // Before the view loads the address only waits in url_. After that, a refused address leaves
    // the shown page in place although url() already returns the new one.
    if (!webView) return;
    if (auto request = pageRequest(url.absoluteString())) webView->loadRequest(*request);
}

void TQWebViewViewController::backLastViewController()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- QJWebViewController

std::shared_ptr<QJWebViewController> QJWebViewController::make(const std::string& urlStr)
{
    auto controller = UIViewController::make<QJWebViewController>();
    controller->urlStr = urlStr;
    return controller;
}

void QJWebViewController::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    auto self = std::static_pointer_cast<QJWebViewController>(shared_from_this());

    // The member is a weak pointer, so it is the view hierarchy that keeps the web view alive
    // after this method returns.
    webView = addPageWebView(*this, self);

    std::weak_ptr<QJWebViewController> weakSelf = self;
    // Runs after viewDidLoad has returned, so both the controller and its web view may be gone and
    // are checked. urlStr is read at that moment, not when the block is queued.
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        auto controller = weakSelf.lock();
        if (!controller) return;
        auto view = controller->webView.lock();
        if (!view) return;
        if (auto request = pageRequest(controller->urlStr)) view->loadRequest(*request);
    });
    // Captures nothing and is tied to no particular load: it hides the HUD even if the page is
    // still loading or the controller is already gone.
    dispatch_after(kHudHideDelay, dispatch_get_main_queue(), [] { QJNetworkHUD::hide(); });
}

void QJWebViewController::webViewDidStartLoad(UIWebView&)
{
    QJNetworkHUD::show();
}

void QJWebViewController::webViewDidFinishLoad(UIWebView&)
{
    QJNetworkHUD::hide();
}

// ---- SDWebViewController

std::shared_ptr<SDWebViewController> SDWebViewController::webViewControllerWithUrlString(const std::string& urlString)
{
    auto controller = UIViewController::make<SDWebViewController>();
    controller->urlString = urlString;
    return controller;
}

void SDWebViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGRect screen = screenBounds();
    auto self = std::static_pointer_cast<SDWebViewController>(shared_from_this());

    webView = addPageWebView(*this, self);
    // Loads at once, unlike QJWebViewController, and only after addPageWebView has set the
    // delegate.
    if (auto request = pageRequest(urlString)) webView->loadRequest(*request);

    navigationBar = UIView::make<KWNavigationBar>(CGRect{{0, 0}, {screen.size.width, 44}});
    navigationBar->leftBtn->setHidden(false);
    navigationBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navigationBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    std::weak_ptr<SDWebViewController> weakSelf = self;
    navigationBar->leftBtn->addTarget(shared_from_this(), "back",
                                      [weakSelf](const std::shared_ptr<UIControl>&) {
                                          if (auto controller = weakSelf.lock()) controller->back();
                                      },
                                      UIControlEventTouchUpInside);
    navigationBar->rightBtn->setHidden(true);
    navigationBar->titleLable->setHidden(true);
    navigationBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    // Added after the web view, so the bar lies above it.
    view()->addSubview(navigationBar);
}

void SDWebViewController::back()
{
    dismissViewControllerAnimated(true);
}
