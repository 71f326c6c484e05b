/*
 * Registers a member or resets a forgotten password, both by way of a code sent to the phone.
 * ListType decides which form RegisterViewController builds; codeReplied keeps the sent code in
 * registerId, and sentInfo goes on only if that admits the typed one. Registration then sends the
 * data, logs in with the same phone and password and shows a card whose button leads back. The
 * reset hands code and phone to FindViewController, which posts the new password, counts down on a
 * card and returns to the login screen.
 */
#include "account/login/register_view_controller.hpp"

#include "account/login/login_view_controller.hpp"
#include "account/login/success_card.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/regex.hpp"
#include "platform/core/text.hpp"
#include "platform/core/timer.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/device_identity.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/modal_card.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

using namespace nw::account;

namespace {

constexpr CGFloat kRegisterSide = 27;
constexpr CGFloat kRegisterBox = 40;
constexpr CGFloat kRegisterToggleHeight = 30;
// With the referral box open the submit button moves from 60 to 90 under the toggle. The box's
// note ends at 10 + 45 + 20 = 75, so 15 stay free.
constexpr CGFloat kRegisterToggleShift = 30;
const char* const kRegisterFillAll = "请填写完整信息";
const char* const kRegisterBadPhone = "请输入正确的手机号";
const char* const kRegisterFailed = "注册失败";
const char* const kRegisterLoginFailed = "登录失败";

// An input box picture with an optional icon and its field.
std::shared_ptr<UITextField> registerBox(UIView& parent, CGRect frame, const char* picture, const char* icon,
                                         const std::string& placeholder)
{
    auto box = UIView::make<UIImageView>(frame);
    box->setImage(UIImage::imageNamed(picture));
    // The field is a child of the picture, and an image view lets no touches through by default.
    box->userInteractionEnabled = true;
    parent.addSubview(box);
    // `icon` may be null: the code box and the referral box are made without one.
    auto field = addBoxField(*box, icon, CGRect{{5, 10}, {20, 20}}, 5, 30, 14, placeholder);
    field->returnKeyType = UIReturnKeyDone;
    return field;
}

// Shared by the three forms. It attaches no action, so the caller has to connect the returned
// button with onTap.
std::shared_ptr<UIButton> registerSubmit(UIView& parent, CGRect frame, const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("btn01"), UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed("btn01_h"), UIControlStateHighlighted);
    button->titleLabel()->font = UIFont::systemFontOfSize(16);
    button->layer()->cornerRadius = 5;
    button->layer()->masksToBounds = true;
    parent.addSubview(button);
    return button;
}

}  // namespace

// ---- RegisterViewController

std::shared_ptr<RegisterViewController> RegisterViewController::initWithListType(long listType)
{
    auto controller = UIViewController::make<RegisterViewController>();
    // Must be set before the view loads, because viewDidLoad picks the title and the form from it.
    controller->ListType = listType;
    return controller;
}

void RegisterViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    navBar = makeAccountBar(nw::screenWidth(), ListType == 0 ? "会员注册" : "忘记密码",
                            nw::weakCall(weakSelf, &RegisterViewController::back));
    view()->addSubview(navBar);
    // Either form has to create phoneFidld, keyFidld, verificatBtn and OKButton, since the lines
    // below connect them without asking which form was built. The reset form creates neither
    // passwordFidld nor recommendFidld.
    if (ListType == 0) makeRegistrationForm();
    else makeResetForm();

    takeSmsFields({phoneFidld, keyFidld, passwordFidld, recommendFidld}, phoneFidld, verificatBtn);
    // Set after takeSmsFields, so that these keyboards have the last word.
    phoneFidld->keyboardType = UIKeyboardTypeNumberPad;
    keyFidld->keyboardType = UIKeyboardTypeNumberPad;
    onTap(verificatBtn, "sentTelPhoneInfo", nw::weakCall(weakSelf, &RegisterViewController::sentTelPhoneInfo));
    onTap(OKButton, "sentInfo", nw::weakCall(weakSelf, &RegisterViewController::sentInfo));
}

