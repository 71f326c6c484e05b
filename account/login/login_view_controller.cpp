/*
 * Builds the member login form and turns a password or an outside account into a stored session.
 * The password path runs from login, which checks the fields and posts them, to
 * passwordLoginReplied, which judges the reply. The outside path runs from thirdLogin, which
 * fetches the profile, to otherLoginReplied, which chooses between signing in and binding a phone.
 * Both meet in finishLogin, which stores the member before it tells the callers. Network callbacks
 * hold the screen weakly, so a reply that comes after the screen is gone signs nobody in.
 */
#include "account/login/login_view_controller.hpp"

#include "account/login/account_support.hpp"
#include "account/login/bind_phone_view_controller.hpp"
#include "account/login/register_view_controller.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/screen.hpp"
#include "platform/vendor/share_kit.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::account;

namespace {

constexpr CGFloat kLoginSide = 27;
constexpr CGFloat kLoginBoxHeight = 40;
// Measured inside bgScroller. The form block starts at 90 and its lowest buttons end 210 further
// down, at 300, so the caption begins 20 below them.
constexpr CGFloat kLoginThirdTop = 320;
const char* const kLoginTitle = "会员登录";
const char* const kLoginFailed = "登录失败";

// One outside account: `tag` leads from the tapped button back to the row, `app` is the name sent
// to the server and `platform` is what ShareKit is asked for.
struct LoginThirdKind {
    long tag;
    const char* image;
    const char* name;
    const char* app;
    ShareType platform;
};

// The order here is the order on screen and the index order of thirdButtons and thirdNames.
// thirdLogin searches by tag, so it does not depend on the order.
constexpr LoginThirdKind kLoginThirdKinds[] = {
    {LoginViewController::kWeiboTag, "icon_weibo", "新浪微博", "sina", ShareTypeSinaWeibo},
    {LoginViewController::kWeixinTag, "icon_weixin", "微信", "weixi", ShareTypeWeixiSession},
    {LoginViewController::kQQTag, "icon_qq", "QQ", "qq", ShareTypeQQSpace},
};

std::shared_ptr<UITextField> loginField(CGRect frame, const std::string& placeholder)
{
    auto field = UIView::make<UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->font = UIFont::systemFontOfSize(16);
    field->returnKeyType = UIReturnKeyDone;
    return field;
}

}  // namespace

// ---- UIViewController

void LoginViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    // The screen owns its views, and their callbacks would own the screen in turn if they held it
    // strongly; the weak pointer avoids that cycle.
    std::weak_ptr<LoginViewController> weakSelf = self<LoginViewController>();
    navBar = makeAccountBar(nw::screenWidth(), kLoginTitle, nw::weakCall(weakSelf, &LoginViewController::back));
    // Must run before makeThirdRow, which adds its views to the bgScroller created here.
    makeForm();
    if (Unit::checkIOSSettingReview()) makeThirdRow();
    view()->addSubview(navBar);
    // A tap beside the fields puts the keyboard away (the number pad has no return key); the
    // buttons and fields keep their own taps.
    auto tap =
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weakSelf, &LoginViewController::editKeyboar));
    tap->cancelsTouchesInView = false;
    view()->addGestureRecognizer(tap);
}

void LoginViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Set on each appearance because viewDidLoad does not run again when a screen pushed on top of
    // this one is popped.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void LoginViewController::makeForm()
{
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    bgScroller = UIView::make<UIScrollView>(CGRect{{0, kAccountBarHeight}, {screen.width, screen.height - kAccountBarHeight}});
    bgScroller->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(bgScroller);

    auto logo = UIView::make<UIImageView>(CGRect{{(screen.width - 100) / 2, 25}, {100, 40}});
    logo->setImage(UIImage::imageNamed("login_logo"));
    bgScroller->addSubview(logo);

    const CGFloat blockWidth = screen.width - 2 * kLoginSide;
    // The frames of the fields and buttons below are relative to this block, not to the screen. On
    // a 375 wide screen it is 375 - 54 = 321 wide.
    auto block = UIView::make<UIView>(CGRect{{kLoginSide, 90}, {blockWidth, 250}});
    bgScroller->addSubview(block);

    const char* icons[] = {"icon_shouji.png", "icon_suo.png"};
    const char* placeholders[] = {"请输入您的手机号", "请输入您的密码"};
    for (int i = 0; i < 2; ++i) {
        // The phone box lands at 0 and the password box at 55, which leaves 15 between them.
        CGFloat top = i * (kLoginBoxHeight + 15);
        auto box = UIView::make<UIImageView>(CGRect{{0, top}, {blockWidth, kLoginBoxHeight}});
        box->setImage(UIImage::imageNamed("input_box_long"));
        // An image view ignores touches by default, and so would the field inside it; without this
        // line the fields could not be tapped.
        box->userInteractionEnabled = true;
        block->addSubview(box);
        auto icon = UIView::make<UIImageView>(CGRect{{5, 10}, {20, 20}});
        icon->setImage(UIImage::imageNamed(icons[i]));
        box->addSubview(icon);
        auto field = loginField(CGRect{{34, 5}, {blockWidth - 40, 30}}, placeholders[i]);
        field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self<LoginViewController>()));
        box->addSubview(field);
        (i == 0 ? userField : keyField) = field;
    }
    userField->keyboardType = UIKeyboardTypeNumberPad;
    keyField->secureTextEntry = true;

    std::weak_ptr<LoginViewController> weakSelf = self<LoginViewController>();
    // Two boxes of 40, the 15 between them and 40 of space put the login button at 135; the two
    // text buttons follow at 180.
    const CGFloat buttonTop = 2 * kLoginBoxHeight + 15 + 40;
    loginButton = UIButton::buttonWithType(UIButtonTypeCustom);
    loginButton->setFrame(CGRect{{0, buttonTop}, {blockWidth, 40}});
    loginButton->setTitle("登录", UIControlStateNormal);
    loginButton->setBackgroundImage(UIImage::imageNamed("login_btn01"), UIControlStateNormal);
    loginButton->setBackgroundImage(UIImage::imageNamed("login_btn01_h"), UIControlStateHighlighted);
    loginButton->setBackgroundImage(UIImage::imageNamed("login_btn01_h"), UIControlStateSelected);
    loginButton->layer()->cornerRadius = 8;
    loginButton->layer()->masksToBounds = true;
    onTap(loginButton, "login", nw::weakCall(weakSelf, &LoginViewController::login));
    block->addSubview(loginButton);

    auto textButton = [&](CGFloat x, const char* title, const char* colour) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{{x, buttonTop + 45}, {65, 30}});
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithHexString(colour), UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(15);
        block->addSubview(button);
        return button;
    };
    onTap(textButton(0, "注册账号", "#E60006"), "signinBtn", nw::weakCall(weakSelf, &LoginViewController::signinBtn));
    onTap(textButton(blockWidth - 60, "忘记密码", "#5D5D5D"), "forgetPassWord",
          nw::weakCall(weakSelf, &LoginViewController::forgetPassWord));
}

