#pragma once
// RQVegetablesViewController: one of the city's service pages (price lists, the property channel
// and its floor plans) in a web view under the older bar; the older square opens it for a column
// link whose "isshowhead" is not 0 ("RQVegetablesViewController" with "URL"). The address gets the
// user-id token ("?uid=" or "&uid=", the member's id or a guest's "-10000") when it is an http or
// https address on the client's own hosts; any other address loads as given. A clear layer with a
// spinner covers the page below the bar until the first load ends, finished or failed.
//
// After every finished load the page gets five functions (own hosts only): "gotoanywhere" (goods
// detail for an object), "urlshare" (share a handed item), "share" (share the page: its address
// without "uid" and "userid", its title or "来自Tarnwick分分享" before a load, its first picture),
// "gologin" (guests: login, then the page again with the member's token) and "goback" (history,
// but never on "Tarnwick 房产频道"; else the page pops). On "户型介绍" a tap on a ".jpg" picture
// opens the photo browser with that one picture.
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/web/web_view.hpp"

class ShareView;
namespace nw::news {
class PageBridge;
}

class RQVegetablesViewController : public BaseViewController, public UIWebViewDelegate, public nw::PhotoBrowserDelegate {
public:
    static constexpr const char* kClassName = "RQVegetablesViewController";
    static constexpr long kLoadingLayerTag = 103;

    // `initWithURL:`.
    static std::shared_ptr<RQVegetablesViewController> initWithURL(const std::string& url);
    // The address as a share may carry it: without its "uid" and "userid" query items.
    static std::string publicAddress(const std::string& address);

    // ---- UIViewController
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- BaseViewController
    void initViews() override;
    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;
    // ---- PhotoBrowserDelegate
    std::size_t numberOfPhotosInPhotoBrowser(nw::PhotoBrowser&) override { return imgUrlArr.size(); }
    std::optional<nw::PhotoBrowserPhoto> photoAtIndex(nw::PhotoBrowser&, std::size_t index) override;

    // "urlshare": address, title, text, picture address (missing ones empty).
    std::shared_ptr<ShareView> shareGoods(const std::vector<std::string>& values);
    // "share": the page itself.
    std::shared_ptr<ShareView> shareWXlistdata();

    // The address given; once loaded, the address with the token.
    std::string urlString;
    std::string urlStr;
    std::string currentURL;
    std::string newUrlStr;
    std::string UrlTitle;
    std::vector<nw::PhotoBrowserPhoto> imgUrlArr;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UIActivityIndicatorView> activityIndicator;
    std::shared_ptr<nw::news::PageBridge> bridge;

private:
    void removeLoadingLayer();
};
