/*
 * Shows one web page over the whole screen and turns the book links on it into opened books.
 * viewDidLoad starts the page and the loading indicator, which webViewDidFinishLoad or failed
 * takes down. Each navigation passes shouldStartLoadWithRequest, which stops book links and hands
 * them on with two ways to continue: open for a stored book, download for one still to be fetched.
 * A successful download ends in open as well.
 */
#include "reader/channel/reading_channel_view_controller.hpp"

#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/web/js_context.hpp"
#include "reader/book/epub_parser.hpp"
#include "reader/channel/book_opening.hpp"

namespace {

constexpr const char* kReadingLoading = "正在加载数据";
constexpr const char* kReadingFailed = "网络不给力呀";
constexpr double kReadingToast = 1.0;

}  // namespace

// ---- UIViewController

void ReadingChannelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    epubParser = std::make_shared<EPUBParser>();
    detailWeb = UIView::make<UIWebView>(view()->bounds());
    detailWeb->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    detailWeb->setBackgroundColor(UIColor::whiteColor());
    // The delegate is set before the address is loaded, so the first request and its outcome
    // already reach this screen.
    detailWeb->setDelegate(self<ReadingChannelViewController>());
    detailWeb->scrollView()->showsVerticalScrollIndicator = true;
    detailWeb->scrollView()->bounces = false;
    view()->addSubview(detailWeb);
    nw::adpages::loadAddress(*detailWeb, strUrl);
    TQTool::showHud(view(), kReadingLoading, true);
    auto strip = UIView::make<UIView>(CGRectMake(0, 0, view()->bounds().size.width, kTopStripHeight));
    strip->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    strip->setBackgroundColor(UIColor::whiteColor());
    // Added after the web view, so that it lies on top and covers the page's upper edge.
    view()->addSubview(strip);
}

void ReadingChannelViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Dark status bar text is readable on the white strip; viewWillDisappear switches to the light
    // style for the screen that follows.
    if (auto application = UIApplication::sharedApplication()) application->setStatusBarStyle(UIStatusBarStyleDefault);
}

void ReadingChannelViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (auto application = UIApplication::sharedApplication()) application->setStatusBarStyle(UIStatusBarStyleLightContent);
}

// ---- UIWebViewDelegate

bool ReadingChannelViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType)
{
    const std::string address = nw::stringByRemovingPercentEncoding(request.URL().absoluteString()).value_or(request.URL().absoluteString());
    // Only the part before the first "?" is logged, which keeps the query's parameters out of the
    // log.
    NSLog("urlString=%s", address.substr(0, address.find('?')).c_str());
    auto link = nw::reader::bookLinkOf(address);
    if (!link) return true;
    // Book links count only from pages of the client's own hosts.
    nw::reader::takeBookLink(
        webView, *link, "File exists", [this](const std::string& path) { open(path); },
        [this](const nw::reader::BookLink& book) { download(book); });
    // A book link is never a page to load, so the navigation stops whatever takeBookLink does with
    // it.
    return false;
}

void ReadingChannelViewController::webViewDidFinishLoad(UIWebView& webView)
{
    TQTool::hideHud(view(), true);
    // The function is put into the context after every finished load, so a page reached by a link
    // gets "goback" too. The block holds the screen weakly and does its work on the main thread.
    context = nw::adpages::adoptPageContext(webView);
    if (!context) return;
    std::weak_ptr<ReadingChannelViewController> weak = self<ReadingChannelViewController>();
    (*context)["goback"] = [weak](const JSArguments&) {
        nw::adpages::onMainWith<ReadingChannelViewController>(weak, [](const std::shared_ptr<ReadingChannelViewController>& self) {
            self->back();
        });
    };
}

void ReadingChannelViewController::didFailLoadWithError(UIWebView&, const nw::HttpError&) { failed(); }

// ---- the page's own

void ReadingChannelViewController::back()
{
    // The page's own history comes first; the screen is left only when there is nothing to go back
    // to.
    if (detailWeb && detailWeb->canGoBack()) {
        detailWeb->goBack();
        return;
    }
    if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    // Presented without a navigation controller, the screen leaves the way it came.
    if (presentingViewController()) dismissViewControllerAnimated(true);
}

// Page and download failures both end here. The indicator is hidden here because a failed load
// does not reach webViewDidFinishLoad.
void ReadingChannelViewController::failed()
{
    TQTool::hideHud(view(), true);
    nw::makeToast(view(), kReadingFailed, kReadingToast, nw::ToastPosition::center());
}

void ReadingChannelViewController::download(const nw::reader::BookLink& link)
{
    // One download at a time: further links are ignored until the running one has ended.
    if (downloading_) return;
    downloading_ = true;
    std::weak_ptr<ReadingChannelViewController> weak = self<ReadingChannelViewController>();
    nw::reader::downloadBook(link, [weak](std::optional<std::filesystem::path> stored) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the result is looked at, so that the link can be tried again after a
        // failure.
        self->downloading_ = false;
        if (!stored) {
            self->failed();
            return;
        }
        self->open(stored->string());
    });
}

void ReadingChannelViewController::open(const std::string& path) { nw::reader::presentBook(*this, epubParser, path); }