CGFloat RegisterViewController::makePhoneAndCodeBoxes(CGFloat top, CGFloat width)
{
    // Returns the top of the code box, not its bottom, so that the caller can put the get-code
    // button in the same row. A start at 100 gives 150.
    phoneFidld = registerBox(*view(), CGRect{{kRegisterSide, top}, {width, kRegisterBox}}, "input_box_long",
                             "icon_shouji", "请输入手机号");
    top += kRegisterBox + 10;
    // The 80 taken off the width leave 10 of space and 70 for the get-code button.
    keyFidld = registerBox(*view(), CGRect{{kRegisterSide, top}, {width - 80, kRegisterBox}}, "input_box_short",
                           nullptr, "请输入短信验证码");
    return top;
}

void RegisterViewController::makeRegistrationForm()
{
    const CGFloat width = nw::screenWidth() - 2 * kRegisterSide;
    // `top` walks down the form. Counted from this start, the phone is at 0, the code at 50, the
    // password at 100, the toggle at 150 and the submit button at 240.
    CGFloat top = kAccountBarHeight + 20;
    top = makePhoneAndCodeBoxes(top, width);
    verificatBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // Uses the code row's `top`, so it must come before the next step moves on to the password
    // row.
    verificatBtn->setFrame(CGRect{{kRegisterSide + width - 70, top}, {70, kRegisterBox}});
    top += kRegisterBox + 10;
    passwordFidld = registerBox(*view(), CGRect{{kRegisterSide, top}, {width, kRegisterBox}}, "input_box_long",
                                "icon_suo", "请输入密码");
    passwordFidld->secureTextEntry = true;
    top += kRegisterBox + 10;

    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    recommendToggle = UIButton::buttonWithType(UIButtonTypeCustom);
    recommendToggle->setFrame(CGRect{{kRegisterSide, top}, {100, kRegisterToggleHeight}});
    recommendToggle->titleLabel()->font = UIFont::systemFontOfSize(14);
    recommendToggle->setTitle(" 使用推荐码", UIControlStateNormal);
    recommendToggle->setTitleColor(UIColor::colorWithHexString("#5D5D5D"), UIControlStateNormal);
    recommendToggle->setImage(UIImage::imageNamed("icon_weixuanzhong.png"), UIControlStateNormal);
    onTap(recommendToggle,
          "showInviteNumberView:", nw::weakCall(weakSelf, &RegisterViewController::showInviteNumberView));
    view()->addSubview(recommendToggle);

    // The referral box 10 under the toggle, the submit button 60 under it: once the box is in,
    // the button moves down below the box's note.
    const CGFloat toggleBottom = top + kRegisterToggleHeight;
    recommendView = UIView::make<UIView>(CGRect{{0, toggleBottom + 10}, {nw::screenWidth(), 70}});
    // Hidden by alpha alone, so the box is already laid out when the toggle shows it. It reaches
    // from 10 to 80 under the toggle and overlaps the submit button's first place at 60, but UIKit
    // sends no touches to a view with alpha 0.
    recommendView->setAlpha(0);
    view()->addSubview(recommendView);
    recommendFidld = registerBox(*recommendView, CGRect{{kRegisterSide, 0}, {width, kRegisterBox}}, "input_box_long",
                                 nullptr, "请输入推荐码");
    recommendFidld->keyboardType = UIKeyboardTypeNumberPad;
    auto note = UIView::make<UILabel>(CGRect{{kRegisterSide, kRegisterBox + 5}, {width, 20}});
    note->setText("（推荐人将获取积分哦！）");
    note->textColor = UIColor::colorWithHexString("#999999");
    note->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 14 : 12);
    recommendView->addSubview(note);

    OKButton = registerSubmit(*view(), CGRect{{kRegisterSide, toggleBottom + 60}, {width, kRegisterBox}}, "注册");
    // Comes after verificatBtn exists and has its frame; this call styles it and adds it to the
    // view.
    addCodeButton();
}

