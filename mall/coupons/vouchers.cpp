/*
 * Checks and uses coupon codes for a merchant, through a newer pair of screens and an older group.
 * Both code forms follow one path: read the field, disable the button, get the merchant id from
 * withMerchantId, send the code, and turn the reply into a CodeOutcome with codeOutcome. State 1
 * means success in both. The button is the guard against a second call, so each way out of the
 * path must enable it again. Result screens receive their fields before they are pushed, because
 * their views are built from them.
 */
#include "mall/coupons/vouchers.hpp"

#include <optional>

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/text/added_label.hpp"

using nw::mall::hex;
using nw::mall::onTouchUp;
using nw::mall::plusFont;
using nw::mall::screenW;

namespace {

constexpr const char* kCheckCall = "set.coupon.check";
constexpr const char* kFrameGrey = "b4b5b5";
constexpr const char* kOlderGrey = "#F4F4F4";
constexpr const char* kOlderText = "#8C8C8C";
// Older screens place their content relative to this bar height, so a change here moves most of
// their layout with it.
constexpr CGFloat kOlderBar = 64;

// Does nothing for a screen that isn't in a navigation controller.
void popScreen(UIViewController& screen)
{
    if (auto navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
}

// A null `colour` passes no colour on, which leaves the choice to addLabel.
std::shared_ptr<UILabel> plainLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text,
                                    CGFloat size, const char* colour = nullptr)
{
    return nw::addLabel(parent, frame, text, size, colour ? std::optional(hex(colour)) : std::nullopt);
}

std::shared_ptr<UIButton> pictureButton(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& title,
                                        const char* normal, const char* highlighted)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setBackgroundImage(UIImage::imageNamed(normal), UIControlStateNormal);
    // With a null `highlighted` no picture is set for the pressed state; the three menu buttons
    // use this.
    if (highlighted) button->setBackgroundImage(UIImage::imageNamed(highlighted), UIControlStateHighlighted);
    button->titleLabel()->font = UIFont::systemFontOfSize(16);
    parent->addSubview(button);
    return button;
}

// The older screens' bar: white, titled, its back pops the screen.
std::shared_ptr<TQBarView> olderBar(UIViewController& screen, const std::string& title)
{
    auto bar = TQBarView::make(CGRectMake(0, 0, screenW(), kOlderBar), title);
    // The screen's view holds the bar and the bar holds this block, so a strong pointer here would
    // form a cycle and the screen would never be freed.
    std::weak_ptr<UIViewController> weak = screen.sharedAs<UIViewController>();
    bar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        if (auto self = weak.lock()) popScreen(*self);
    };
    screen.view()->addSubview(bar);
    return bar;
}

// The result pages' bar: "top_white" with the given back pictures; its back pops the screen.
std::shared_ptr<KWNavigationBar> resultBar(UIViewController& screen, const std::string& title, const char* back,
                                           const char* backPressed)
{
    auto bar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screenW(), kOlderBar));
    bar->backgroudView->setImage(UIImage::imageNamed("top_white"));
    bar->leftBtn->setHidden(false);
    bar->leftBtn->setImage(UIImage::imageNamed(back), UIControlStateNormal);
    bar->leftBtn->setImage(UIImage::imageNamed(backPressed), UIControlStateHighlighted);
    bar->titleLable->setText(title);
    bar->titleLable->textColor = hex("#000000");
    onTouchUp(bar->leftBtn, screen.sharedAs<UIViewController>(), "back",
              [](UIViewController& self, const auto&) { popScreen(self); });
    screen.view()->addSubview(bar);
    return bar;
}

// Ignores a null screen, so callers can pass the result of a registry lookup straight in. The tab
// bar flag is set before the push because the push is what reads it.
void pushNamed(UIViewController& screen, const std::shared_ptr<UIViewController>& next)
{
    auto navigation = screen.navigationController();
    if (!next || !navigation) return;
    next->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(next, true);
}

