/*
 * Runs two phone number changes, each in two steps: ask for an SMS code, then submit the number
 * with it. PhoneChangeScreen builds the form, does the background calls and hands the replies to
 * the virtual codeReplied and changeReplied, while the two screens add their buttons, checks and
 * what they store. `sentCode` links the steps: requestCode clears it, codeReplied fills it from an
 * accepted record, and sentInfo tests the typed number and code against it. A submit therefore has
 * to follow an accepted code request for the same number.
 */
#include "account/security/phone_change_view_controllers.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::account;

namespace {

const char* const kPhoneChangeWrongCode = "请输入正确的验证码";
const char* const kPhoneChangeFailed = "修改信息失败";
// A defaults key apart from the member record: the binding screen writes the number here, while
// the other screen writes it into the record.
const char* const kPhoneChangeContactKey = "bangding";

// Puts a text field on a picture strip and returns the field; the strip itself is held by
// `parent`. The field is inset by 5 on each side, so a strip 180 wide holds a field of 170.
std::shared_ptr<UITextField> phoneChangeStrip(UIView& parent, CGRect frame, const char* picture,
                                              const std::string& placeholder)
{
    auto strip = UIView::make<UIImageView>(frame);
    strip->setImage(UIImage::imageNamed(picture));
    // Off by default for image views; without it, touches would not reach the field inside.
    strip->userInteractionEnabled = true;
    parent.addSubview(strip);
    auto field = UIView::make<UITextField>(CGRect{{5, 0}, {frame.size.width - 10, frame.size.height}});
    field->setPlaceholder(placeholder);
    field->font = UIFont::systemFontOfSize(14);
    strip->addSubview(field);
    return field;
}

std::shared_ptr<UILabel> phoneChangeHint(UIView& parent, CGRect frame, const std::string& text)
{
    auto hint = UIView::make<UILabel>(frame);
    hint->setText(text);
    hint->font = UIFont::systemFontOfSize(14);
    hint->textColor = UIColor::lightGrayColor();
    parent.addSubview(hint);
    return hint;
}

}  // namespace

// ---- PhoneChangeScreen

namespace nw::account {

// Has to run before the rest of a subclass's viewDidLoad, which sets up and passes on the two
// fields created here.
void PhoneChangeScreen::makeForm(const FormLook& look)
{
    std::weak_ptr<PhoneChangeScreen> weakSelf = self<PhoneChangeScreen>();
    navBar = makeAccountBar(nw::screenWidth(), look.title, nw::weakCall(weakSelf, &PhoneChangeScreen::back));
    view()->addSubview(navBar);
    phoneChangeHint(*view(), look.hint, look.hintText);
    phoneFidld = phoneChangeStrip(*view(), look.phone, "input_box_short", "请填写11位手机号");
    keyFidld = phoneChangeStrip(*view(), look.code, "input_box_long", look.codeHint);
}

void PhoneChangeScreen::requestCode(const std::string& phone)
{
    // Done before the request goes out, so a code from an earlier request stops counting at once,
    // even if the new request fails.
    sentCode = SentCode{phone, false, std::nullopt};
    // Numbers the requests so that late replies can be told apart. With two requests under way
    // `requests_` is 2: the reply to request 1 is dropped and the reply to request 2 is handled.
    const long request = ++requests_;
    std::weak_ptr<PhoneChangeScreen> weakSelf = self<PhoneChangeScreen>();
    Json parameters = {{"mobile", phone}, {"type", "0"}};
    callOffMain([parameters] { return TQHTTPRequset::setSMSsendCode(parameters); },
                [weakSelf, phone, request](const Json& reply) {
                    // The number is captured with the request, so the code is tied to the number
                    // it was asked for, whatever the field holds by now.
                    auto self = weakSelf.lock();
                    if (!self) return;
                    // Comes before the test for the latest request, so an outdated reply takes the
                    // progress display down too.
                    TQTool::hideHud(self->view(), true);
                    if (request == self->requests_) self->codeReplied(reply, phone);
                });
}

// `format` is kept as a bare pointer until the countdown ends, so it must outlive it; the string
// literals passed by both screens do. It needs one %ld for the seconds left.
void PhoneChangeScreen::startCountdown(int seconds, const char* format, std::function<void()> atZero)
{
    std::weak_ptr<PhoneChangeScreen> weakSelf = self<PhoneChangeScreen>();
    countdown.start(self<PhoneChangeScreen>(), seconds, [weakSelf, format, atZero = std::move(atZero)](long left) {
        // Gets the view and not the button, which is why both screens put kGetCodeButtonTag on
        // their get-code button.
        if (auto self = weakSelf.lock()) showCountdownTick(*self->view(), left, format, [&atZero](UIButton&) { atZero(); });
    });
}

// `call` runs on the background thread with its own parameters. `phone` travels beside them, so
// changeReplied stores the number that was submitted even if the field was edited meanwhile. If
// the screen is gone when the reply comes, changeReplied does not run.
void PhoneChangeScreen::sendChange(Json (*call)(const Json&), Json parameters, const std::string& phone)
{
    std::weak_ptr<PhoneChangeScreen> weakSelf = self<PhoneChangeScreen>();
    callOffMain([call, parameters = std::move(parameters)] { return call(parameters); },
                [weakSelf, phone](const Json& reply) {
                    if (auto self = weakSelf.lock()) self->changeReplied(reply, phone);
                });
}

void PhoneChangeScreen::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace nw::account

// ---- ModifyPhoneViewController

void ModifyPhoneViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Leaves 27 points on each side: 266 on a screen 320 wide.
    const CGFloat width = nw::screenWidth() - 54;
    const CGFloat phoneTop = kAccountBarHeight + 65;
    makeForm({"修改手机", CGRect{{27, kAccountBarHeight + 22}, {width, 20}}, "请输入修改的手机号",
              CGRect{{27, phoneTop}, {180, 40}}, CGRect{{27, phoneTop + 50}, {width, 40}}, "请输入手机收到的验证码"});
    phoneFidld->keyboardType = UIKeyboardTypeNamePhonePad;
    keyFidld->keyboardType = UIKeyboardTypeNamePhonePad;

    verificatBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    // Sits at the right end of the phone row: with a width of 266 it runs from 221 to 291, 14
    // points after the phone strip, which ends at 207.
    verificatBtn->setFrame(CGRect{{27 + width - 72, phoneTop}, {70, 40}});
    verificatBtn->setBackgroundImage(UIImage::imageNamed("huoquyanzheng"), UIControlStateNormal);
    verificatBtn->titleLabel()->font = UIFont::systemFontOfSize(12);
    verificatBtn->layer()->cornerRadius = 5;
    verificatBtn->layer()->masksToBounds = true;
    // Starts disabled because the phone field is still empty; takeSmsFields below gets the field
    // and the button together to switch it by the length typed.
    verificatBtn->setEnabled(false);
    // The countdown finds the button by this tag.
    verificatBtn->tag = kGetCodeButtonTag;
    view()->addSubview(verificatBtn);

    OKButton = UIButton::buttonWithType(UIButtonTypeCustom);
    OKButton->setFrame(CGRect{{27, phoneTop + 100}, {width, 40}});
    OKButton->setTitle("确定", UIControlStateNormal);
    OKButton->setBackgroundImage(UIImage::imageNamed("btn01"), UIControlStateNormal);
    OKButton->setBackgroundImage(UIImage::imageNamed("btn01_h"), UIControlStateHighlighted);
    OKButton->titleLabel()->font = UIFont::systemFontOfSize(16);
    OKButton->layer()->cornerRadius = 5;
    OKButton->layer()->masksToBounds = true;
    view()->addSubview(OKButton);

    // Needs both fields and the button to exist already, so it follows their creation.
    takeSmsFields({phoneFidld, keyFidld}, phoneFidld, verificatBtn);
    std::weak_ptr<ModifyPhoneViewController> weakSelf = self<ModifyPhoneViewController>();
    onTap(verificatBtn, "sentTelPhoneInfo", nw::weakCall(weakSelf, &ModifyPhoneViewController::sentTelPhoneInfo));
    onTap(OKButton, "sentInfo", nw::weakCall(weakSelf, &ModifyPhoneViewController::sentInfo));
}

