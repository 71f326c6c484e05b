/*
 * Builds a form of three password fields, checks it on the screen, sends it off the main thread
 * and, once the server accepts it, signs the member out and leaves by itself. The button runs
 * sentInfo, and its reply reaches changeReplied, which either toasts the refusal and leaves the
 * form as typed or starts the countdown. From then on `time`, `labDe` and `timer_` work together:
 * each tick lowers `time`, showTime draws it, and zero stops the timer and pops.
 */
#include "account/security/alter_passwork_controller.hpp"

#include "account/login/account_support.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/timer.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

using namespace nw::account;

namespace {

constexpr double kPasswordToastSeconds = 1.0;
constexpr CGFloat kPasswordPanelHeight = 175;

}  // namespace

void AlterPassworkController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // This screen holds the bar and the button, so their handlers hold the screen weakly; strong
    // handlers would form a cycle that keeps it alive.
    std::weak_ptr<AlterPassworkController> weakSelf = self<AlterPassworkController>();
    navBar = makeAccountBar(nw::screenWidth(), "修改密码", nw::weakCall(weakSelf, &AlterPassworkController::back));
    navBar->titleLable->textColor = UIColor::colorWithHexString("#999999");
    view()->addSubview(navBar);

    // Leaves 10 points on each side: on a 320 point screen the strips are 300 wide and the fields
    // inside them 284.
    const CGFloat width = nw::screenWidth() - 20;
    const char* placeholders[] = {"请输入旧密码", "请输入新密码", "请再次输入新密码"};
    // Pointers to the members, in the same order as the placeholders, so the loop fills each
    // member with the field it labels. Changing one order without the other would send the new
    // password as the old one.
    std::shared_ptr<UITextField>* fields[] = {&oldField, &newField, &newField1};
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(self<AlterPassworkController>());
    CGFloat top = kAccountBarHeight + 10;
    for (int i = 0; i < 3; ++i) {
        auto strip = UIView::make<UIImageView>(CGRect{{10, top}, {width, 40}});
        strip->setImage(UIImage::imageNamed("input_box_long"));
        // Image views ignore touches by default, and their subviews with them; without this the
        // field could not be tapped.
        strip->userInteractionEnabled = true;
        view()->addSubview(strip);
        auto field = UIView::make<UITextField>(CGRect{{8, 0}, {width - 16, 40}});
        field->setPlaceholder(placeholders[i]);
        field->font = UIFont::systemFontOfSize(14);
        field->secureTextEntry = true;
        field->setDelegate(delegate);
        strip->addSubview(field);
        *fields[i] = field;
        top += 50;
    }
    OKButton = UIButton::buttonWithType(UIButtonTypeCustom);
    // The loop leaves `top` at the bar height + 160. Taking off the 10 point gap gives the bottom
    // edge of the last strip, + 150, and the button sits 40 below it, at + 190.
    OKButton->setFrame(CGRect{{10, top - 10 + 40}, {width, 45}});
    OKButton->setTitle("确定", UIControlStateNormal);
    OKButton->setBackgroundColor(UIColor::colorWithHexString("#ee0c00"));
    OKButton->layer()->cornerRadius = 4;
    OKButton->titleLabel()->font = UIFont::systemFontOfSize(16);
    onTap(OKButton, "sentInfo", nw::weakCall(weakSelf, &AlterPassworkController::sentInfo));
    view()->addSubview(OKButton);
}

void AlterPassworkController::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event)
{
    // A touch that reaches the screen's own view closes the keyboard before the base class handles
    // it.
    endEdit();
    UIViewController::touchesBegan(touches, event);
}

bool AlterPassworkController::textFieldShouldReturn(UITextField&)
{
    endEdit();
    return true;
}

void AlterPassworkController::sentInfo()
{
    // The first check that fails toasts and ends the call, so nothing is sent. Empty means no
    // characters at all: a password of blanks passes, and nothing is trimmed.
    endEdit();
    if (oldField->text().empty()) return showAlert("请输您的旧密码");
    if (newField->text().empty()) return showAlert("请输您的新密码");
    if (newField1->text().empty()) return showAlert("请输您的确认密码");
    if (newField->text() != newField1->text()) return showAlert("两次输入密码不正确");
    TQTool::showHud(view(), "正在提交数据", true);
    // The texts are read here, on the main thread, and copied into the task, so the background
    // call does not touch the fields.
    Json parameters = {{"newpwd", newField->text()},
                       {"oldpwd", oldField->text()},
                       {"userid", NSUserDefaults::standardUserDefaults().objectForKey(nw::api::kMemberIdKey)}};
    std::weak_ptr<AlterPassworkController> weakSelf = self<AlterPassworkController>();
    callOffMain([parameters] { return TQHTTPRequset::setMemberModifypwd(parameters); },
                nw::weakForward(weakSelf, &AlterPassworkController::changeReplied));
}

