#pragma once
// "会员登录": the one member login screen. Any screen that needs a member pushes a new one (through
// the login seam, nw::LoginScreen) and resumes in its blocks or on the "login" notification.
//
// - Password login: the phone and password are checked on the device (in order: empty phone, not
//   11 characters, not a mobile number, empty password; each an alert, no call), then
//   "set.member.login" goes out as a signed form post of the asynchronous request class. A
//   record whose "state" is 1 (the number, or the text "1") is stored ("infoDic", "userid",
//   "APPVERSION", "isLogin"), its "msg" shows for a second, then `block`, the pop, "login" and
//   `loginBlock` follow in that order. Anything else is a failure and stores nothing: another
//   state (1.5, true, "yes" included) shows the record's "msg", else "登录失败"; a transport
//   failure, a reply outside the envelope or an empty "data" shows "登录失败".
// - Outside accounts (Weibo, WeChat, QQ; the row only with the server's switch on, WeChat and QQ
//   only with their clients installed): the aggregator's profile goes to "set.member.otherlogin"
//   off the main thread. State 0 opens the phone binding with the account's parameters; a member
//   with a phone is signed in as by a password (blocks, pop, "login"); a member without one opens
//   the binding with the member's record.
// - "注册账号" and "忘记密码" open the registration and the password reset.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;
class UIButton;
class UIScrollView;
class UILabel;

class LoginViewController : public UIViewController, public UITextFieldDelegate {
public:
    static constexpr long kWeiboTag = 100;
    static constexpr long kWeixinTag = 101;
    static constexpr long kQQTag = 102;

    // ---- UIViewController
    // Pushed without the tab bar.
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITextFieldDelegate
    bool textFieldShouldReturn(UITextField& textField) override;

    // ---- callers
    void setBlock(std::function<void()> block) { block_ = std::move(block); }
    // Keeps an earlier block when `block` is empty.
    void loginSuceesssWithBlock(std::function<void()> block);
    void setLoginBlock(std::function<void()> block) { loginBlock_ = std::move(block); }

    // ---- actions
    void login();
    void thirdLogin(long tag);
    void forgetPassWord();
    void signinBtn();
    void back();
    void editKeyboar();
    void showAlert(const std::string& message);

    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIScrollView> bgScroller;
    std::shared_ptr<UITextField> userField;
    std::shared_ptr<UITextField> keyField;
    std::shared_ptr<UIButton> loginButton;
    // The outside-account buttons by index (Weibo, WeChat, QQ); empty without the row.
    std::vector<std::shared_ptr<UIButton>> thirdButtons;
    std::vector<std::shared_ptr<UILabel>> thirdNames;

private:
    void makeForm();
    void makeThirdRow();
    void passwordLoginReplied(const Json& reply, bool failed);
    void otherLoginReplied(const Json& reply, const Json& parameters);
    // The end of every successful login: stored, notice, `block`, pop, "login", `loginBlock`.
    void finishLogin(const Json& record, bool showNotice);
    void openBinding(const Json& dicBind);

    std::function<void()> block_;
    std::function<void()> loginBlock_;
};

namespace nw::account {
// Registers the account screens by class name and fills the login seam.
void registerAccountScreens();
}  // namespace nw::account
