#pragma once
// ReadingChannelViewController: one reading page filling the screen at `strUrl` (loaded as set,
// without a member token) under a white strip over the status bar, "正在加载数据" until it is in.
// Its book links ("objc://" + address, on the client's own hosts) open the stored book or
// download it first, then open it in the reader, modal; a failed page or download says
// "网络不给力呀". The page's "goback" goes back in the page, else leaves the screen (popped, or
// dismissed when it was presented). No screen
// opens it; it is registered with the screen registry ("strUrl").
#include <memory>
#include <string>

#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "reader/channel/reading_channel.hpp"

class EPUBParser;
class JSContext;

class ReadingChannelViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr CGFloat kTopStripHeight = 20;

    std::string strUrl;
    std::shared_ptr<EPUBParser> epubParser;
    std::shared_ptr<UIWebView> detailWeb;
    std::shared_ptr<JSContext> context;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    void open(const std::string& path);
    void back();

private:
    void download(const nw::reader::BookLink& link);
    void failed();

    bool downloading_ = false;
};