void LoginViewController::makeThirdRow()
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const UIColor grey = UIColor::colorWithHexString("#5D5D5D");
    auto caption = UIView::make<UILabel>(CGRect{{(width - 140) / 2, kLoginThirdTop}, {140, 20}});
    caption->setText("使用第三方账号登录");
    caption->font = UIFont::systemFontOfSize(14);
    caption->textColor = grey;
    caption->textAlignment = NSTextAlignmentCenter;
    bgScroller->addSubview(caption);
    const CGFloat lineLength = width / 2 - 90;
    for (CGFloat x : {CGFloat(10), caption->frame().origin.x + 140 + 5}) {
        auto line = UIView::make<UIView>(CGRect{{x, kLoginThirdTop + 10}, {lineLength, 1}});
        line->setBackgroundColor(UIColor::colorWithHexString("#EEEEEE"));
        bgScroller->addSubview(line);
    }

    std::weak_ptr<LoginViewController> weakSelf = self<LoginViewController>();
    // Three buttons of 40 leave width - 120 for four equal gaps. At 375 the gap is 63.75 and the
    // buttons start at 63.75, 167.5 and 271.25.
    const CGFloat gap = (width - 120) / 4;
    for (std::size_t i = 0; i < std::size(kLoginThirdKinds); ++i) {
        const auto& kind = kLoginThirdKinds[i];
        const CGFloat x = gap + i * (gap + 40);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRect{{x, kLoginThirdTop + 40}, {40, 40}});
        button->setImage(UIImage::imageNamed(kind.image), UIControlStateNormal);
        button->tag = kind.tag;
        // The closure copies the number and thirdLogin finds the row again at the tap.
        long tag = kind.tag;
        onTap(button, "thirdLogin:", [weakSelf, tag] {
            if (auto self = weakSelf.lock()) self->thirdLogin(tag);
        });
        // The label is 80 wide and starts 20 left of its 40 wide button, so both share one centre.
        auto name = UIView::make<UILabel>(CGRect{{x - 20, kLoginThirdTop + 90}, {80, 20}});
        name->setText(kind.name);
        name->font = UIFont::systemFontOfSize(14);
        name->textColor = grey;
        name->textAlignment = NSTextAlignmentCenter;
        // Weibo is offered without asking for a client. For QQ the installed client is looked up
        // as ShareTypeQQ, although the profile itself is requested through ShareTypeQQSpace.
        bool shown = kind.tag == kWeiboTag || ShareKit::isClientInstalled(kind.platform == ShareTypeQQSpace ? ShareTypeQQ : kind.platform);
        // A missing client hides its button and name instead of skipping them, so the others keep
        // their places and the two vectors keep the table's indexes.
        button->setHidden(!shown);
        name->setHidden(!shown);
        bgScroller->addSubview(button);
        bgScroller->addSubview(name);
        thirdButtons.push_back(button);
        thirdNames.push_back(name);
    }
}

// ---- UITextFieldDelegate

bool LoginViewController::textFieldShouldReturn(UITextField&)
{
    // The return key submits the form from either field, under the same checks as a tap on the
    // login button.
    login();
    return true;
}

// ---- callers

void LoginViewController::loginSuceesssWithBlock(std::function<void()> block)
{
    // setLoginBlock differs here: it stores an empty function too, and so clears an earlier block.
    if (block) loginBlock_ = std::move(block);
}

// ---- actions

void LoginViewController::login()
{
    // The texts are read once, so the values that pass the checks are the ones posted.
    const std::string phone = userField->text();
    const std::string password = keyField->text();
    if (phone.empty()) return showAlert("请输入您的登录手机账号");
    // The length test comes first: a number of 7 characters is refused before isMobileNumber sees
    // it, with the same message.
    if (nw::length(phone) != 11 || !Unit::isMobileNumber(phone)) return showAlert("请输入正确手机账号");
    if (password.empty()) return showAlert("请输入您的用户密码");

    // Shown after the last check, because passwordLoginReplied is what takes it down; a refusal
    // above would otherwise leave it on the screen.
    TQTool::showHud(view(), "正在登录", true);
    std::weak_ptr<LoginViewController> weakSelf = self<LoginViewController>();
    // A signed form post: the phone and the password never travel in the address.
    TQHTTPRequest::post({{"username", phone}, {"password", password}}, "set.member.login", "Method",
                        [weakSelf](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weakSelf.lock()) self->passwordLoginReplied(reply, error.has_value());
                        });
}

void LoginViewController::passwordLoginReplied(const Json& reply, bool failed)
{
    // Comes before the verdict so that the hud is gone whichever way the method leaves.
    TQTool::hideHud(view(), true);
    // Only a record whose "state" is 1 signs in; whatever else came (a transport failure, a reply
    // outside the envelope, no record, any other state) is told, with the record's "msg" if any.
    const Json* record = failed ? nullptr : acceptedRecord(reply);
    // After a transport failure the reply is not read at all and the fixed text is shown.
    if (!record) return showAlert(failed ? std::string(kLoginFailed) : refusalText(reply, kLoginFailed));
    finishLogin(*record, true);
}