// A new screen with its type field set.
template <class Screen> std::shared_ptr<Screen> screenOfType(long Screen::*field, long type)
{
    // The field to set is given as a pointer to member, so one helper serves screens whose type
    // fields have different names. It is set before the screen is handed out, since viewDidLoad
    // picks its layout by it.
    auto screen = UIViewController::make<Screen>();
    (*screen).*field = type;
    return screen;
}

}  // namespace

namespace nw::coupons {

// Gives an outcome only when the reply passes checkData and its first record is an object;
// otherwise nullopt, which callers treat as no answer. The tests run in this order so that index 0
// is never read from an empty list. The whole record goes along, for the success page to read the
// goods from.
std::optional<CodeOutcome> codeOutcome(const Json& reply)
{
    if (!TQTool::checkData(reply) || reply["data"].empty() || !reply["data"][0].is_object()) return std::nullopt;
    const Json& first = reply["data"][0];
    return CodeOutcome{integerValue(objectForKey(first, "state")), description(objectForKey(first, "msg")), first};
}

// Finds the merchant id and passes it to `done`, or nullopt when there is none. With an id already
// kept, `done` runs at once, before this function returns; otherwise it runs from the seller
// check's callback. Callers must therefore have their own state ready before calling.
void withMerchantId(const std::shared_ptr<UIView>& hudView, std::function<void(std::optional<std::string>)> done)
{
    if (auto kept = seller::keptMerchantId(); !kept.empty()) return done(kept);
    std::weak_ptr<UIView> weak = hudView;
    seller::checkSeller(hudView, [weak, done = std::move(done)](std::optional<Json> record) {
        // The id is read back from the kept value, not from the record itself; a check that yields
        // a record but leaves no kept id counts as failed.
        const std::string id = record ? seller::keptMerchantId() : "";
        if (id.empty()) {
            // Only the toast depends on the view still existing. `done` is called either way, so
            // the caller can always undo its waiting state.
            if (auto view = weak.lock())
                makeToast(view, seller::kSellerCheckFailed, mall::kToastSeconds, ToastPosition::center());
            return done(std::nullopt);
        }
        done(id);
    });
}

}  // namespace nw::coupons

// ---- RQVouchersViewController

void RQVouchersViewController::initViews()
{
    labelTitle->setText(kTitle);
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = screenW();
    codeView = UIView::make(CGRectMake(20, nw::mall::kBar + 30, W - 40, 44));
    codeView->layer()->cornerRadius = 4;
    codeView->layer()->borderWidth = 1;
    codeView->layer()->borderColor = hex(kFrameGrey);
    view()->addSubview(codeView);
    // Leaves 10 points on each side inside the frame: the frame is W - 40 wide and the field W -
    // 60.
    filedCode = UIView::make<UITextField>(CGRectMake(10, 0, W - 60, 44));
    filedCode->setPlaceholder("请输入消费券码");
    filedCode->font = plusFont(16, 14);
    codeView->addSubview(filedCode);
    btnCode = UIButton::buttonWithType(UIButtonTypeCustom);
    // Placed from the frame's bottom edge, so the button follows if the code box moves or grows.
    btnCode->setFrame(CGRectMake(20, CGRectGetMaxY(codeView->frame()) + 30, W - 40, 44));
    btnCode->setTitle("验证", UIControlStateNormal);
    btnCode->setBackgroundColor(hex(nw::mall::kTabRed));
    btnCode->titleLabel()->font = plusFont(19, 17);
    btnCode->layer()->cornerRadius = 4;
    onTouchUp(btnCode, sharedAs<RQVouchersViewController>(),
              "btnClickedForCode:", [](RQVouchersViewController& self, const auto&) { self.btnClickedForCode(); });
    view()->addSubview(btnCode);
}

