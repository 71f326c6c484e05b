/*
 * Shows the SMS check form and, once the typed code is accepted, pushes one of two phone screens.
 * Both controllers build the same form in viewDidLoad, wire its two buttons to their own handlers
 * and share verifySafeCheck; they differ in how a code is requested and when the countdown starts.
 * The reply to a request fills form.keyString, which verifySafeCheck later reads to decide between
 * a local comparison and a question to the server. The form has to be built before its handlers
 * run, because they dereference the views it creates. Replies reach the screen through weak
 * pointers, so a screen that has gone is left alone.
 */
#include "account/security/safe_check_view_controllers.hpp"

#include "account/security/phone_change_view_controllers.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::account;

namespace {

const char* const kSafeCheckTitle = "安全验证";
const char* const kSafeCheckSend = "发送验证码";
const char* const kSafeCheckRed = "#ee0c00";
const char* const kSafeCheckCodeHint = "请输入手机收到的验证码";
const char* const kSafeCheckWrongCode = "请输入正确的验证码";

// The stored record's "usermobile" as text ("" when none).
std::string safeCheckStoredPhone()
{
    auto record = UserInfoToolHB::userLoginInfoDictionary();
    if (!record || !record->is_object()) return {};
    const Json* mobile = nw::objectForKey(*record, "usermobile");
    // A JSON null counts as no phone, so the caller gets an empty string instead of the text
    // description would make of null.
    return mobile && !mobile->is_null() ? nw::description(mobile) : std::string();
}

// A button of the form: the plain red fill with 4-point corners, or the normal and highlighted
// pictures with corners of `pictureCorner`.
void paintSafeCheckButtonImage(UIButton& button, bool plainFill, const char* normal, const char* highlighted,
                               CGFloat pictureCorner)
{
    if (plainFill) {
        button.setBackgroundColor(UIColor::colorWithHexString(kSafeCheckRed));
        button.layer()->cornerRadius = 4;
    } else {
        button.setBackgroundImage(UIImage::imageNamed(normal), UIControlStateNormal);
        button.setBackgroundImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
        button.layer()->cornerRadius = pictureCorner;
    }
    // The corner radius alone does not cut a background picture; masking clips it to the rounded
    // outline.
    button.layer()->masksToBounds = true;
}

}  // namespace

