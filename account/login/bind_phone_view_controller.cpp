/*
 * Builds the binding form in viewDidLoad and then drives it in two stages. sentTelPhoneInfo asks
 * for a code and codeReplied keeps the outcome in markString; sentInfo checks the fields against
 * it, registOtherLogin sends them and registerReplied finishes the sign-in. requests_ numbers the
 * code requests so that a reply can be matched to the latest one. The buttons and replies reach
 * the screen through weak pointers, while the running countdown holds it strongly, which is why
 * back stops it before leaving.
 */
#include "account/login/bind_phone_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

using namespace nw::account;

namespace {

constexpr CGFloat kBindSide = 37;
constexpr CGFloat kBindBox = 45;
constexpr CGFloat kBindToggle = 44;
// The submit button starts 50 below the toggle and ends up 110 below it once shifted. The referral
// view spans 10 to 80 below the toggle, so 30 points stay free between them.
constexpr CGFloat kBindToggleShift = 60;
const char* const kBindRed = "#ee0c00";

CGFloat bindFontSize() { return nw::isLargePhoneScreen() ? 17 : 15; }

// The parent keeps the box alive after addSubview, so viewDidLoad can use the returned pointer for
// one expression and let it go.
std::shared_ptr<UIView> bindBox(UIView& parent, CGRect frame)
{
    auto box = UIView::make<UIView>(frame);
    box->setBackgroundColor(UIColor::whiteColor());
    box->layer()->borderWidth = 1;
    box->layer()->borderColor = UIColor::colorWithWhite(0.8, 1);
    box->layer()->cornerRadius = 4;
    parent.addSubview(box);
    return box;
}

std::shared_ptr<UITextField> bindField(UIView& box, const char* icon, const std::string& placeholder)
{
    // These offsets centre both parts in a 45-point box: 13 + 19 + 13 for the icon and 7 + 31 + 7
    // for the field.
    return addBoxField(box, icon, CGRect{{7, 13}, {19, 19}}, 7, 31, bindFontSize(), placeholder);
}

}  // namespace

// ---- UIViewController

void BindPhoneViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The screen owns the bar and buttons that store these closures. A strong pointer in them
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<BindPhoneViewController> weakSelf = self<BindPhoneViewController>();
    navBar = makeAccountBar(nw::screenWidth(), "绑定手机号", nw::weakCall(weakSelf, &BindPhoneViewController::back));
    view()->addSubview(navBar);

    const CGFloat width = nw::screenWidth() - 2 * kBindSide;
    // `top` runs down the form. The three boxes start at 104, 179 and 254 and the toggle at 321,
    // so its bottom is 365 and the submit button starts at 415.
    CGFloat top = 104;
    filedTel = bindField(*bindBox(*view(), CGRect{{kBindSide, top}, {width, kBindBox}}), "icon_shouji", "请输入手机号码");
    filedTel->keyboardType = UIKeyboardTypeNumberPad;
    top += kBindBox + 30;
    filedCode = bindField(*bindBox(*view(), CGRect{{kBindSide, top}, {width - 100, kBindBox}}), nullptr, "请输入短信验证码");
    filedCode->keyboardType = UIKeyboardTypeNumberPad;
    btnGetCode = UIButton::buttonWithType(UIButtonTypeCustom);
    // The code box is 100 narrower than the row and this button 90 wide, which leaves a gap of 10.
    // Five points down and 35 high centres it beside the box.
    btnGetCode->setFrame(CGRect{{kBindSide + width - 90, top + 5}, {90, 35}});
    btnGetCode->setTitle("获取验证码", UIControlStateNormal);
    btnGetCode->setTitleColor(UIColor::colorWithWhite(0.8, 1), UIControlStateNormal);
    btnGetCode->titleLabel()->font = UIFont::systemFontOfSize(bindFontSize());
    btnGetCode->layer()->borderWidth = 1;
    btnGetCode->layer()->borderColor = UIColor::colorWithWhite(0.8, 1);
    btnGetCode->layer()->cornerRadius = 4;
    // showCountdownTick finds the button by this tag; without it the ticks would change nothing.
    btnGetCode->tag = kGetCodeButtonTag;
    view()->addSubview(btnGetCode);
    top += kBindBox + 30;
    filedPassWd = bindField(*bindBox(*view(), CGRect{{kBindSide, top}, {width, kBindBox}}), "icon_suo", "请输入密码");
    // A password: secure entry.
    filedPassWd->secureTextEntry = true;
    top += kBindBox + 22;

    recommendToggle = UIButton::buttonWithType(UIButtonTypeCustom);
    recommendToggle->setFrame(CGRect{{kBindSide, top}, {kBindToggle, kBindToggle}});
    recommendToggle->setImage(UIImage::imageNamed("icon_weixuanzhong"), UIControlStateNormal);
    view()->addSubview(recommendToggle);
    auto toggleLabel = UIView::make<UILabel>(CGRect{{kBindSide + 44, top + 12}, {120, 20}});
    toggleLabel->setText("使用推荐码");
    toggleLabel->textColor = UIColor::colorWithHexString("#999999");
    toggleLabel->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 14);
    view()->addSubview(toggleLabel);

    // The referral view 10 under the toggle, the submit button 50 under it: once the view is in,
    // the button moves down below its note.
    const CGFloat toggleBottom = top + kBindToggle;
    recommendView = UIView::make<UIView>(CGRect{{kBindSide, toggleBottom + 10}, {width, 70}});
    // Starts invisible to match the unselected toggle. The view overlaps the submit button's first
    // position, but that button is added later and so lies on top.
    recommendView->setAlpha(0);
    view()->addSubview(recommendView);
    recommendFidld = bindField(*bindBox(*recommendView, CGRect{{0, 0}, {width, 40}}), nullptr, "请输入推荐码");
    recommendFidld->keyboardType = UIKeyboardTypeNumberPad;
    auto note = UIView::make<UILabel>(CGRect{{0, 50}, {width, 20}});
    note->setText("（推荐人将获取积分哦！）");
    note->textColor = UIColor::colorWithHexString("#999999");
    note->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 14 : 12);
    recommendView->addSubview(note);

    btnSub = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSub->setFrame(CGRect{{kBindSide, toggleBottom + 50}, {width, kBindBox}});
    btnSub->setTitle("确定", UIControlStateNormal);
    btnSub->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnSub->setBackgroundColor(UIColor::colorWithHexString(kBindRed));
    btnSub->layer()->cornerRadius = 4;
    view()->addSubview(btnSub);

    // Must come after all four fields and the button exist, since it stores them and sets their
    // delegate. Readiness is first shown on an edit of the phone field, so sentTelPhoneInfo checks
    // the phone itself.
    takeSmsFields({filedTel, filedCode, filedPassWd, recommendFidld}, filedTel, btnGetCode);
    onTap(btnGetCode, "sentTelPhoneInfo", nw::weakCall(weakSelf, &BindPhoneViewController::sentTelPhoneInfo));
    onTap(recommendToggle,
          "showInviteNumberView:", nw::weakCall(weakSelf, &BindPhoneViewController::showInviteNumberView));
    onTap(btnSub, "sentInfo", nw::weakCall(weakSelf, &BindPhoneViewController::sentInfo));
}

// ---- actions

void BindPhoneViewController::showCodeReadiness(bool ready)
{
    btnGetCode->setEnabled(ready);
    btnGetCode->setBackgroundColor(ready ? UIColor::colorWithHexString(kBindRed) : UIColor::whiteColor());
    btnGetCode->setTitleColor(ready ? UIColor::whiteColor() : UIColor::colorWithHexString("#999999"),
                              UIControlStateNormal);
}

void BindPhoneViewController::sentTelPhoneInfo()
{
    // The phone is read once and travels with the request, so the code is recorded for the number
    // it was asked for even if the field is edited meanwhile.
    const std::string phone = filedTel->text();
    if (auto refusal = codeRequestRefusal(phone, PhoneRule::Mobile)) return (void)TQTool::showAlert(*refusal);
    std::weak_ptr<BindPhoneViewController> weakSelf = self<BindPhoneViewController>();
    // Starts before the request is sent and runs on whatever the answer is. The timer owns the
    // screen until it reaches 0 or is stopped.
    countdown.start(self<BindPhoneViewController>(), kCodeSeconds,
                    nw::weakForward(weakSelf, &BindPhoneViewController::countdownTicked));
    view()->endEditing(true);
    TQTool::showHud(view(), "正在提交数据", true);
    // A new request voids any earlier code, and a late reply of an older request is not taken.
    markString = SentCode{};
    const long request = ++requests_;
    Json parameters = {{"mobile", phone}, {"type", "0"}};
    // The parameters are copied into the closure because it runs on another thread after this
    // method has returned.
    callOffMain([parameters] { return TQHTTPRequset::setSMSsendCode(parameters); },
                [weakSelf, request, phone](const Json& reply) {
                    // The screen may be gone when the reply arrives; then the reply is dropped.
                    if (auto self = weakSelf.lock()) self->codeReplied(reply, request, phone);
                });
}

