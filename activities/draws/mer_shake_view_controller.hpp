#pragma once
// "商户详情", the merchant that sponsors a draw: logo, name, address, opening hours, a call button
// and the HTML introduction (a web view of fixed height that does not scroll; the HTML is shown,
// never followed). Opened by a tap on the older overview's carousel with the merchant id.
//
// Calls: "get.draw.shopdetail" {"MerchantID"} with the HUD "正在加载数据"; a failure or a bad
// reply shows "网络不给力呀"; an empty "data" fills the page from no record.
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/web/web_view.hpp"

class MerShakeViewController : public BaseViewController, public UIWebViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override;

    // Keeps the first record of the reply (none keeps what was held) and fills the page from it.
    void initViewsForData(const Json* first);
    // Offers the call when the phone can dial the number.
    void btnClickedOnMerShakeForTel();

    std::int32_t merShakeID = 0;
    std::optional<Json> dicContent;
    std::shared_ptr<UIImageView> imgLogo;
    std::shared_ptr<UILabel> labTitle, labAddress, labTime;
    std::shared_ptr<UIView> merDetailsView;
    std::shared_ptr<UIWebView> webIntroduce;
};