void RegisterViewController::makeResetForm()
{
    const CGFloat width = nw::screenWidth() - 2 * kRegisterSide;
    CGFloat top = kAccountBarHeight + 35;
    top = makePhoneAndCodeBoxes(top, width);
    CGSize size{70, 35};
    // Larger screens get a larger button: 414 by 736 gives 70 * 414 / 375 = 77.28 by 35 * 736 /
    // 667 = about 38.6. A height of 667 is below the limit and keeps 70 by 35.
    if (UIScreen::mainScreen()->bounds().size.height >= 736) {
        size.width *= nw::screenWidth() / 375;
        size.height *= UIScreen::mainScreen()->bounds().size.height / 667;
    }
    verificatBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // Centred on the code box's height: a 35 high button starts (40 - 35) / 2 = 2.5 below the top
    // of the row.
    verificatBtn->setFrame(
        CGRect{{kRegisterSide + width - 80 + 10, top + (kRegisterBox - size.height) / 2}, size});
    OKButton = registerSubmit(*view(), CGRect{{kRegisterSide, top + kRegisterBox + 40}, {width, kRegisterBox}}, "下一步");
    addCodeButton();
}

// The get-code button beside the code box (the form gives its frame), disabled at first.
void RegisterViewController::addCodeButton()
{
    verificatBtn->setBackgroundImage(UIImage::imageNamed("huoquyanzheng.png"), UIControlStateNormal);
    verificatBtn->layer()->cornerRadius = 5;
    verificatBtn->layer()->masksToBounds = true;
    verificatBtn->titleLabel()->font = UIFont::systemFontOfSize(13);
    verificatBtn->setEnabled(false);
    // The tag lets a helper that receives just the view, as showCountdownTick does, find this
    // button, so it has to stay a descendant of view().
    verificatBtn->tag = kGetCodeButtonTag;
    view()->addSubview(verificatBtn);
}

// ---- actions

void RegisterViewController::sentTelPhoneInfo()
{
    view()->endEditing(true);
    const std::string phone = phoneFidld->text();
    // A returned text means the phone was refused: it is shown and no request goes out.
    if (auto refusal = codeRequestRefusal(phone, PhoneRule::Mobile)) return showAlert(*refusal);
    TQTool::showHud(view(), "正在提交数据", true);
    // The forms know two cases, the server three: a ListType other than 0 and 1 also builds the
    // reset form but asks for the code with type "2".
    const char* type = ListType == 0 ? "0" : ListType == 1 ? "1" : "2";
    Json parameters = {{"mobile", phone}, {"type", type}};
    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    // `phone` is captured with the request, because the field stays editable until the reply
    // arrives and the code belongs to the number that was sent.
    callOffMain([parameters] { return TQHTTPRequset::setSMSsendCode(parameters); },
                [weakSelf, phone](const Json& reply) {
                    if (auto self = weakSelf.lock()) self->codeReplied(reply, phone);
                });
}

void RegisterViewController::codeReplied(const Json& reply, const std::string& phone)
{
    TQTool::hideHud(view(), true);
    const Json* record = firstRecord(reply);
    if (!record) return;
    // Three outcomes: -1 shows the record's "msg", 1 starts the wait for the code, and another
    // state leaves the form as it was.
    const std::int64_t state = stateOf(*record);
    if (state == -1) return showAlert(messageOf(*record).value_or(""));
    if (state != 1) return;
    verificatBtn->setBackgroundImage(UIImage::imageNamed("testcode_btn01.png"), UIControlStateNormal);
    // Locked during the countdown, so that the number on the screen stays the one the code went
    // to. countdownTicked unlocks it.
    phoneFidld->setEnabled(false);
    verificatBtn->setEnabled(false);
    // Keeps the code together with its phone and replaces the pair from an earlier request.
    // sentInfo checks the typed code against it.
    registerId = SentCode::from(*record, phone);
    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    countdown.start(self<RegisterViewController>(), kCodeSeconds,
                    nw::weakForward(weakSelf, &RegisterViewController::countdownTicked));
}