void RQVouchersViewController::btnClickedForCode()
{
    // One check at a time: the button stays disabled while its call runs.
    if (!btnCode->enabled()) return;
    const std::string code = filedCode->text();
    // Rejected input returns before the button is disabled, so the user can correct it and tap
    // again.
    if (!Unit::isInputCorrect(code)) {
        nw::makeToast(view(), kBlankCode, nw::mall::kToastSeconds, nw::ToastPosition::center());
        return;
    }
    // Disabled before the id is asked for, since withMerchantId may call back immediately.
    btnCode->setEnabled(false);
    std::weak_ptr<RQVouchersViewController> weak = sharedAs<RQVouchersViewController>();
    // The code is copied at the tap, so edits made while the id is being fetched don't change what
    // is sent.
    nw::coupons::withMerchantId(view(), [weak, code](std::optional<std::string> merchantId) {
        auto self = weak.lock();
        if (!self) return;
        if (!merchantId) {
            // No request follows on this path, so nothing later would enable the button.
            self->btnCode->setEnabled(true);
            return;
        }
        self->send(code, *merchantId);
    });
}

// Second half of the check, reached once a merchant id is known, with the button still disabled.
void RQVouchersViewController::send(const std::string& code, const std::string& merchantId)
{
    std::weak_ptr<RQVouchersViewController> weak = sharedAs<RQVouchersViewController>();
    HHTTPRequest::postParameters({{"sn", code}, {"merchantid", merchantId}}, kCheckCall,
                                 [weak](const Json& reply, const auto& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     // Comes before the outcome is examined, so an error or an
                                     // unreadable reply also leaves the button usable.
                                     self->btnCode->setEnabled(true);
                                     // An error skips the parsing altogether and is handled like a
                                     // reply without an outcome.
                                     const auto outcome = error ? std::nullopt : nw::coupons::codeOutcome(reply);
                                     if (!outcome) return;
                                     auto result = UIViewController::make<RQVouchersResultVC>();
                                     // Both fields must be set before the push, because initViews
                                     // chooses picture, title and reason from them.
                                     result->resultState = outcome->state;
                                     result->strMsg = outcome->msg;
                                     pushNamed(*self, result);
                                 });
}

// ---- RQVouchersResultVC

void RQVouchersResultVC::initViews()
{
    labelTitle->setText(RQVouchersViewController::kTitle);
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = screenW();
    // Any state other than 1 counts as failure, including ones this code doesn't know.
    const bool valid = resultState == 1;
    imgView = UIView::make<UIImageView>(CGRectMake((W - 90) / 2, nw::mall::kBar + 40, 90, 90));
    imgView->setImage(UIImage::imageNamed(valid ? "yanzheng_s" : "yanzheng_f"));
    view()->addSubview(imgView);
    labResult = plainLabel(view(), CGRectMake(0, CGRectGetMaxY(imgView->frame()) + 15, W, 26),
                           valid ? "验证成功" : "验证失败", 18);
    labResult->font = plusFont(20, 18);
    labResult->textAlignment = NSTextAlignmentCenter;
    labTitle = plainLabel(view(), CGRectMake(30, CGRectGetMaxY(labResult->frame()) + 20, W - 60, 18), "失败原因", 12,
                          "#999999");
    labTitle->font = plusFont(14, 12);
    labWhy = plainLabel(view(), CGRectMake(30, CGRectGetMaxY(labTitle->frame()) + 4, W - 60, 36), strMsg, 12);
    labWhy->font = plusFont(14, 12);
    labWhy->numberOfLines = 2;
    // The reason labels are hidden rather than left out, so the frames below still count on them:
    // the button's top is 279 points under the bar in both cases.
    labTitle->setHidden(valid);
    labWhy->setHidden(valid);
    btnSure = UIButton::buttonWithType(UIButtonTypeCustom);
    btnSure->setFrame(CGRectMake(20, CGRectGetMaxY(labWhy->frame()) + 30, W - 40, 44));
    btnSure->setTitle("确定", UIControlStateNormal);
    btnSure->setBackgroundColor(hex(nw::mall::kTabRed));
    btnSure->layer()->cornerRadius = 4;
    onTouchUp(btnSure, sharedAs<RQVouchersResultVC>(),
              "btnClickedForSure:", [](RQVouchersResultVC& self, const auto&) { self.btnClickedForSure(); });
    view()->addSubview(btnSure);
}

