#pragma once
// The mall web site's goods lists, "限时购" ("discountlist") and "抱成团" ("grouplist"), pushed by the
// mall home page inside the native mall. The list page gets the mall page functions (column L of
// mall_web_page.hpp) after every load; "加载中" shows until the first load ends. The page has no
// bar of its own: the web page leaves through "goback" (pops) or "gocolsed" (closes the mall).
// "urlshare" opens the share pop-up over the page.
#include <string>

#include "mall/catalogue/web/mall_web_page.hpp"

class RQMallDetailsVC : public nw::mall::MallWebPage {
public:
    static constexpr const char* kClassName = "RQMallDetailsVC";

    std::string goodsListType;
    std::string goodsUrl;

    void viewDidLoad() override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

protected:
    Kind kind() const override { return Kind::List; }
    std::string& pageAddress() override { return goodsUrl; }
    void shareGoods(const std::vector<std::string>& texts) override;
    void didInstallFunctions() override;

private:
    void hideHud();
    bool hudShown_ = false;
};