namespace nw::account {

// Stacks the form downwards from barBottom: the phone and send button, the code strip at barBottom
// + 75, the verify button at barBottom + 135. On a 320-point screen the phone label spans 20 to
// 190; the older look puts the send button at 200 to 300 and the newer one at 210 to 300, so both
// keep the 20-point right margin.
void SafeCheckForm::build(UIView& view, CGFloat barBottom, const Look& look)
{
    const CGFloat width = nw::screenWidth();
    phoneLabel = UIView::make<UILabel>(CGRect{{20, barBottom + 25}, {width - 150, 20}});
    phoneLabel->textColor = UIColor::colorWithHexString("#8C8C8C");
    // The label gets the masked text, so it cannot serve as the source of the number; each send
    // handler reads the number anew.
    phoneLabel->setText(Unit::encodeMobile(safeCheckStoredPhone()));
    view.addSubview(phoneLabel);

    sendButton = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton->setFrame(CGRect{{look.sendX, barBottom + 15}, {look.sendWidth, 40}});
    sendButton->setTitle(kSafeCheckSend, UIControlStateNormal);
    sendButton->titleLabel()->font = UIFont::boldSystemFontOfSize(15);
    // "59秒重新提交" is a little wider than the newer screen's 90-point button.
    sendButton->titleLabel()->adjustsFontSizeToFitWidth = true;
    sendButton->titleLabel()->minimumScaleFactor = 0.8;
    // The countdown tick is handed the containing view, not this button, so the button carries a
    // tag to be found by.
    sendButton->tag = kGetCodeButtonTag;
    paintSafeCheckButtonImage(*sendButton, look.plainFill, "send_btn", "send_btn_h", 5);
    view.addSubview(sendButton);

    const CGFloat stripTop = barBottom + 15 + 40 + 20;
    auto strip = UIView::make<UIImageView>(CGRect{{20, stripTop}, {width - 40, 40}});
    strip->setImage(UIImage::imageNamed("input_box_long"));
    // Image views ignore touches by default, and that would also keep touches from the field
    // placed inside this one.
    strip->userInteractionEnabled = true;
    view.addSubview(strip);
    keyField = UIView::make<UITextField>(CGRect{{5, 0}, {width - 50, 40}});
    keyField->setPlaceholder(kSafeCheckCodeHint);
    keyField->font = UIFont::systemFontOfSize(14);
    strip->addSubview(keyField);

    verifyButton = UIButton::buttonWithType(UIButtonTypeCustom);
    verifyButton->setFrame(CGRect{{20, stripTop + 40 + 20}, {width - 40, 45}});
    verifyButton->setTitle("验证", UIControlStateNormal);
    verifyButton->titleLabel()->font = UIFont::boldSystemFontOfSize(20);
    paintSafeCheckButtonImage(*verifyButton, look.plainFill, "btn01", "btn01_h", 8);
    view.addSubview(verifyButton);
}

// Needs a send button that is already in a view, since the ticks draw through its superview. That
// view is held weakly: the countdown belongs to the form, and a strong pointer in its callback
// would keep the view alive.
void SafeCheckForm::startCountdown(const std::shared_ptr<void>& owner)
{
    std::weak_ptr<UIView> weakScreen = sendButton->superview();
    // Disabled at once, without waiting for the first tick, so a quick second tap cannot start
    // another request.
    sendButton->setEnabled(false);
    countdown.start(owner, SafeCaptchaViewController::kCodeSeconds, [weakScreen](long left) {
        if (auto screen = weakScreen.lock())
            showCountdownTick(*screen, left, "%ld秒重新提交",
                              [](UIButton& button) { button.setTitle(kSafeCheckSend, UIControlStateNormal); });
    });
}

bool SafeCheckForm::codeMatches() const { return keyString.admits(keyField->text()); }

namespace {

void openPhoneChange(UIViewController& screen, bool isChange)
{
    std::shared_ptr<UIViewController> next;
    if (isChange) next = UIViewController::make<ModifyPhoneViewController>();
    else next = UIViewController::make<BindingTelViewController>();
    // The navigation controller reads this flag during the push, so it must be set before it.
    next->hidesBottomBarWhenPushed = true;
    // Without a navigation controller the new screen is simply dropped.
    if (auto navigation = screen.navigationController()) navigation->pushViewController(next, true);
}

}  // namespace

// Ends in one of three ways: a code that codeMatches rejects shows the alert, a code compared
// locally opens the next screen at once, and a code kept by the server opens it from the reply.
// isChange travels by value into that reply.
void verifySafeCheck(UIViewController& screen, SafeCheckForm& form, bool isChange)
{
    screen.view()->endEditing(true);
    if (!form.codeMatches()) {
        TQTool::showAlert(kSafeCheckWrongCode);
        return;
    }
    if (!form.keyString.judgedByServer()) return openPhoneChange(screen, isChange);
    // The server kept the code: it judges the typed one.
    Json parameters = {{"mobile", form.keyString.phone}, {"code", form.keyField->text()}};
    // The reply may arrive after the user has left; the weak pointer then fails to lock and
    // nothing is pushed or shown.
    std::weak_ptr<UIViewController> weakScreen = screen.self<UIViewController>();
    callOffMain([parameters] { return TQHTTPRequset::setSMSCheckCode(parameters); },
                [weakScreen, isChange](const Json& reply) {
                    auto screen = weakScreen.lock();
                    if (!screen) return;
                    // The cast keeps the lambda's return type void, in line with its bare return
                    // above.
                    if (!acceptedRecord(reply)) return (void)TQTool::showAlert(refusalText(reply, kSafeCheckWrongCode));
                    openPhoneChange(*screen, isChange);
                });
}

}  // namespace nw::account