void BindPhoneViewController::codeReplied(const Json& reply, long request, const std::string& phone)
{
    TQTool::hideHud(view(), true);
    // If a second request went out before the first was answered, requests_ is 2 and the reply
    // numbered 1 stops here.
    if (request != requests_) return;
    const Json* record = acceptedRecord(reply);
    // After a refusal markString stays as sentTelPhoneInfo cleared it, so sentInfo admits no code
    // until a later request succeeds.
    if (!record) return;
    TQTool::showAlert("获取验证码成功");
    markString = SentCode::from(*record, phone);
}

// The first tick titles the button "59秒重获". At 0 it is enabled again and gets a title that differs
// from the one it had at first.
void BindPhoneViewController::countdownTicked(long left)
{
    showCountdownTick(*view(), left, "%ld秒重获",
                      [](UIButton& button) { button.setTitle("发送验证码", UIControlStateNormal); });
}

// The checks run in the order of the form and the first failure ends the method, so one alert
// shows at a time.
void BindPhoneViewController::sentInfo()
{
    const std::string phone = filedTel->text();
    const std::string code = filedCode->text();
    if (phone.empty() || nw::length(phone) != 11) return (void)TQTool::showAlert("请输入正确手机号");
    if (code.empty()) return (void)TQTool::showAlert("请输入您收到的验证码");
    // A code typed before any was sent gets the same alert as a wrong one.
    if (!markString.admits(code)) return (void)TQTool::showAlert("请输入正确的验证码");
    if (filedPassWd->text().empty()) return (void)TQTool::showAlert("请输入密码");
    registOtherLogin();
}

void BindPhoneViewController::registOtherLogin()
{
    // Works on a copy, so a second try after a failure starts again from the untouched dicBind.
    // The fields set below replace entries of the same name in it.
    Json parameters = dicBind.is_object() ? dicBind : Json::object();
    parameters["usermobile"] = filedTel->text();
    parameters["password"] = filedPassWd->text();
    // Without a referral code the key is left out, not sent empty.
    if (!recommendFidld->text().empty()) parameters["referralcode"] = recommendFidld->text();
    // When the reply carried the code, sentInfo has already compared it, so it is not sent again.
    if (markString.judgedByServer()) parameters["code"] = filedCode->text();
    std::weak_ptr<BindPhoneViewController> weakSelf = self<BindPhoneViewController>();
    TQHTTPRequest::post(parameters, "set.member.otherregister", "Method",
                        nw::weakForward(weakSelf, &BindPhoneViewController::registerReplied));
}

void BindPhoneViewController::registerReplied(const Json& reply, const std::optional<nw::HttpError>& error)
{
    // A transport error counts as failure even if the reply holds an accepted record. refusalText
    // still reads the reply, so a message in it is preferred to the fallback.
    const Json* record = error ? nullptr : acceptedRecord(reply);
    if (!record) return (void)TQTool::showAlert(refusalText(reply, "绑定手机失败"));
    // Stored before the notification is posted, so that observers find the new member when they
    // read the defaults.
    storeSignedInMember(*record, false);
    NSNotificationCenter::defaultCenter().postNotificationName(nw::api::kLoginNotification);
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

void BindPhoneViewController::showInviteNumberView()
{
    // The shift must stay the same for showing and hiding, or the submit button would not return
    // to its place.
    toggleReferral(recommendToggle, view(), recommendView, recommendFidld, btnSub, kBindToggleShift);
}

void BindPhoneViewController::back()
{
    // Stopping the countdown drops the timer's hold on the screen and popping drops the stack's.
    // This pointer keeps the screen alive until the method ends.
    auto keep = self<BindPhoneViewController>();
    countdown.stop();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    nw::api::signOut();
}
