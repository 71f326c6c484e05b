/*
 * Shows one of the mall's goods lists as a web page, its address built from goodsListType, under a
 * loading sign that the first finished or failed load removes.
 */
#include "mall/catalogue/web/rq_mall_details_vc.hpp"

#include "app-kit/share/share_text.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/log.hpp"

namespace {
constexpr CGFloat kListStatusBar = 20, kListDimming = 0.6;
constexpr const char* kListLoading = "加载中";
}  // namespace

void RQMallDetailsVC::viewDidLoad()
{
    nw::mall::MallWebPage::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    makeWebView(CGRectMake(0, kListStatusBar, nw::mall::screenW(), nw::mall::screenH() - kListStatusBar));
    // "discountlist" becomes the web root, then "/discountlist?isapp=1&siteid=10000". It must be
    // set before reloadForMember, which would otherwise find an empty page address and load the
    // mall home.
    goodsUrl = nw::mall::mallWebAddress(goodsListType);
    reloadForMember();
    TQTool::showHud(view(), kListLoading, true);
    hudShown_ = true;
}

void RQMallDetailsVC::didInstallFunctions() { hideHud(); }

void RQMallDetailsVC::didFailLoadWithError(UIWebView&, const nw::HttpError& error)
{
    NSLog("mall goods list page did not load: %s", error.description.c_str());
    hideHud();
}

// Called after each load; the flag limits the hiding to the one sign viewDidLoad put up.
void RQMallDetailsVC::hideHud()
{
    if (hudShown_) TQTool::hideHud(view(), true);
    hudShown_ = false;
}

void RQMallDetailsVC::shareGoods(const std::vector<std::string>& texts)
{
    if (texts.size() < 4) return;
    const std::string text = texts[2] + nw::share::downloadSuffix();
    openSharePop(view(), texts, text, text, kListDimming);
}