void RQVouchersResultVC::btnClickedForSure() { popScreen(*this); }

// ---- VouchersViewController

void VouchersViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(hex(kOlderGrey));
    navBar = olderBar(*this, "验证消费券");
    const CGFloat W = screenW();
    const char* titles[] = {"验证消费券", "使用消费券", "扫一扫验证"};
    for (long tag = 1; tag <= 3; ++tag) {
        // Tags start at 1, so the buttons stand at 94, 154 and 214, with 20 points between them.
        auto button = pictureButton(view(), CGRectMake(10, 94 + 60 * (tag - 1), W - 20, 40), titles[tag - 1],
                                    "btn_after", nullptr);
        button->tag = tag;
        onTouchUp(button, sharedAs<VouchersViewController>(),
                  "btnClicked:", [tag](VouchersViewController& self, const auto&) { self.btnClicked(tag); });
    }
}

void VouchersViewController::btnClicked(long tag)
{
    // The scanner is looked up by its registered name, which spares this code a dependency on its
    // class.
    if (tag == 3) return pushNamed(*this, nw::ScreenRegistry::make("ScanViewController"));
    // Tag 1 opens the form as a check (type 1), tag 2 as a use (type 0).
    pushNamed(*this, UseTheVouchersVC::initWithListType(tag == 1 ? 1 : 0));
}

// ---- UseTheVouchersVC

std::shared_ptr<UseTheVouchersVC> UseTheVouchersVC::initWithListType(long type)
{
    return screenOfType(&UseTheVouchersVC::TQCostType, type);
}

// Builds one form in two shapes. Type 1 has a single code field and checks the code; any other
// type adds a password field and uses the coupon. sentInfo and send test the same type again, so
// all three must agree on what 1 means.
void UseTheVouchersVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const bool check = TQCostType == 1;
    view()->setBackgroundColor(hex(kOlderGrey));
    navBar = olderBar(*this, check ? "验证消费" : "使用消费");
    const CGFloat W = screenW();
    verificationLabel =
        plainLabel(view(), CGRectMake(10, kOlderBar + 15, W - 20, 30), "请输入团购的验证码", 14, kOlderText);
    auto box = [&](CGFloat y, const std::string& placeholder) {
        auto frame = UIView::make<UIImageView>(CGRectMake(10, y, W - 20, 45));
        frame->setImage(UIImage::imageNamed("input_box_long"));
        // Image views ignore touches by default, and that would also block the text field placed
        // inside this one.
        frame->userInteractionEnabled = true;
        view()->addSubview(frame);
        auto field = UIView::make<UITextField>(CGRectMake(5, 0, W - 30, 45));
        field->setPlaceholder(placeholder);
        field->font = UIFont::systemFontOfSize(14);
        field->clearButtonMode = UITextFieldViewModeWhileEditing;
        frame->addSubview(field);
        return std::pair{frame, field};
    };
    auto [codeBox, code] = box(CGRectGetMaxY(verificationLabel->frame()) + 10, "请输入SN码");
    SNTextField = code;
    // `bottom` tracks the lowest box so far, and the button hangs 10 below it. The code box ends
    // at 164, which puts the button at 174; with the password box, from 174 to 219, it moves to
    // 229.
    CGFloat bottom = CGRectGetMaxY(codeBox->frame());
    if (!check) {
        auto [passwordBox, password] = box(bottom + 10, "请填写密码");
        // Assigned only in this branch, so a check form has no password field and sentInfo has to
        // test the pointer.
        passWordField = password;
        passWordField->secureTextEntry = true;
        bottom = CGRectGetMaxY(passwordBox->frame());
    }
    sendButton =
        pictureButton(view(), CGRectMake(10, bottom + 10, W - 20, 40), check ? "验证" : "使用", "btn", "btn_after");
    onTouchUp(sendButton, sharedAs<UseTheVouchersVC>(), "sentInfo",
              [](UseTheVouchersVC& self, const auto&) { self.sentInfo(); });
}

