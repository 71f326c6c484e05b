#pragma once
// "认证信息": the receiver's legal name and ID number for cross-border goods, asked by the order
// confirmation's card before the order is created. Under the two fields the agreement mark (ticked
// at first; unticked, "保存" turns grey and takes no taps) and the instructions
// ("get.onlineshop.instructions", type 4; shown without their scripts, pictures or links; empty
// when they do not come). "保存" puts the two texts as typed into the order's parameters and hands
// them to the confirmation that opened the screen, which makes its one unpaid order (or pays it when
// nothing changed; see order_submission.hpp), with "您已经认证成功" as the notice.
// Nothing typed here is stored on the device.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/web/web_view.hpp"

class RQIdentityCerViewController : public BaseMallViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "RQIdentityCerViewController";
    static constexpr const char* kTitle = "认证信息";
    static constexpr const char* kSavedNotice = "您已经认证成功";

    Json orderDic = Json::object();
    std::vector<Json> goods;
    std::vector<std::int64_t> shopCartIndex;
    std::string orderID;
    // Set by the confirmation that opened the screen: "保存" hands it the order's parameters, and
    // it makes or pays its one unpaid order. Opened without one, the screen creates the order itself.
    std::function<void(const std::shared_ptr<UIViewController>& from, Json orderDic)> placeOrder;

    // ---- the layout resource's views
    std::shared_ptr<UITextField> filedName, filedIdentity;
    std::shared_ptr<UILabel> labIntroduce;
    std::shared_ptr<UIButton> btnSelect, btnSave;
    std::shared_ptr<UIWebView> webIntroduce;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;
    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType) override;

    // ---- the screen's own actions
    void btnClickedForSelect();
    void btnClickedForSaveIdentity();
};
