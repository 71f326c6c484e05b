#pragma once
// The merchants' consumption codes.
//
// RQVouchersViewController "消费券" (the me tab's row for a merchant): a code field and a submit
// button. A blank code toasts "请输入正确sn码". Otherwise the member's shop comes from the seller
// check ("get.member.appshop"; "获取商家信息失败" when it fails, nothing sent), then
// "set.coupon.check" (news API, POST, "sn" as typed, "merchantid") runs with the button disabled;
// a counted reply with a record opens RQVouchersResultVC: "验证成功" for "state" 1, else "验证失败"
// with "失败原因" and the server's words. Back returns to the field with the code kept.
//
// The older screens (the seller centre's "验证消费"): VouchersViewController "验证消费券", a menu
// of "验证消费券" (UseTheVouchersVC checking: "get.coupon.check" with "sn"), "使用消费券"
// (UseTheVouchersVC using: "set.coupon.check" with "sn" and the password "pwd") and "扫一扫验证"
// (the scanner). The calls run off the main thread under the progress indicator with the button
// disabled, the shop from the seller check as above; "state" 1 only opens
// validationSuccessViewController (the goods and price; back to the navigation root) or
// SuccessfulUseTheVouchersVC ("使用成功"); another state shows its "msg" in the self-closing "提示"
// alert. An empty code gives "请输入SN码", an empty password "请输入验证密码", nothing sent.
// SuccessfulVerifyVC, the older "验证成功" page, is opened by class name only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;
class KWNavigationBar;

namespace nw::coupons {

// The outcome of a code's call: none for no reply, no "data" array or no record; else the first
// record's "state" as a whole number ("1" as text counts as 1), its "msg" and the record.
struct CodeOutcome {
    std::int64_t state = 0;
    std::string msg;
    Json record;
};
std::optional<CodeOutcome> codeOutcome(const Json& reply);

// The member's shop id from the seller check (the kept answer, else one asked under the HUD over
// `hudView`); `done` gets it, or none after the toast "获取商家信息失败".
void withMerchantId(const std::shared_ptr<UIView>& hudView, std::function<void(std::optional<std::string>)> done);

}  // namespace nw::coupons

class RQVouchersViewController : public BaseMallViewController {
public:
    static constexpr const char* kClassName = "RQVouchersViewController";
    static constexpr const char* kTitle = "消费券";
    static constexpr const char* kBlankCode = "请输入正确sn码";

    std::shared_ptr<UIView> codeView;
    std::shared_ptr<UITextField> filedCode;
    std::shared_ptr<UIButton> btnCode;

    void initViews() override;
    void btnClickedForCode();

private:
    void send(const std::string& code, const std::string& merchantId);
};

class RQVouchersResultVC : public BaseMallViewController {
public:
    static constexpr const char* kClassName = "RQVouchersResultVC";

    std::int64_t resultState = 0;
    std::string strMsg;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labResult, labTitle, labWhy;
    std::shared_ptr<UIButton> btnSure;

    void initViews() override;
    void btnClickedForSure();
};

class VouchersViewController : public UIViewController {
public:
    static constexpr const char* kClassName = "VouchersViewController";
    std::shared_ptr<TQBarView> navBar;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void btnClicked(long tag);
};

class UseTheVouchersVC : public UIViewController {
public:
    static constexpr const char* kClassName = "UseTheVouchersVC";
    // 1 checks a code, 0 uses it with its password.
    static std::shared_ptr<UseTheVouchersVC> initWithListType(long type);
    long TQCostType = 1;

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UILabel> verificationLabel;
    std::shared_ptr<UITextField> SNTextField, passWordField;
    std::shared_ptr<UIButton> sendButton;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void sentInfo();

private:
    void send(const std::string& merchantId, const std::string& code, const std::string& password);
    void replied(const Json& reply);
};

class validationSuccessViewController : public BaseNavViewController {
public:
    static constexpr const char* kClassName = "validationSuccessViewController";
    Json dicContent = Json::object();
    std::shared_ptr<UILabel> labName, labPrice;

    void initViews() override;
    void leftBarClicked() override;
};

class SuccessfulUseTheVouchersVC : public UIViewController {
public:
    static constexpr const char* kClassName = "SuccessfulUseTheVouchersVC";
    // 0 use succeeded, 1 use failed, any other value check failed.
    static std::shared_ptr<SuccessfulUseTheVouchersVC> initWithTQUseResultList(long type);
    long TQUseType = 0;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIButton> button;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
};

class SuccessfulVerifyVC : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "SuccessfulVerifyVC";
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIView> whiteView;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void btnClicked(long tag);
};

namespace nw::coupons {
void registerVoucherScreens();
}  // namespace nw::coupons
