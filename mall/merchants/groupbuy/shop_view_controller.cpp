/*
 * Fills the screen with a web view and swaps in a picture and a reload button when the page does
 * not load. The first display and the reload button both go through reconfigureView, which takes
 * the failure views away, adds a new web view and starts the load. The web view answers through
 * the two delegate methods, which remove or add the failure views. Those views are made once and
 * kept, so later calls change just their place in the view tree.
 */
#include "mall/merchants/groupbuy/shop_view_controller.hpp"

#include "api/config/api_config.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/tab_bar_controller.hpp"

using namespace nw::groupbuy;

namespace {
constexpr CGFloat kShopStatusBar = 20;
constexpr CGFloat kShopTabBar = 49;
constexpr CGFloat kFailurePictureWidth = 280, kFailurePictureHeight = 250;
constexpr CGFloat kReloadWidth = 130, kReloadHeight = 30;
}  // namespace

void ShopViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    automaticallyAdjustsScrollViewInsets = false;
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(UIColor::whiteColor());
    reconfigureView();
}

void ShopViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    // The tab bar's "more" list has a navigation bar of its own, apart from the one hidden in
    // viewDidLoad, so it is hidden here at every appearance.
    if (auto tabs = tabBarController())
        if (auto more = tabs->moreNavigationController()) more->setNavigationBarHidden(true, false);
}

void ShopViewController::makeFailureViews()
{
    // The picture and the button are made together, so the picture alone tells whether both exist;
    // a second pass would also add a second tap handler.
    if (wellcomImgV) return;
    wellcomImgV = UIView::make<UIImageView>(CGRectMake(0, 0, kFailurePictureWidth, kFailurePictureHeight));
    wellcomImgV->setImage(UIImage::imageNamed("my-order_pic"));
    wellcomImgV->setCenter(CGPointMake(screenW() / 2, screenH() / 2));
    wellcomImgV->userInteractionEnabled = true;
    reloadBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // On a 320 by 568 screen the picture spans y 159 to 409, so the button starts at x 95, y 409.
    reloadBtn->setFrame(
        CGRectMake(screenW() / 2 - kReloadWidth / 2, CGRectGetMaxY(wellcomImgV->frame()), kReloadWidth, kReloadHeight));
    reloadBtn->setTitle(kReloadTitle, UIControlStateNormal);
    reloadBtn->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    reloadBtn->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);
    reloadBtn->setTitleColor(UIColor::grayColor(), UIControlStateSelected);
    nw::mall::onTouchUp(reloadBtn, sharedAs<ShopViewController>(),
                        "clikedReloadButton:", [](ShopViewController& self, auto) { self.clikedReloadButton(); });
}

void ShopViewController::reconfigureView()
{
    makeFailureViews();
    wellcomImgV->removeFromSuperview();
    reloadBtn->removeFromSuperview();
    webView =
        UIView::make<UIWebView>(CGRectMake(0, kShopStatusBar, screenW(), screenH() - kShopStatusBar - kShopTabBar));
    webView->setDelegate(sharedAs<UIWebViewDelegate>());
    view()->addSubview(webView);
    // Without a request the web view has nothing to report, so the failure is raised by hand;
    // otherwise the screen would stay blank with no way to retry.
    if (auto request = NSURLRequest::requestWithString(nw::api::webShopAddress()))
        webView->loadRequest(*request);
    else
        didFailLoadWithError(*webView, nw::HttpError{});
}

void ShopViewController::webViewDidFinishLoad(UIWebView&)
{
    if (wellcomImgV) wellcomImgV->removeFromSuperview();
    if (reloadBtn) reloadBtn->removeFromSuperview();
}

void ShopViewController::didFailLoadWithError(UIWebView&, const nw::HttpError&)
{
    makeFailureViews();
    view()->addSubview(wellcomImgV);
    view()->addSubview(reloadBtn);
}

void ShopViewController::clikedReloadButton()
{
    reloadBtn->setSelected(true);
    reconfigureView();
}