void RegisterViewController::countdownTicked(long left)
{
    // Puts the seconds left into the format, so 45 reads "45秒重获". The closure undoes what
    // codeReplied did to the phone field and the button's picture. registerId is not cleared here,
    // so the code can still be entered after the countdown.
    showCountdownTick(*view(), left, "%ld秒重获", [this](UIButton& button) {
        phoneFidld->setEnabled(true);
        button.setTitle("", UIControlStateNormal);
        button.setBackgroundImage(UIImage::imageNamed("huoquyanzheng_anxia.png"), UIControlStateNormal);
    });
}

bool RegisterViewController::validateMobile(const std::string& phone)
{
    // A prefix of three characters, then eight digits. The double negative in 15[^4,\D] leaves the
    // digits other than 4, so 153 passes and 154 does not; of the 17 prefixes just 176 passes. The
    // reset uses this pattern, while registration asks Unit::isMobileNumber.
    return nw::matchesWholeText(phone, "^((13[0-9])|(15[^4,\\D])|(18[0,0-9])|(17[6]))\\d{8}$");
}

void RegisterViewController::sentInfo()
{
    const std::string phone = phoneFidld->text();
    const std::string code = keyFidld->text();
    // The reset sends nothing from here. The code is compared on the device and travels on to
    // FindViewController, which posts it with the new password.
    if (ListType != 0) {
        if (!validateMobile(phone)) return showAlert(kRegisterBadPhone);
        if (code.empty() || phone.empty()) return showAlert(kRegisterFillAll);
        if (!registerId.admits(code)) return showAlert("请正确输入验证码");
        auto find = UIViewController::make<FindViewController>();
        find->codeString = code;
        // Taken from registerId and not from the field, so it is the number the code was sent to.
        find->mobile = registerId.phone;
        if (auto navigation = navigationController()) navigation->pushViewController(find, true);
        return;
    }

    const std::string password = passwordFidld->text();
    if (!Unit::isMobileNumber(phone)) return showAlert(kRegisterBadPhone);
    if (!registerId.admits(code)) return showAlert("验证码不正确");
    if (code.empty() || password.empty() || phone.empty()) return showAlert(kRegisterFillAll);

    TQTool::showHud(view(), "正在提交数据", true);
    Json parameters = {{"mobile", phone}, {"code", code}, {"password", password}, {"sn", nw::DeviceIdentity::serialNumber()}};
    // The key is left out when nothing was typed, not sent as an empty text. The field's text
    // decides, whether or not the box is showing.
    if (!recommendFidld->text().empty()) parameters["referralcode"] = recommendFidld->text();
    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    // Phone and password are copied into the callback, so the login that follows uses the
    // registered pair even if the fields are edited meanwhile.
    callOffMain([parameters] { return TQHTTPRequset::setMemberRegister(parameters); },
                [weakSelf, phone, password](const Json& reply) {
                    if (auto self = weakSelf.lock()) self->registerReplied(reply, phone, password);
                });
}

void RegisterViewController::registerReplied(const Json& reply, const std::string& phone, const std::string& password)
{
    TQTool::hideHud(view(), true);
    // Only a record whose "state" is 1 registered the member. Anything else (the refusals -1, -2
    // and -3, a 0 with "注册失败：手机号已注册", no state, no record, no reply) is told with the
    // record's "msg", and no login follows.
    if (!acceptedRecord(reply)) return showAlert(refusalText(reply, kRegisterFailed));

    // The registration reply does not sign the member in; a second request does. The phone that
    // went out as "mobile" is now sent as "username".
    Json parameters = {{"username", phone}, {"password", password}};
    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    callOffMain([parameters] { return TQHTTPRequset::setMemberLogin(parameters); },
                nw::weakForward(weakSelf, &RegisterViewController::loginReplied));
}