// Validates the input, then gets the merchant id and passes everything to send. The empty-field
// alerts return while the button is still enabled.
void UseTheVouchersVC::sentInfo()
{
    if (!sendButton->enabled()) return;
    const std::string code = SNTextField->text();
    if (code.empty()) {
        TQTool::showAlert("请输入SN码");
        return;
    }
    const std::string password = passWordField ? passWordField->text() : "";
    // A password is required only for a use; a check form goes on with the empty string, which
    // send then leaves out.
    if (TQCostType != 1 && password.empty()) {
        TQTool::showAlert("请输入验证密码");
        return;
    }
    // From here on either the missing-id branch or `replied` must enable the button again.
    sendButton->setEnabled(false);
    std::weak_ptr<UseTheVouchersVC> weak = sharedAs<UseTheVouchersVC>();
    // Code and password are taken by value, so what was validated is exactly what gets sent.
    nw::coupons::withMerchantId(view(), [weak, code, password](std::optional<std::string> merchantId) {
        auto self = weak.lock();
        if (!self) return;
        if (!merchantId) {
            self->sendButton->setEnabled(true);
            return;
        }
        self->send(*merchantId, code, password);
    });
}

// Picks the request by type: a check calls getCouponCheck without a password, a use calls
// setCouponCheck with "pwd" added. The HUD put up here is taken down in `replied`.
void UseTheVouchersVC::send(const std::string& merchantId, const std::string& code, const std::string& password)
{
    const bool check = TQCostType == 1;
    Json parameters = {{"merchantid", merchantId}, {"sn", code}};
    if (!check) parameters["pwd"] = password;
    TQTool::showHud(view(), "", true);
    std::weak_ptr<UseTheVouchersVC> weak = sharedAs<UseTheVouchersVC>();
    // The call captures copies of the flag and parameters, not the screen, so it doesn't depend on
    // the screen staying alive. Only the reply goes back to the screen, through a weak pointer.
    nw::seller::callInBackground(
        [check, parameters] {
            return check ? TQHTTPRequset::getCouponCheck(parameters) : TQHTTPRequset::setCouponCheck(parameters);
        },
        nw::weakForward(weak, &UseTheVouchersVC::replied));
}

void UseTheVouchersVC::replied(const Json& reply)
{
    // HUD and button are restored before any of the early returns below, so no reply can leave the
    // form locked.
    TQTool::hideHud(view(), true);
    sendButton->setEnabled(true);
    const auto outcome = nw::coupons::codeOutcome(reply);
    if (!outcome) return;
    // A refusal shows the server's message and keeps the form and its input, ready for another
    // try.
    if (outcome->state != 1) {
        Unit::showAlert(outcome->msg);
        return;
    }
    if (TQCostType == 1) {
        auto success = UIViewController::make<validationSuccessViewController>();
        // Handed over before the push, as the success page reads the goods' name and price from
        // this record when it builds its labels.
        success->dicContent = outcome->record;
        return pushNamed(*this, success);
    }
    // Type 0 selects the page's success variant; the record isn't needed there, because the text
    // is fixed.
    pushNamed(*this, SuccessfulUseTheVouchersVC::initWithTQUseResultList(0));
}

// ---- validationSuccessViewController

void validationSuccessViewController::initViews()
{
    // Lays out two lines, each a caption from 20 to 80 with its value starting at 80. The values
    // come from `dicContent`, so it has to be set before this runs.
    labelTitle->setText("验证消费");
    labelTitle->textColor = UIColor::grayColor();
    view()->setBackgroundColor(UIColor::whiteColor());
    btnRight->setHidden(true);
    const CGFloat W = screenW();
    plainLabel(view(), CGRectMake(20, kOlderBar + 20, 60, 30), "商品:", 15);
    labName = plainLabel(view(), CGRectMake(80, kOlderBar + 20, W - 100, 30),
                         nw::description(nw::objectForKey(dicContent, "goodsname")), 15);
    plainLabel(view(), CGRectMake(20, kOlderBar + 60, 60, 30), "价格:", 15);
    labPrice = plainLabel(view(), CGRectMake(80, kOlderBar + 60, W - 100, 30),
                          nw::description(nw::objectForKey(dicContent, "goodsprices")) + "元", 15, "#E60006");
}

