#pragma once
// "修改密码": the old password and the new one twice. The fields are checked in order (toasts
// "请输您的旧密码", "请输您的新密码", "请输您的确认密码", "两次输入密码不正确"), then
// "set.member.modifypwd" goes out off the main thread. A record with "state" 1 signs the member
// out, shows the panel "密码修改成功" counting 3, 2, 1 ("%ld 秒后自动跳转到登陆界面") and at 0
// returns to the member centre of the me tab, or to the stack's root when it is not there. Anything
// else toasts the record's "msg". Opened by the profile pages.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class BaseAlertView;
class NSTimer;
class UIButton;
class UILabel;

class AlterPassworkController : public UIViewController, public UITextFieldDelegate {
public:
    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& textField) override;

    // ---- actions
    void sentInfo();
    void showSuccessAlert();
    void popForLoginAgain();
    void showAlert(const std::string& message);
    void endEdit();
    void back();

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UITextField> oldField;
    std::shared_ptr<UITextField> newField;
    std::shared_ptr<UITextField> newField1;
    std::shared_ptr<UIButton> OKButton;
    std::shared_ptr<BaseAlertView> panel;
    std::shared_ptr<UILabel> labDe;
    long time = 0;

private:
    void changeReplied(const Json& reply);
    void showTime();
    // The run loop holds the running timer, and the timer this screen: held weakly here.
    std::weak_ptr<NSTimer> timer_;
};
