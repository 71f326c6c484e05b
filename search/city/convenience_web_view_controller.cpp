/*
 * Shows one address in a web view below a 64-point bar. The caller hands title and address to
 * make(); initViews() later builds the view, starts the load and puts up the loading message, and
 * the delegate callbacks take the message down when the load ends. The paths that end the wait go
 * through hideLoading(), where loadingShown_ keeps a second call from hiding anything again.
 */
#include "search/city/convenience_web_view_controller.hpp"

#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/web/web_page_controllers.hpp"
#include "news/legacy-article/web_pages.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr CGFloat kConvenienceWebBarHeight = 64;

}  // namespace

std::shared_ptr<ConvenienceWebViewController> ConvenienceWebViewController::make(const std::string& title,
                                                                                  const std::string& url)
{
    auto page = UIViewController::make<ConvenienceWebViewController>();
    page->strTitle = title;
    page->strUrl = url;
    page->hidesBottomBarWhenPushed = true;
    return page;
}

// ---- BaseViewController

void ConvenienceWebViewController::initViews()
{
    if (labelTitle) labelTitle->setText(strTitle);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    webView = UIView::make<UIWebView>(
        CGRect{0, kConvenienceWebBarHeight, screen.width, screen.height - kConvenienceWebBarHeight});
    webView->scalesPageToFit = true;
    webView->scrollView()->showsHorizontalScrollIndicator = false;
    // The delegate is in place before loadAddress() runs, so the end of the first load cannot pass
    // unnoticed and leave the message standing.
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(webView);
    nw::adpages::loadAddress(*webView, strUrl);
    TQTool::showHud(view(), kLoading, true);
    loadingShown_ = true;
    // An address that is no web address loads nothing: nothing to wait for.
    if (!nw::webPageAddress(strUrl)) hideLoading();
}

// ---- UIWebViewDelegate

void ConvenienceWebViewController::webViewDidFinishLoad(UIWebView&)
{
    hideLoading();
    // The reply may come after the page has been popped. The weak pointer does not keep the page
    // alive for it, and a late gift is then dropped.
    std::weak_ptr<ConvenienceWebViewController> weak = sharedAs<ConvenienceWebViewController>();
    nw::news::PageBridge::reportAdRead(view(), [weak](const std::string& gift) {
        if (auto self = weak.lock()) self->strGold = gift;
    });
}

void ConvenienceWebViewController::didFailLoadWithError(UIWebView&, const nw::HttpError& error)
{
    NSLog("service page did not load: %s", error.description.c_str());
    hideLoading();
}

void ConvenienceWebViewController::hideLoading()
{
    if (loadingShown_) TQTool::hideHud(view(), true);
    loadingShown_ = false;
}
