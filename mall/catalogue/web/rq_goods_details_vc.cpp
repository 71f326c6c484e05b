/*
 * Shows one goods page under a loading cover. A finished load reaches hideCover through
 * didInstallFunctions and a failed one through didFailLoadWithError; the first of them drops the
 * cover for good, so later loads show none.
 */
#include "mall/catalogue/web/rq_goods_details_vc.hpp"

#include "app-kit/adpages/ad_page_support.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/log.hpp"

namespace {
constexpr CGFloat kGoodsPageStatusBar = 20;
constexpr const char* kGoodsPageLoading = "加载中";
}  // namespace

void RQGoodsDetailsVC::viewDidLoad()
{
    nw::mall::MallWebPage::viewDidLoad();
    using nw::mall::screenH, nw::mall::screenW;
    view()->setBackgroundColor(UIColor::whiteColor());
    makeWebView(CGRectMake(0, kGoodsPageStatusBar, screenW(), screenH() - kGoodsPageStatusBar));
    reloadForMember();
    hudView = UIView::make(CGRectMake(0, nw::mall::kBar, screenW(), screenH() - kGoodsPageStatusBar));
    // Added after the web view, so that it lies on top of it.
    view()->addSubview(hudView);
    TQTool::showHudView(hudView, kGoodsPageLoading, true);
}

void RQGoodsDetailsVC::didFailLoadWithError(UIWebView&, const nw::HttpError& error)
{
    NSLog("mall goods page did not load: %s", error.description.c_str());
    hideCover();
}

void RQGoodsDetailsVC::hideCover()
{
    if (!hudView) return;
    TQTool::hideHudView(hudView, true);
    hudView.reset();
}

void RQGoodsDetailsVC::shareGoods(const std::vector<std::string>& texts)
{
    if (texts.size() < 4) return;
    // The page sends link, title, text, picture; this call wants text, title, link, picture, so
    // the first and third change places.
    nw::adpages::openPageShare(texts[2], texts[1], texts[0], texts[3]);
}