void RegisterViewController::loginReplied(const Json& reply)
{
    const Json* record = acceptedRecord(reply);
    // The registration has already succeeded at this point, so the fallback text speaks of the
    // login and not of the registration.
    if (!record) return showAlert(refusalText(reply, kRegisterLoginFailed));
    // Stored before the card appears, so the session is in place when backToUserCenter posts the
    // notification.
    storeSignedInMember(*record, false);

    auto parts = makeRegistrationCard(" 恭喜您，注册成功",
                                      "您的推荐码为：" + nw::description(nw::objectForKey(*record, "referralcode")),
                                      "（您的推荐码可以在“个人信息”找到）");
    std::weak_ptr<RegisterViewController> weakSelf = self<RegisterViewController>();
    onTap(parts.button, "backToUserCenter", nw::weakCall(weakSelf, &RegisterViewController::backToUserCenter));
    // Kept as a member because backToUserCenter needs the card to dismiss it and takes an empty
    // `alert` to mean that it has already run.
    alert = nw::ModalCard::show(parts.card, false);
}

void RegisterViewController::backToUserCenter()
{
    // A second tap during the closing animation stops here, so the pop and the notification happen
    // once per card.
    if (!alert) return;
    auto keep = self<RegisterViewController>();
    // The local copy keeps the card alive after `alert` is cleared. Clearing before the dismissal
    // means that a repeated call in between already finds it empty.
    auto card = alert;
    alert.reset();
    card->dismiss();
    // Back to the screen that opened the login screen: three places from the top, or the root on
    // a shorter stack.
    if (auto navigation = navigationController()) {
        // With four screens on the stack, the last two being login and registration, the index is
        // 4 - 3 = 1, the screen below the login.
        const auto& stack = navigation->viewControllers();
        if (stack.size() >= 3) navigation->popToViewController(stack[stack.size() - 3], true);
        else navigation->popToRootViewControllerAnimated(true);
    }
    // Posted after the pop, as in LoginViewController::finishLogin. The blocks given to the login
    // screen are not run on this path, so the notification is what tells the callers.
    NSNotificationCenter::defaultCenter().postNotificationName(nw::api::kLoginNotification);
}

void RegisterViewController::showInviteNumberView()
{
    toggleReferral(recommendToggle, view(), recommendView, recommendFidld, OKButton, kRegisterToggleShift);
}