// Goes back to the root of the stack instead of one screen, so the code form just used is skipped.
void validationSuccessViewController::leftBarClicked()
{
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

// ---- SuccessfulUseTheVouchersVC

std::shared_ptr<SuccessfulUseTheVouchersVC> SuccessfulUseTheVouchersVC::initWithTQUseResultList(long type)
{
    return screenOfType(&SuccessfulUseTheVouchersVC::TQUseType, type);
}

// Draws the result of a use by `TQUseType`: 0 is success, 1 a failed use, and any other value a
// failed check. Both failures share one layout and differ only in the title, which is repeated
// beside the mark.
void SuccessfulUseTheVouchersVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(hex(kOlderGrey));
    const std::string title = TQUseType == 0 ? "使用成功" : TQUseType == 1 ? "使用失败" : "验证失败";
    navBar = resultBar(*this, title, "back_btn_black", "back_btn_black_h");
    const CGFloat W = screenW();
    if (TQUseType == 0) {
        auto mark = UIView::make<UIImageView>(CGRectMake((W - 200) / 2, kOlderBar + 20, 30, 30));
        mark->setImage(UIImage::imageNamed("succeed"));
        view()->addSubview(mark);
        // The offset of 27.5 centres the 15-point line on the mark: the mark covers 20 to 50 below
        // the bar, so both have their middle at 35.
        plainLabel(view(), CGRectMake(CGRectGetMaxX(mark->frame()) + 10, kOlderBar + 27.5, 200, 15),
                   "恭喜您,消费券已使用!", 14, kOlderText);
    } else {
        auto mark = UIView::make<UIImageView>(CGRectMake(60, kOlderBar + 40, 30, 30));
        mark->setImage(UIImage::imageNamed("del_btn_white"));
        view()->addSubview(mark);
        // Two lines stand beside the mark here, at 38 to 53 and 56 to 71 below the bar, against
        // the mark's 40 to 70.
        plainLabel(view(), CGRectMake(100, kOlderBar + 38, 200, 15), title, 14, kOlderText);
        plainLabel(view(), CGRectMake(100, kOlderBar + 56, 200, 15), "失败原因:该消费券已被使用", 12, kOlderText);
    }
    // The fixed offset of 80 clears both layouts, whose lowest content ends at 50 or 71 below the
    // bar.
    button = pictureButton(view(), CGRectMake((W - 144) / 2, kOlderBar + 80, 144, 40), TQUseType == 0 ? "确定" : "返回",
                           "login_btn", "login_btn_after");
    onTouchUp(button, sharedAs<UIViewController>(), "back",
              [](UIViewController& self, const auto&) { popScreen(self); });
}

// ---- SuccessfulVerifyVC

void SuccessfulVerifyVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(hex(kOlderGrey));
    navBar = resultBar(*this, "验证成功", "back_btn_white", "back_btn_white_h");
    const CGFloat W = screenW();
    auto mark = UIView::make<UIImageView>(CGRectMake(60, kOlderBar + 20, 30, 30));
    mark->setImage(UIImage::imageNamed("succeed"));
    view()->addSubview(mark);
    plainLabel(view(), CGRectMake(100, kOlderBar + 27.5, 200, 15), "恭喜您,验证成功!", 14, kOlderText);
    // The card starts 20 below the mark, at 134, and ends at 234; the buttons, placed from its
    // lower edge, then stand at 254.
    whiteView = UIView::make(CGRectMake(10, CGRectGetMaxY(mark->frame()) + 20, W - 20, 100));
    whiteView->setBackgroundColor(UIColor::whiteColor());
    whiteView->layer()->cornerRadius = 5;
    whiteView->layer()->borderWidth = 0.5;
    whiteView->layer()->borderColor = hex("#e7e7e7");
    view()->addSubview(whiteView);
    // Splits the 100-point card into two rows; the fields at 10 and 60, each 30 high, stay clear
    // of it.
    auto line = UIView::make(CGRectMake(0, 50, W - 20, 2));
    line->setBackgroundColor(hex("#f8f8f8"));
    whiteView->addSubview(line);
    auto row = [&](CGFloat y, const std::string& caption, CGFloat width, const std::string& placeholder) {
        plainLabel(whiteView, CGRectMake(10, y, 60, 30), caption, 14);
        auto field = UIView::make<UITextField>(CGRectMake(80, y, width, 30));
        field->setPlaceholder(placeholder);
        field->font = UIFont::systemFontOfSize(14);
        field->setDelegate(sharedAs<UITextFieldDelegate>());
        whiteView->addSubview(field);
    };
    // The goods and price are fixed samples shown as placeholders, so both fields are really
    // empty.
    row(10, "商品:", 140, "2~3人餐,不限时段通用,免费WIFI");
    row(60, "价格:", 200, "88元");
    const CGFloat y = CGRectGetMaxY(whiteView->frame()) + 20;
    auto use = pictureButton(view(), CGRectMake(10, y, 144, 40), "使用", "login_btn", "login_btn_after");
    use->tag = 10;
    // The two buttons have fixed positions: 10 to 154 and 166 to 310, which just fits a width of
    // 320.
    auto back = pictureButton(view(), CGRectMake(166, y, 144, 40), "返回", "sign-in_btn", "sign-in_btn_after");
    back->tag = 11;
    back->setTitleColor(hex("#d41823"), UIControlStateNormal);
    for (const auto& button : {use, back}) {
        // The tag is copied into the handler, so the handler needs no reference to its own button.
        const long tag = button->tag;
        onTouchUp(button, sharedAs<SuccessfulVerifyVC>(),
                  "btnClicked:", [tag](SuccessfulVerifyVC& self, const auto&) { self.btnClicked(tag); });
    }
}

// Tag 10 opens the form that uses a coupon (type 0); any other tag goes back.
void SuccessfulVerifyVC::btnClicked(long tag)
{
    if (tag == 10) return pushNamed(*this, UseTheVouchersVC::initWithListType(0));
    popScreen(*this);
}

namespace nw::coupons {

// Makes the screens available by class name, and must run before anyone looks them up. Screens
// that need a type read it from the "type" argument; the others take no arguments.
void registerVoucherScreens()
{
    ScreenRegistry::registerScreen(RQVouchersViewController::kClassName, [](const Json&) {
        auto screen = UIViewController::make<RQVouchersViewController>();
        // Set here because a screen made through the registry may be pushed without pushNamed,
        // which would otherwise set it.
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    registerPlainScreen<VouchersViewController>(VouchersViewController::kClassName);
    ScreenRegistry::registerScreen(UseTheVouchersVC::kClassName, [](const Json& arguments) {
        // "type" has the same meaning as in the menu: 1 gives the check form, any other number the
        // form with a password.
        return std::static_pointer_cast<UIViewController>(
            UseTheVouchersVC::initWithListType(static_cast<long>(integerValue(objectForKey(arguments, "type")))));
    });
    registerPlainScreen<SuccessfulVerifyVC>(SuccessfulVerifyVC::kClassName);
    // Here "type" picks the result page's variant: 0, 1 or anything else, as viewDidLoad reads it.
    ScreenRegistry::registerScreen(SuccessfulUseTheVouchersVC::kClassName, [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(SuccessfulUseTheVouchersVC::initWithTQUseResultList(
            static_cast<long>(integerValue(objectForKey(arguments, "type")))));
    });
}

}  // namespace nw::coupons
