/*
 * Shows a web page full screen and lets its scripts close the screen or open a share panel.
 * viewDidLoad() builds the web view, its bridge handlers and the dimming cover, then loadData()
 * queues the request; the web view's delegate calls show and hide the loading HUD. The share panel
 * lives in sharePop, which doubles as the flag that a panel is open: showShare() sets it, and a
 * tap on the cover or the panel's own close clears it through commentCoverTap().
 */
#include "news/article/epaper/dovuza_read_view_controller.hpp"

#include "api/config/api_config.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "news/article/article_replies.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {

constexpr const char* kReadAppName = "DOVuza";
constexpr const char* kReadAppVersion = "3.0";
constexpr double kReadHudLimit = 3.0;
constexpr const char* kReadSourceOpen = "（来自：Tarnwick客户端";
constexpr const char* kReadSourceClose = "）";

// Page scripts supply this data, so its shape is not assumed: a non-object, a missing key or a
// value that is not a string all give an empty string.
std::string readText(const Json& data, const char* key)
{
    if (!data.is_object()) return {};
    auto found = data.find(key);
    return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// Call it before the view loads, since viewDidLoad() starts the load from urlStr. Changing urlStr
// later needs another loadData().
void DOVuzaReadViewController::initWithUrl(const std::string& url)
{
    init();
    urlStr = url;
}

std::optional<std::string> DOVuzaReadViewController::loadAddress(const std::string& text)
{
    auto address = nw::webPageAddress(text);
    if (!address) return std::nullopt;
    return address->absoluteString();
}

void DOVuzaReadViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGRect screen = UIScreen::mainScreen()->bounds();
    webView = UIView::make<QJWebView>(CGRectMake(0, 0, screen.size.width, screen.size.height));
    webView->setBackgroundColor(UIColor::clearColor());
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    root->addSubview(webView);
    // Handlers and cover are in place before loadData(), so a page that calls "share" early finds
    // both.
    registerWebHandler();
    std::weak_ptr<DOVuzaReadViewController> weak = sharedAs<DOVuzaReadViewController>();
    commentCover = nw::news::makeDimmingCover(screen, nw::weakCall(weak, &DOVuzaReadViewController::commentCoverTap));
    // Added after the web view so that it lies above the page and can dim it and catch taps.
    root->addSubview(commentCover);
    loadData();
}

void DOVuzaReadViewController::registerWebHandler()
{
    webView->registerBridgeWithAppName(kReadAppName, kReadAppVersion);
    std::weak_ptr<DOVuzaReadViewController> weak = sharedAs<DOVuzaReadViewController>();
    webView->registerHandler("close", [weak](const Json&, WebViewJavascriptBridge::ResponseCallback) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    });
    webView->registerHandler("share", [weak](const Json& data, WebViewJavascriptBridge::ResponseCallback) {
        if (auto self = weak.lock()) self->showShare(data);
    });
}

void DOVuzaReadViewController::loadData()
{
    const auto address = loadAddress(urlStr);
    std::weak_ptr<DOVuzaReadViewController> weak = sharedAs<DOVuzaReadViewController>();
    if (address) {
        // Runs on a later turn of the main queue, after viewDidLoad() has returned. The weak
        // pointer drops the request if the screen has gone by then.
        dispatch_async(dispatch_get_main_queue(), [weak, address] {
            if (auto self = weak.lock())
                if (auto url = NSURL::URLWithString(*address)) self->webView->loadRequest(NSURLRequest::requestWithURL(*url));
        });
    }
    // Armed even when there is no address to load. It caps the wait for a slow page, whose HUD
    // would otherwise stay until the load finishes or fails.
    dispatch_after(kReadHudLimit, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
}

// ---- UIWebViewDelegate

void DOVuzaReadViewController::webViewDidStartLoad(UIWebView&)
{
    QJNetworkHUD::showHud();
}

void DOVuzaReadViewController::webViewDidFinishLoad(UIWebView&)
{
    QJNetworkHUD::hideHud();
}

void DOVuzaReadViewController::didFailLoadWithError(UIWebView&, const nw::HttpError&)
{
    // A failed load does not leave the HUD up until some other load ends.
    QJNetworkHUD::hideHud();
}

// ---- the share panel

void DOVuzaReadViewController::showShare(const Json& data)
{
    // One panel at a time: a repeated "share" from the page is ignored until the open panel is
    // closed.
    if (sharePop) return;
    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = ShareMediaTypeNews;
    // The source goes on a second line in full-width brackets, with the mobile site's address
    // before the closing one. An empty title still gets that line.
    sharePop->shareTitle = readText(data, "title") + "\n" + kReadSourceOpen + nw::api::mobileSiteRoot() + kReadSourceClose;
    sharePop->shareString = readText(data, "content");
    const std::string url = readText(data, "url");
    // A share without an address shares the page on show.
    sharePop->url = !url.empty() ? url : webView->request() ? webView->request()->URL().absoluteString() : urlStr;
    const std::string picture = readText(data, "imgUrl");
    if (!picture.empty()) {
        // The picture may arrive after the panel has closed, so the callback holds it weakly and
        // then does nothing. The panel opens without waiting for it.
        std::weak_ptr<XXSharePop> weakPop = sharePop;
        nw::WebImageManager::shared().loadImage(
            {sharePop.get(), 0}, picture,
            [weakPop](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                      const std::string&) {
                auto pop = weakPop.lock();
                if (pop && image) pop->image = UIImage::imageWithData(image->data);
            });
    }
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    nw::news::popInPanel(view(), sharePop, commentCover);
}

bool DOVuzaReadViewController::shareClose()
{
    commentCoverTap();
    return true;
}

void DOVuzaReadViewController::commentCoverTap()
{
    if (!sharePop) return;
    // The local pointer keeps the panel alive for the fade-out call, while clearing the member
    // first makes a second tap on the cover a no-op and lets a new share open.
    auto panel = sharePop;
    sharePop.reset();
    nw::news::fadeOutPanel(panel, commentCover);
}

namespace nw::news {

void registerReadScreen()
{
    ScreenRegistry::registerScreen("DOVuzaReadViewController", [](const Json& arguments) {
        auto page = UIViewController::make<DOVuzaReadViewController>();
        std::string url;
        // A missing or non-string "url" opens the page with an empty address instead of failing.
        if (auto found = arguments.find("url"); found != arguments.end() && found->is_string())
            url = found->get<std::string>();
        page->initWithUrl(url);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
