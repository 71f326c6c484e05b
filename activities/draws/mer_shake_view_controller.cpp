/*
 * Shows one merchant, building empty views first and filling them when the reply arrives.
 * initViews creates the labels, logo, call button and web view; initData sends merShakeID and
 * hands the first record to initViewsForData, which needs those views to exist. The record is kept
 * in dicContent, where the call button later finds the number.
 */
#include "activities/draws/mer_shake_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/button.hpp"
#include "ui-kit/lists/image_views.hpp"

void MerShakeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("商户详情");
}

void MerShakeViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    view()->setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    auto top = UIView::make<UIView>(CGRectMake(0, 74, width, 100));
    top->setBackgroundColor(UIColor::whiteColor());
    imgLogo = UIView::make<UIImageView>(CGRectMake(10, 10, 80, 80));
    imgLogo->setImage(UIImage::imageNamed("bg_shop icon"));
    top->addSubview(imgLogo);
    // The texts stop short of the call button: on a screen 320 wide they run from 100 to 270, and
    // the button starts at 275.
    labTitle = nw::draws::addLabel(*top, 17, "#333333", CGRectMake(100, 12, width - 150, 25));
    labAddress = nw::draws::addLabel(*top, 13, "#666666", CGRectMake(100, 42, width - 150, 21));
    labTime = nw::draws::addLabel(*top, 13, "#909090", CGRectMake(100, 66, width - 150, 21));
    auto call = UIButton::buttonWithType(UIButtonTypeCustom);
    call->setFrame(CGRectMake(width - 45, 30, 40, 40));
    call->setImage(UIImage::imageNamed("baoliao_callphone"), UIControlStateNormal);
    // The screen owns the button through its view, so a strong pointer in the button's action
    // would keep the screen alive for good.
    std::weak_ptr<MerShakeViewController> weak = sharedAs<MerShakeViewController>();
    call->addTarget(
        nullptr, "btnClickedOnMerShakeForTel:", nw::weakCall(weak, &MerShakeViewController::btnClickedOnMerShakeForTel),
        UIControlEventTouchUpInside);
    top->addSubview(call);
    view()->addSubview(top);

    // The web view grows with the screen: a height of 568 gives 299 - 35 = 264, and 667 gives
    // about 316. Heights up to 480 take the fixed 264, as the formula would give less there. The
    // box adds 45 for the heading above the web view.
    const CGFloat web = height <= 480 ? 264 : height / 568 * 299 - 35;
    merDetailsView = UIView::make<UIView>(CGRectMake(0, 184, width, web + 45));
    merDetailsView->setBackgroundColor(UIColor::whiteColor());
    auto heading = UIView::make<UILabel>(CGRectMake(10, 10, width - 20, 25));
    heading->setText("商家介绍");
    heading->font = UIFont::boldSystemFontOfSize(15);
    merDetailsView->addSubview(heading);
    webIntroduce = UIView::make<UIWebView>(CGRectMake(0, 45, width, web));
    webIntroduce->setDelegate(sharedAs<UIWebViewDelegate>());
    webIntroduce->scrollView()->setScrollEnabled(false);
    merDetailsView->addSubview(webIntroduce);
    view()->addSubview(merDetailsView);
}

void MerShakeViewController::initData()
{
    std::weak_ptr<MerShakeViewController> weak = sharedAs<MerShakeViewController>();
    nw::draws::askFirstRecord(*this, {{"MerchantID", merShakeID}}, "get.draw.shopdetail",
                              nw::weakForward(weak, &MerShakeViewController::initViewsForData));
}

void MerShakeViewController::initViewsForData(const Json* first)
{
    if (first) dicContent = *first;
    // With no record now or earlier, an empty object stands in, so the lookups below find no keys
    // and the page is still filled.
    const Json record = dicContent.value_or(Json::object());
    auto text = [&](const char* key) { return nw::description(nw::objectForKey(record, key)); };
    nw::showWebPicture(imgLogo, text("indexImg"), "bg_shop icon");
    labTitle->setText(text("name"));
    labAddress->setText(text("address"));
    labTime->setText(text("worktime"));
    webIntroduce->loadHTMLString(text("bewrite"), std::nullopt);
}

bool MerShakeViewController::shouldStartLoadWithRequest(UIWebView& web, const NSURLRequest&, UIWebViewNavigationType)
{
    // Refuses navigation begun by the page itself, such as a tapped link, and lets through the
    // load that initViewsForData starts with loadHTMLString.
    return !web.navigationStartedByPage();
}

void MerShakeViewController::btnClickedOnMerShakeForTel()
{
    // Until a record has arrived there is no number to dial, so a tap does nothing.
    if (!dicContent) return;
    const std::string address = "tel:" + nw::description(nw::objectForKey(*dicContent, "tel"));
    auto& application = *UIApplication::sharedApplication();
    if (application.canOpenURL(address)) application.openURL(address);
}
