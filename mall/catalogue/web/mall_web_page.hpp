#pragma once
// What the mall's three web pages share: a web view, the page address the login detour and
// "gologin" load again, and the functions each page offers to its page after every finished load
// (only pages on the client's own origins get them; the platform's allow-list sees to that).
//
//   function         M  L  G   effect
//   gologin          x  x  x   a member: load the page address with the member token; a guest: the
//                              login detour (login, then that load)
//   gotoanywhere     x  x      a member: GoodsDetailViewController with the object handed over
//   goback           x  x  x   back in the web view, else leave the page (each page its own way)
//   gocolsed         x  x      dismiss the presentation the page is in (L: the whole mall)
//   urlshare         x  x  x   share link, title, text, picture (each page its own panel)
//   goredpacketlist  x  x      a member: RobRedViewController
//   gocouponlist     x  x      a member: GetCouponViewController
//   gocarlist           x      a member: "refreshMallTabbar" (sender: the page, {"tabIndex": 2})
//   ordergoods       x  x  x   a member: WMVerifyOrderViewController with the goods of the JSON text
//   gotoorderpay     x  x      a member: ZhiFuStyleViewController with the order id, the amount with
//                              two decimals and "mallOrder"; a fourth argument on an own host
//                              becomes the page address
//
// Every function needing a member sends a guest through the login detour; the detour never
// repeats the action. All interface work runs on the main queue.
#include <memory>
#include <string>

#include "app-kit/share/share_strips.hpp"
#include "platform/web/js_context.hpp"
#include "platform/web/web_view.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::mall {

// The mall home address: the mall web host's root followed by "?isapp=1&siteid=10000".
std::string mallHomeAddress();
// The mall web host's root, "/", the path, then "?isapp=1&siteid=10000".
std::string mallWebAddress(const std::string& path);
// "gotoorderpay"'s amount: the number given with two decimals (19.9 → "19.90").
std::string orderPayAmount(double amount);

class MallWebPage : public UIViewController, public UIWebViewDelegate, public XXSharePopDelagate {
public:
    enum class Kind { Mall, List, Goods };
    static constexpr const char* kMallOrder = "mallOrder";
    static constexpr const char* kCartNotification = "refreshMallTabbar";
    static constexpr long kCartTab = 2;

    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<JSContext> context;

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;

    // The functions of this page's kind, defined on the current context.
    void installFunctions();
    // Loads the page address, with the member's token when one is signed in.
    void reloadForMember();

protected:
    virtual Kind kind() const = 0;
    // `currentURL` on the web mall page, `goodsUrl` on the others.
    virtual std::string& pageAddress() = 0;
    // "goback" when the web view cannot go back.
    virtual void leavePage();
    // "urlshare" with link, title, text and picture address.
    virtual void shareGoods(const std::vector<std::string>& texts) = 0;
    // After each finished load, once the functions are defined.
    virtual void didInstallFunctions() {}

    void makeWebView(CGRect frame);
    void loadAddress(const std::string& address);
    // Runs `work` for a member; a guest goes through the login detour.
    void forMember(const std::function<void()>& work);
    void closePresentation();

    // The share pop-up over a dimming layer in `host`; a tap on the layer closes it.
    void openSharePop(const std::shared_ptr<UIView>& host, const std::vector<std::string>& texts,
                      const std::string& shareTitle, const std::string& shareString, CGFloat dimming);
    void bgViewClickedDismissShare();
    bool shareClose() override;
    std::shared_ptr<UIControl> bgView;
    std::shared_ptr<XXSharePop> sharePop;
};

}  // namespace nw::mall

namespace nw::mall {
// Registers RQMallWebViewController, RQMallDetailsVC ("goodsListType") and RQGoodsDetailsVC
// ("goodsUrl").
void registerWebScreens();
}  // namespace nw::mall
