#pragma once
// The web mall page: the mall web site's home in a web view, the root of the fourth tab's
// navigation controller, which the tab bar never shows (choosing the tab presents the native
// mall). It offers its page the mall page functions (column M of mall_web_page.hpp) after every
// load; the loading picture covers it until the first load ends. A followed link becomes the page
// address. It reloads each time it comes back into view, except once after "refreshMallView".
//
// "refreshMallView" (from the payment result): userInfo {"reloadPage": 1} reloads the page
// address and skips the next reload on showing; {"goOnShopping": 1} loads the mall home address
// (no token) and skips the next reload on showing.
#include <memory>
#include <string>

#include "mall/catalogue/web/mall_web_page.hpp"
#include "platform/core/notification_center.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQMallWebViewController : public nw::mall::MallWebPage {
public:
    static constexpr const char* kClassName = "RQMallWebViewController";
    static constexpr const char* kRefreshNotification = "refreshMallView";

    ~RQMallWebViewController() override;

    std::string currentURL;
    bool isGoOnShopping = false;
    std::shared_ptr<RQLoadingView> hudView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void refreshMallView(const NSNotification& notification);
    bool shareOver() override;

protected:
    Kind kind() const override { return Kind::Mall; }
    std::string& pageAddress() override { return currentURL; }
    // Closes the presentation it belongs to; pushed onto a stack (by class name), it pops.
    void leavePage() override;
    void shareGoods(const std::vector<std::string>& texts) override;
    void didInstallFunctions() override;

private:
    bool shownBefore_ = false;
};