void LoginViewController::finishLogin(const Json& record, bool showNotice)
{
    // Stored before anything else, so that the blocks and the observers of the notification
    // already find the member signed in. The password path asks for the notice, the outside path
    // does not.
    storeSignedInMember(record, true);
    if (showNotice) TQTool::showAlertViewWithTitle(kNoticeTitle, messageOf(record).value_or(""));
    // Keep the screen alive to the end, whatever the blocks do with the stack.
    auto keep = self<LoginViewController>();
    // Runs while this screen is still on the stack, whereas loginBlock_ runs after the pop and the
    // notification. Either may be unset.
    if (block_) block_();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    NSNotificationCenter::defaultCenter().postNotificationName(nw::api::kLoginNotification);
    // Reads a member after the pop may have released the stack's hold on this screen, which is why
    // `keep` must live until here.
    if (loginBlock_) loginBlock_();
}

void LoginViewController::thirdLogin(long tag)
{
    // Turns the tag into its row: 101 gives "weixi" and ShareTypeWeixiSession. A tag outside the
    // table leaves `kind` null and nothing happens.
    const LoginThirdKind* kind = nullptr;
    for (const auto& k : kLoginThirdKinds)
        if (k.tag == tag) kind = &k;
    if (!kind) return;
    // Cancels the authorisation from an earlier use first, so that the request below asks for a
    // new one.
    ShareKit::cancelAuthWithType(kind->platform);
    Json options = {{"autoAuth", true}, {"allowCallback", true}, {"authViewStyle", 2}};
    std::weak_ptr<LoginViewController> weakSelf = self<LoginViewController>();
    std::string app = kind->app;
    ShareKit::getUserInfoWithType(
        kind->platform, options,
        [weakSelf, app](bool result, const std::optional<ShareUser>& user, const std::optional<ShareError>&) {
            auto self = weakSelf.lock();
            // A cancelled or failed authorisation ends without a message. The hud is not up yet,
            // so nothing has to be taken down.
            if (!self || !result || !user) return;
            // These values serve twice: they go to the server now and, if it answers with state 0,
            // to the binding screen.
            Json parameters = {{"openid", user->uid}, {"app", app}, {"realname", user->nickname},
                               {"icon", user->profileImage}};
            TQTool::showHud(self->view(), "正在登录,请稍后...", true);
            // The request returns its reply as a value, so it runs off the main thread instead of
            // blocking the screen. Both closures copy `parameters`, because this handler may have
            // returned by the time they run.
            callOffMain([parameters] { return TQHTTPRequset::setMemberOtherLogin(parameters); },
                        [weakSelf, parameters](const Json& reply) {
                            if (auto self = weakSelf.lock()) self->otherLoginReplied(reply, parameters);
                        });
        });
}

void LoginViewController::otherLoginReplied(const Json& reply, const Json& parameters)
{
    TQTool::hideHud(view(), true);
    if (!TQTool::checkData(reply)) return showAlert(kLoginFailed);
    const Json* record = firstRecord(reply);
    if (!record) return;
    // Tested before the phone, because here the binding needs the account's own parameters and not
    // the record.
    if (stateOf(*record) == 0) return openBinding(parameters);
    // The phone counts only as a non-empty string; a missing key, another type or "" leads to the
    // binding with the member's record.
    const Json* mobile = record->is_object() ? nw::objectForKey(*record, "usermobile") : nullptr;
    if (mobile && mobile->is_string() && !mobile->get<std::string>().empty()) return finishLogin(*record, false);
    openBinding(*record);
}

void LoginViewController::openBinding(const Json& dicBind)
{
    // `dicBind` has two possible shapes: the parameters built in thirdLogin or a member record. It
    // is set before the push so that it is there when the new screen loads its view.
    auto binding = UIViewController::make<BindPhoneViewController>();
    binding->dicBind = dicBind;
    if (auto navigation = navigationController()) navigation->pushViewController(binding, true);
}

void LoginViewController::forgetPassWord()
{
    // List type 1 selects the password reset form of RegisterViewController; signinBtn passes 0
    // for registration.
    if (auto navigation = navigationController())
        navigation->pushViewController(RegisterViewController::initWithListType(1), true);
}

void LoginViewController::signinBtn()
{
    if (auto navigation = navigationController())
        navigation->pushViewController(RegisterViewController::initWithListType(0), true);
}

void LoginViewController::back()
{
    // Leaving this way runs neither block and posts nothing, so a waiting caller gets no sign that
    // the login was given up.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void LoginViewController::editKeyboar() { view()->endEditing(true); }

void LoginViewController::showAlert(const std::string& message) { TQTool::showAlert(message); }