void RegisterViewController::back()
{
    // Stopped before the pop, so that the countdown does not go on for a screen the user has left.
    countdown.stop();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void RegisterViewController::showAlert(const std::string& message) { TQTool::showAlert(message); }

// ---- FindViewController

void FindViewController::viewDidLoad()
{
    // The pushing screen has set codeString and mobile by now; this form asks just for the new
    // password, twice.
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<FindViewController> weakSelf = self<FindViewController>();
    navBar = makeAccountBar(nw::screenWidth(), "忘记密码", nw::weakCall(weakSelf, &FindViewController::back));
    view()->addSubview(navBar);
    const CGFloat width = nw::screenWidth() - 2 * kRegisterSide;
    CGFloat top = kAccountBarHeight + 35;
    userFidld = registerBox(*view(), CGRect{{kRegisterSide, top}, {width, kRegisterBox}}, "input_box_long", "icon_suo",
                            "请输入新密码");
    passwordFidld = registerBox(*view(), CGRect{{kRegisterSide, top + kRegisterBox + 10}, {width, kRegisterBox}},
                                "input_box_long", "icon_suo", "请再次输入新密码");
    takeSmsFields({userFidld, passwordFidld});
    // Passwords: secure entry on the default keyboard.
    for (const auto& field : {userFidld, passwordFidld}) field->secureTextEntry = true;
    // Two boxes of 40, the 10 between them and 50 of space put the button 140 below the first
    // field.
    OKButton = registerSubmit(*view(), CGRect{{kRegisterSide, top + 2 * kRegisterBox + 10 + 50}, {width, kRegisterBox}},
                              "确定");
    onTap(OKButton, "sentInfo", nw::weakCall(weakSelf, &FindViewController::sentInfo));
}

void FindViewController::sentInfo()
{
    view()->endEditing(true);
    const std::string first = userFidld->text();
    const std::string second = passwordFidld->text();
    // Comes before the comparison because two empty fields are equal and would pass it. The cast
    // drops the result of showAlert, so one statement can both tell and leave.
    if (first.empty() || second.empty()) return (void)TQTool::showAlert(kRegisterFillAll);
    if (first != second) return (void)TQTool::showAlert("两次输入密码不一样，请重新输入");
    TQTool::showHud(view(), "正在提交数据", true);
    std::weak_ptr<FindViewController> weakSelf = self<FindViewController>();
    Json parameters = {{"code", codeString}, {"newpwd", second}};
    if (!mobile.empty()) parameters["mobile"] = mobile;
    // The two request classes differ by two letters. TQHTTPRequest::post is asynchronous and
    // reports through a callback; the TQHTTPRequset calls above return the reply itself and are
    // therefore wrapped in callOffMain.
    TQHTTPRequest::post(parameters, "set.member.repwd", "Method",
                        [weakSelf](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weakSelf.lock()) self->resetReplied(reply, error.has_value());
                        });
}

void FindViewController::resetReplied(const Json& reply, bool failed)
{
    TQTool::hideHud(view(), true);
    // On a refusal the form stays as it is, so the member can submit again.
    if (failed || !acceptedRecord(reply)) return (void)TQTool::showAlert(refusalText(reply, "重置密码失败"));
    auto parts = makeResetCard(" 密码修改成功");
    labTime = parts.timeLabel;
    // The card shows 3 at once, 2 after one second and 1 after two; the third tick closes it and
    // leaves the screen.
    time = 3;
    setResetCountdown(*labTime, time);
    alert = nw::ModalCard::show(parts.card, false);
    std::weak_ptr<FindViewController> weakSelf = self<FindViewController>();
    // The timer repeats, and a repeating NSTimer keeps its target until it is invalidated, so
    // timerForPop has to end it. The run loop holds the timer; timer_ is a weak reference.
    timer_ = NSTimer::scheduledTimerWithTimeInterval(
        1.0, self<FindViewController>(), nw::weakCall(weakSelf, &FindViewController::timerForPop), nullptr, true);
}

void FindViewController::timerForPop()
{
    if (time > 1) {
        --time;
        setResetCountdown(*labTime, time);
        return;
    }
    // Invalidated before the screen is left, since a further tick would run the closing steps
    // again.
    if (auto timer = timer_.lock()) timer->invalidate();
    timer_.reset();
    // The pop below can release the stack's reference to this screen while the method is still
    // running.
    auto keep = self<FindViewController>();
    if (alert) alert->dismiss();
    alert.reset();
    auto navigation = navigationController();
    if (!navigation) return;
    // A copy, because the pop changes the navigation controller's own list while `controller`
    // still refers to an element of this one.
    auto stack = navigation->viewControllers();
    for (const auto& controller : stack) {
        // The search starts at the root and stops at the first login screen. With home, login,
        // reset form and this screen on the stack, it pops two screens. Without a login screen the
        // card closes and the stack stays as it is.
        if (std::dynamic_pointer_cast<LoginViewController>(controller)) {
            navigation->popToViewController(controller, true);
            return;
        }
    }
}

void FindViewController::back()
{
    // One step back leads to the reset form, whose registerId is untouched, so the same code can
    // be submitted again.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
