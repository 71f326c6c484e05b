#pragma once
// The paper's shop on the outside micro-shop service, as a full web page between the status bar
// and the tab bar (the address is a setting: nw::api::webShopAddress). Links stay in the page; the
// page gets no function of the app. A page that fails to load shows a picture and
// "点击重新加载", which loads the shop again in a fresh web view. No screen opens it yet (screen
// registry "ShopViewController").
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "platform/web/web_view.hpp"

class ShopViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "ShopViewController";
    static constexpr const char* kReloadTitle = "点击重新加载";

    std::shared_ptr<UIWebView> webView;
    std::shared_ptr<UIImageView> wellcomImgV;
    std::shared_ptr<UIButton> reloadBtn;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    void reconfigureView();
    void clikedReloadButton();

private:
    void makeFailureViews();
};
