#pragma once
// RQAdDetailsVC: the web page behind an ad of the native mall (its home and category ads whose
// link is an http address; registry name "RQAdDetailsVC" with "type" = the ad's "isshowhead" and
// "strUrl" = its "url"). With "isshowhead" non-zero the mall bar with its back button sits on top;
// with 0 the page fills the screen below the status bar and leaves by its own "goback" or
// "gocolsed", or, while its page is not on an own origin (and so has no functions), by the close
// button at its top left (which pops it, or closes the mall when it is the mall's first screen).
//
// The address gets the member-id token when a member is signed in; "加载中" shows until the
// first load ends (completed or failed; a failed page stays as it is). After each completed load
// the page gets nine functions: gologin, gotoanywhere, goback, gocolsed, urlshare, goredpacketlist,
// gocouponlist, ordergoods, gotoorderpay. Those that need a member send a guest to login and
// reload the page with the token afterwards. Only pages on the web views' script allow-list get
// them. Cookies and caches stay; no ad read is reported.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/ui/button.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/web_view.hpp"

class RQAdDetailsVC : public BaseMallViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kLoading = "加载中";
    static constexpr const char* kMallOrder = "mallOrder";

    // `initWithType:`, then `setStrUrl:`.
    static std::shared_ptr<RQAdDetailsVC> make(std::int64_t type, const std::string& url);

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    std::int64_t isShow = 0;
    std::string strUrl;
    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<JSContext> context;
    // The close button of the full-screen form; null under the bar.
    std::shared_ptr<UIButton> closeButton;

private:
    void installFunctions();
    // Loads `strUrl` with the member's token when signed in.
    void reloadForMember();
    // Runs `work` for a member; a guest goes to login and the page reloads after it.
    void forMember(const std::function<void()>& work);
    void goBackInPage();
    void closeMall();
    // The close button: pops the page, or closes the mall when it is the mall's first screen.
    void leavePage();
    void updateCloseControl();

    bool hudShown_ = false;
};