void AlterPassworkController::changeReplied(const Json& reply)
{
    // Runs before the reply is judged, so the progress display goes away on refusal as well as on
    // success.
    TQTool::hideHud(view(), true);
    if (!acceptedRecord(reply)) {
        // Without a record there is no "msg" to read, and the toast gets an empty text.
        const Json* record = firstRecord(reply);
        return showAlert(record ? messageOf(*record).value_or("") : "");
    }
    // Must come before showSuccessAlert, which draws this number at once through showTime.
    time = 3;
    showSuccessAlert();
    nw::api::signOut();
    std::weak_ptr<AlterPassworkController> weakSelf = self<AlterPassworkController>();
    // Repeats every second, with the first tick one second from now: the panel shows 3 at once, 2
    // after one second, 1 after two, and the screen is left on the third tick.
    timer_ = NSTimer::scheduledTimerWithTimeInterval(1.0, self<AlterPassworkController>(),
                                                     nw::weakCall(weakSelf, &AlterPassworkController::popForLoginAgain),
                                                     nullptr, true);
}

void AlterPassworkController::showSuccessAlert()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Below 736 points the card stays 175 high; from there on it grows with the screen, measured
    // against 667: a height of 736 gives 736 / 667 * 175, about 193.
    const CGFloat height = screen.height < 736 ? kPasswordPanelHeight : screen.height / 667 * kPasswordPanelHeight;
    panel = BaseAlertView::initWithFrame(CGRect{{0, 0}, screen}, UIColor::colorWithWhite(0, 0.8), height, 0);
    auto card = panel->bgView();
    const CGFloat cardWidth = card->bounds().size.width;
    // Centres the 200 point line that holds the mark and the title: a card 300 wide puts it at x =
    // 50.
    auto line = UIView::make<UIView>(CGRect{{(cardWidth - 200) / 2, 50}, {200, 21}});
    auto mark = UIView::make<UIImageView>(CGRect{{0, 0}, {21, 21}});
    mark->setImage(UIImage::imageNamed("change_yes"));
    line->addSubview(mark);
    auto title = UIView::make<UILabel>(CGRect{{31, 0}, {150, 21}});
    title->setText("密码修改成功");
    title->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 20 : 18);
    line->addSubview(title);
    card->addSubview(line);
    labDe = UIView::make<UILabel>(CGRect{{0, 50 + 21 + 35}, {cardWidth, 21}});
    labDe->textAlignment = NSTextAlignmentCenter;
    labDe->textColor = UIColor::colorWithHexString("#999999");
    labDe->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 16 : 14);
    card->addSubview(labDe);
    // Needs `labDe` with its colour and font already set, since showTime copies both into the
    // text.
    showTime();
    view()->addSubview(panel);
    panel->showBaseAlertView();
}

void AlterPassworkController::showTime()
{
    NSMutableAttributedString text(std::to_string(time) + " 秒后自动跳转到登陆界面",
                                   {{NSForegroundColorAttributeName, labDe->textColor}, {NSFontAttributeName, labDe->font}});
    // Paints the first character alone, which is the whole number because `time` runs from 3 down
    // to 0. A start of 10 or more would need a longer range.
    text.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithHexString("#ee0c00"), NSMakeRange(0, 1));
    labDe->setAttributedText(text);
}

void AlterPassworkController::popForLoginAgain()
{
    // The guard keeps `time` from going below zero should another tick arrive.
    if (time > 0) --time;
    if (time == 0) {
        // A repeating timer goes on firing, and goes on holding this screen, until it is
        // invalidated, so this comes before the pop.
        if (auto timer = timer_.lock()) timer->invalidate();
        timer_.reset();
        // Keeps the screen alive while the stack changes: the timer has let go of it, and the pop
        // drops the stack's hold.
        auto keep = self<AlterPassworkController>();
        if (auto navigation = navigationController()) {
            // The member centre when it is on the stack, else the root: the panel has no button
            // and must not stay over the screen.
            if (auto centre = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "RQMyViewController"))
                navigation->popToViewController(centre, true);
            else
                navigation->popToRootViewControllerAnimated(true);
        }
    }
    showTime();
}

void AlterPassworkController::showAlert(const std::string& message)
{
    nw::makeToast(view(), message, kPasswordToastSeconds, nw::ToastPosition::center());
}

void AlterPassworkController::endEdit() { view()->endEditing(true); }

void AlterPassworkController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