void ModifyPhoneViewController::sentTelPhoneInfo()
{
    view()->endEditing(true);
    const std::string phone = phoneFidld->text();
    // Checked before the progress display goes up, since a refused number sends no request and no
    // reply would take the display down again.
    if (auto refusal = codeRequestRefusal(phone, PhoneRule::Mobile)) return (void)TQTool::showAlert(*refusal);
    TQTool::showHud(view(), "正在提交数据", true);
    requestCode(phone);
}

void ModifyPhoneViewController::codeReplied(const Json& reply, const std::string& phone)
{
    // A reply that fails this check changes nothing here: the field stays open and the button
    // usable for another try.
    if (!TQTool::checkData(reply)) return;
    verificatBtn->setBackgroundImage(UIImage::imageNamed("testcode_btn01.png"), UIControlStateNormal);
    // Locks the number while the countdown runs, so the field keeps matching the number the code
    // went to, which sentInfo tests.
    phoneFidld->setEnabled(false);
    verificatBtn->setEnabled(false);
    std::weak_ptr<ModifyPhoneViewController> weakSelf = self<ModifyPhoneViewController>();
    // Counts from the reply, not from the tap, unlike the binding screen.
    startCountdown(kCodeSeconds, "%ld秒重获", [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->phoneFidld->setEnabled(true);
        // Clears the last countdown text, which would otherwise stay on top of the button's
        // picture.
        self->verificatBtn->setTitle("", UIControlStateNormal);
        self->verificatBtn->setBackgroundImage(UIImage::imageNamed("huoquyanzheng_anxia.png"), UIControlStateNormal);
    });
    // A separate test from checkData above: the countdown starts for a reply that passes that one,
    // but the code is kept only from an accepted record.
    if (const Json* record = acceptedRecord(reply)) {
        TQTool::showAlert("获取验证码成功");
        sentCode = SentCode::from(*record, phone);
    }
}

void ModifyPhoneViewController::sentInfo()
{
    const std::string phone = phoneFidld->text();
    const std::string code = keyFidld->text();
    // An empty code gets its own message, ahead of the general one for a wrong code.
    if (code.empty()) return (void)TQTool::showAlert("请输入您收到的验证码");
    if (!sentCode.accepts(phone, code)) return (void)TQTool::showAlert(kPhoneChangeWrongCode);
    Json parameters = {{"phone", phone},
                       {"userid", NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberIdKey)}};
    // Added only when the comparison is left to the server; a code already matched on the phone is
    // not sent along.
    if (sentCode.judgedByServer()) parameters["code"] = code;
    sendChange(&TQHTTPRequset::updateMemberInformation, std::move(parameters), phone);
}

void ModifyPhoneViewController::changeReplied(const Json& reply, const std::string& phone)
{
    if (!acceptedRecord(reply)) return (void)TQTool::showAlert(refusalText(reply, kPhoneChangeFailed));
    // Starts from the stored record so that its other fields survive. A missing record, or one
    // that is not an object, is replaced by an empty object, so that a key can be set on it.
    auto record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    if (!record.is_object()) record = Json::object();
    record["usermobile"] = phone;
    nw::api::storeMemberRecord(record);
    NSUserDefaults::standardUserDefaults().synchronize();
    // Posted after the record is stored, so that listeners reading it find the new number.
    NSNotificationCenter::defaultCenter().postNotificationName(nw::api::kLoginNotification);
    auto navigation = navigationController();
    if (!navigation) return;
    // When that screen is not on the stack nothing is popped and this one stays open, with the
    // change already stored.
    if (auto profile = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "PersonalInfoViewController"))
        navigation->popToViewController(profile, true);
}

// ---- BindingTelViewController

void BindingTelViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGFloat phoneTop = kAccountBarHeight + 65;
    // Fixed frames, not taken from the screen width: the phone strip ends at 191, the button runs
    // from 205 to 310, and the code strip below ends at 310 as well.
    makeForm({"绑定手机", CGRect{{10, kAccountBarHeight + 12}, {300, 20}}, "请输新的的手机号",
              CGRect{{10, phoneTop}, {181, 45}}, CGRect{{10, phoneTop + 55}, {300, 45}}, "请输入新手机号收到的验证码"});

    sendButton = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton->setFrame(CGRect{{205, phoneTop}, {105, 44}});
    sendButton->setTitle("发送验证码", UIControlStateNormal);
    sendButton->setBackgroundImage(UIImage::imageNamed("testcode_btn01"), UIControlStateNormal);
    sendButton->setBackgroundImage(UIImage::imageNamed("testcode_btn01_after"), UIControlStateHighlighted);
    sendButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    // Lets showCountdownTick find this button, as on the other screen.
    sendButton->tag = kGetCodeButtonTag;
    view()->addSubview(sendButton);

    submitButton = UIButton::buttonWithType(UIButtonTypeCustom);
    submitButton->setFrame(CGRect{{10, phoneTop + 110}, {300, 40}});
    submitButton->setTitle("提交", UIControlStateNormal);
    submitButton->setBackgroundImage(UIImage::imageNamed("btn"), UIControlStateNormal);
    submitButton->setBackgroundImage(UIImage::imageNamed("btn_after"), UIControlStateHighlighted);
    submitButton->titleLabel()->font = UIFont::systemFontOfSize(16);
    view()->addSubview(submitButton);

    // Passes the two fields without a button, so the get-code button is not tied to the length
    // typed; sentTelPhoneInfo checks the number on the tap.
    takeSmsFields({phoneFidld, keyFidld});
    std::weak_ptr<BindingTelViewController> weakSelf = self<BindingTelViewController>();
    onTap(sendButton, "sentTelPhoneInfo", nw::weakCall(weakSelf, &BindingTelViewController::sentTelPhoneInfo));
    onTap(submitButton, "sentInfo", nw::weakCall(weakSelf, &BindingTelViewController::sentInfo));
}

void BindingTelViewController::sentTelPhoneInfo()
{
    view()->endEditing(true);
    const std::string phone = phoneFidld->text();
    if (auto refusal = codeRequestRefusal(phone, PhoneRule::ElevenCharacters)) return (void)TQTool::showAlert(*refusal);
    std::weak_ptr<BindingTelViewController> weakSelf = self<BindingTelViewController>();
    // Starts on the tap, before the request is sent, so the wait does not depend on the reply. The
    // number is checked first, so a refused one starts no countdown.
    startCountdown(kCodeSeconds, "%ld秒重新获取", [weakSelf] {
        // Puts back the title that the countdown text replaced. The phone field was not locked, so
        // there is nothing else to restore.
        if (auto self = weakSelf.lock()) self->sendButton->setTitle("发送验证码", UIControlStateNormal);
    });
    requestCode(phone);
}

void BindingTelViewController::codeReplied(const Json& reply, const std::string& phone)
{
    // For a reply that is not accepted, `sentCode` stays as requestCode cleared it.
    if (const Json* record = acceptedRecord(reply)) sentCode = SentCode::from(*record, phone);
}

void BindingTelViewController::sentInfo()
{
    const std::string phone = phoneFidld->text();
    const std::string code = keyFidld->text();
    // The phone field stays editable after the request, so this also catches a number changed
    // since the code was sent. An empty code has no message of its own here.
    if (!sentCode.accepts(phone, code)) return (void)TQTool::showAlert(kPhoneChangeWrongCode);
    TQTool::showHud(view(), "正在修改资料", true);
    sendChange(&TQHTTPRequset::setMemberChangePhone,
               {{"mobile", phone},
                {"code", code},
                {"userid", NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberIdKey)}},
               phone);
}

void BindingTelViewController::changeReplied(const Json& reply, const std::string& phone)
{
    // Matches the showHud in sentInfo and comes before the refusal return, so both outcomes clear
    // it.
    TQTool::hideHud(view(), true);
    if (!acceptedRecord(reply)) return (void)TQTool::showAlert(refusalText(reply, kPhoneChangeFailed));
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Stored before the pop, so the number is in place when the order screen appears. The member
    // record is left as it was.
    defaults.setObject(phone, kPhoneChangeContactKey);
    defaults.synchronize();
    TQTool::showAlert("修改绑定手机成功");
    auto navigation = navigationController();
    if (!navigation) return;
    // Without that screen on the stack, this one stays open after the success message.
    if (auto order = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "SubmitOrderViewController"))
        navigation->popToViewController(order, true);
}