// ---- SafeCaptchaViewController

void SafeCaptchaViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The bar and the buttons belong to this screen and hold these handlers, so a strong pointer
    // in them would form a cycle.
    std::weak_ptr<SafeCaptchaViewController> weakSelf = self<SafeCaptchaViewController>();
    navBar =
        makeAccountBar(nw::screenWidth(), kSafeCheckTitle, nw::weakCall(weakSelf, &SafeCaptchaViewController::back));
    view()->addSubview(navBar);
    // Has to come before the lines below, which use the field and the buttons it creates.
    form.build(*view(), kAccountBarHeight, {nw::screenWidth() - 120, 100, false});
    takeSmsFields({form.keyField});
    onTap(form.sendButton, "btn_sendClick:", nw::weakCall(weakSelf, &SafeCaptchaViewController::btn_sendClick));
    onTap(form.verifyButton, "btn_captchaClick:", nw::weakCall(weakSelf, &SafeCaptchaViewController::btn_captchaClick));
}

void SafeCaptchaViewController::btn_sendClick()
{
    form.startCountdown(self<SafeCaptchaViewController>());
    view()->endEditing(true);
    std::weak_ptr<SafeCaptchaViewController> weakSelf = self<SafeCaptchaViewController>();
    // Kept in the form because codeReplied pairs the returned code with this number.
    form.phoneNumber = safeCheckStoredPhone();
    Json parameters = {{"mobile", form.phoneNumber}, {"type", "0"}};
    callOffMain([parameters] { return TQHTTPRequset::setSMSsendCode(parameters); },
                nw::weakForward(weakSelf, &SafeCaptchaViewController::codeReplied));
}

// An accepted reply replaces keyString; a refused one leaves it as it was, so a code from an
// earlier request still counts.
void SafeCaptchaViewController::codeReplied(const Json& reply)
{
    TQTool::hideHud(view(), true);
    if (const Json* record = acceptedRecord(reply)) form.keyString = SentCode::from(*record, form.phoneNumber);
}

void SafeCaptchaViewController::btn_captchaClick() { verifySafeCheck(*this, form, isChange); }

void SafeCaptchaViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- RQSafeCheckVC

void RQSafeCheckVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitleString(kSafeCheckTitle);
    form.build(*view(), kAccountBarHeight, {nw::screenWidth() - 110, 90, true});
    takeSmsFields({form.keyField});
    std::weak_ptr<RQSafeCheckVC> weakSelf = UIViewController::self<RQSafeCheckVC>();
    onTap(form.sendButton, "btn_sendClick:", nw::weakCall(weakSelf, &RQSafeCheckVC::btn_sendClick));
    onTap(form.verifyButton, "btn_captchaClick:", nw::weakCall(weakSelf, &RQSafeCheckVC::btn_captchaClick));
}

void RQSafeCheckVC::btn_sendClick()
{
    view()->endEditing(true);
    form.phoneNumber = RQUser::share()->usermobile;
    std::weak_ptr<RQSafeCheckVC> weakSelf = UIViewController::self<RQSafeCheckVC>();
    // The reply uses this copy, not form.phoneNumber, so the code stays tied to the number it was
    // requested for even if another tap rewrites the field.
    const std::string phone = form.phoneNumber;
    RQUser::getSMSCode({{"mobile", phone}, {"type", "0"}},
                       [weakSelf, phone](bool sent, std::optional<std::string> code) {
                           auto self = weakSelf.lock();
                           // After a failed request the countdown does not start and the button
                           // stays enabled, so the user can try again immediately.
                           if (!self || !sent) return;
                           self->form.startCountdown(self);
                           // The code may be absent; the empty optional is passed on as it is, and
                           // verifySafeCheck then turns to the server.
                           self->form.keyString = SentCode{phone, true, std::move(code)};
                       });
}

void RQSafeCheckVC::btn_captchaClick() { verifySafeCheck(*this, form, isChange); }
