#pragma once
// HHBookViewController: the reading channel. Three pages of the reading host side by side in a
// pager that only the bottom bar moves: the start page ("悦读"), the Leafturn bar (shown first)
// and "我的" (signed in only; a guest goes to the login screen and comes back to Leafturn). The
// addresses carry the member's token (a guest's "-10000") on own hosts only. Pages on own hosts
// get the functions "gologin", "gotoanywhere", "ordergoods", "rewardpay", "share" and "urlshare";
// a book link ("objc://" + an http(s) address) on such a page downloads the book once into
// Library/Caches/books (an activity indicator meanwhile; "网络不给力呀" when it fails or is no
// book) and opens it in the reader, modal. After a tip payment the page loads the success or
// failure address the page named. Route: the square's "appread" column (screen registry,
// "strUrl"). Back goes back in the page, else leaves the channel.
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"
#include "reader/channel/reading_channel.hpp"

class EPUBParser;
class JSContext;

class HHBookViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr CGFloat kTopHeight = 64;
    static constexpr CGFloat kBottomHeight = 59;

    std::string strUrl;
    std::shared_ptr<EPUBParser> epubParser;
    std::shared_ptr<UIView> topBarV, bottomBar;
    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIButton> leftBtn, rightBtn;
    std::shared_ptr<UIScrollView> myScrollView;
    std::shared_ptr<JSContext> contextLogin;
    std::string currentURL, failedUrl, shareURL, shareTitle, shareImage;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

    void ClickIndex(long index);
    void open(const std::string& path);
    void back();
    void share();
    std::shared_ptr<UIWebView> pageWebView(long page) const;
    long visiblePage() const;
    // The bottom bar's item that is selected (1 Leafturn, 2 我的).
    long selectedItem() const { return selected_; }

private:
    void makeTopBar();
    void makeBottomBar();
    void selectItem(long index, bool notify);
    void installFunctions(UIWebView& webView);
    void download(const nw::reader::BookLink& link);
    void rewardpay(const JSArguments& arguments);
    void loadInto(UIWebView& webView, const std::string& address);

    long selected_ = 1;
    bool downloading_ = false;
};

namespace nw::reader {
// Registers HHBookViewController and ReadingChannelViewController ("strUrl").
void registerReaderScreens();
}  // namespace nw::reader
