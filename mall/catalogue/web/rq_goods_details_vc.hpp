#pragma once
// One goods page of the mall web site (the favourites page opens it with `goodsUrl`). The page gets
// four functions (column G of mall_web_page.hpp): gologin, goback (back in the page, else pops),
// urlshare (the bottom share panel over the screen) and ordergoods. The white "加载中" cover lies
// below the top 64 points until the first load ends.
#include <memory>
#include <string>

#include "mall/catalogue/web/mall_web_page.hpp"

class RQGoodsDetailsVC : public nw::mall::MallWebPage {
public:
    static constexpr const char* kClassName = "RQGoodsDetailsVC";

    std::string goodsUrl;

    void viewDidLoad() override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

protected:
    Kind kind() const override { return Kind::Goods; }
    std::string& pageAddress() override { return goodsUrl; }
    void shareGoods(const std::vector<std::string>& texts) override;
    void didInstallFunctions() override { hideCover(); }

private:
    void hideCover();
    std::shared_ptr<UIView> hudView;
};
