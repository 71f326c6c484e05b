/*
 * Gives the family screens their bar, their guarded requests and their small view builders. A call
 * made with `send` passes through `sendRaw`, which holds `busy_` from the post until the reply, so
 * a second `send` in between is turned away. Replies find the screen through a weak pointer and do
 * nothing to one that is gone. `runInvitationCheck` joins the parts: it sends, maps the reply's
 * state to a page, makes that screen by name and pushes it. The bar exists once `viewDidLoad` has
 * run, so the message button can be set only after that.
 */
#include "gold/family/family_screen.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "gold/family/family_records.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kScreenTint = "#00A0E9";
constexpr const char* kScreenCheckFailed = "获取家庭账户失败";

}  // namespace

void FamilyScreen::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, 64));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    // `screenTitle()` is asked once, here; a title that changes later has to be set on the label
    // itself.
    navBar->titleLable->setText(screenTitle());
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    std::weak_ptr<FamilyScreen> weak = sharedAs<FamilyScreen>();
    // The screen owns the bar and the bar its button, so a strong pointer in the action would keep
    // the screen alive for good. `backClicked` is virtual, so an override is what the tap reaches.
    navBar->leftBtn->addTarget(nullptr, "back", nw::weakCall(weak, &FamilyScreen::backClicked),
                               UIControlEventTouchUpInside);
    view()->addSubview(navBar);
}

void FamilyScreen::backClicked()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

Json FamilyScreen::memberRecord() { return RQUser::userInfo().value_or(Json::object()); }

std::string FamilyScreen::memberId() { return UserInfoToolHB::userLoginID(); }

void FamilyScreen::keepFamily(FamilyRole role, const std::string& homeid)
{
    // Signed out, nothing is stored: `memberRecord` may then be an empty object, and writing it
    // back would leave a record made of family fields alone.
    if (!TQUser::isLogin()) return;
    Json record = memberRecord();
    const bool in = role != FamilyRole::none, master = role == FamilyRole::master;
    // As the server's record has it: a master's family in "createhomeid", a member's in "homeid".
    record["isMemberOfHomeAccount"] = in ? "1" : "0";
    // For family "12" the master gets "1", homeid "0" and createhomeid "12"; a member gets "2",
    // homeid "12" and createhomeid "0"; with no family all three are "0".
    record["isHomeAccountMaster"] = master ? "1" : in ? "2" : "0";
    record["homeid"] = in && !master ? homeid : "0";
    record["createhomeid"] = master ? homeid : "0";
    if (!in) record["HomeGold"] = "0";
    nw::api::storeMemberRecord(record);
}

void FamilyScreen::sendRaw(const std::string& call, const Json& parameters, std::function<void(const Json&, bool)> done)
{
    // Set before the post, so a second tap finds it already true. The test itself is in `send`; a
    // direct call of `sendRaw` is not held back.
    busy_ = true;
    std::weak_ptr<FamilyScreen> weak = sharedAs<FamilyScreen>();
    TQHTTPRequest::post(parameters, call, "Method",
                        [weak, done](const Json& reply, const std::optional<nw::HttpError>& error) {
                            // Cleared before `done` runs, so that block can send the next call at
                            // once. `done` also runs on failure and gets the reply with `ok`
                            // false.
                            if (auto me = weak.lock()) me->busy_ = false;
                            done(reply, !error && TQTool::checkData(reply));
                        });
}

void FamilyScreen::push(const std::shared_ptr<UIViewController>& screen)
{
    if (!screen) return;
    // Must be set before the push, because the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void FamilyScreen::confirm(const std::string& title, const std::string& message, std::function<void()> sure)
{
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->view()->setTintColor(UIColor::colorWithHexString(kScreenTint));
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyleCancel,
                                                    [sure](const auto&) {
                                                        // An empty `std::function` throws when called, so a
                                                        // caller may pass none and the button just closes
                                                        // the alert.
                                                        if (sure) sure();
                                                    }));
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyleDefault, nullptr));
    presentViewController(alert, true);
}

void FamilyScreen::setMailButton(long state)
{
    const auto picture = UIImage::imageNamed(nw::gold::mailImage(state));
    for (unsigned control : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        navBar->rightBtn->setBackgroundImage(picture, control);
}

void FamilyScreen::askMailState()
{
    std::weak_ptr<FamilyScreen> weak = sharedAs<FamilyScreen>();
    // Posted directly instead of through `send`: the mail state neither waits for a running action
    // nor blocks one.
    TQHTTPRequest::post({{"userid", memberId()}}, "get.homerelation.mailstate", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            const auto state = error ? std::nullopt : nw::gold::replyState(reply);
                            if (me && state) me->setMailButton(*state);
                        });
}

void FamilyScreen::runInvitationCheck(bool fromEntry)
{
    send<FamilyScreen>(
        "get.homerelation.check", {{"userid", memberId()}},
        [fromEntry](FamilyScreen& me, const Json& reply, bool ok) {
            // A failed call and a reply without a readable state end in the same alert. A tap
            // while another call runs sends nothing and shows nothing, since the result of `send`
            // is not used.
            const auto state = ok ? nw::gold::replyState(reply) : std::nullopt;
            if (!state) {
                TQTool::showAlert(kScreenCheckFailed);
                return;
            }
            using nw::gold::CheckPage;
            switch (nw::gold::checkPage(*state)) {
            case CheckPage::NoInvitation: me.push(nw::gold::makeFamilyScreen("NonInvitationController", {})); break;
            case CheckPage::Invitation:
                me.push(nw::gold::makeFamilyScreen("InvitationViewController",
                                                   {{"inviteMsg", reply["data"][0]}, {"ISNew", fromEntry}}));
                break;
            case CheckPage::Dissolved:
                me.push(nw::gold::makeFamilyScreen("BeResignedController", {{"ISRemove", false}}));
                break;
            case CheckPage::Removed:
                me.push(nw::gold::makeFamilyScreen("BeResignedController", {{"ISRemove", true}}));
                break;
            case CheckPage::None: break;
            }
        });
}

std::shared_ptr<UILabel> FamilyScreen::addLabel(CGRect frame, const std::string& text, CGFloat size,
                                                const char* colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::colorWithHexString(colour);
    // 0 lifts the line limit, so the text wraps inside `frame`; the frame is not fitted to it.
    label->numberOfLines = 0;
    label->setText(text);
    view()->addSubview(label);
    return label;
}

std::shared_ptr<UIButton> FamilyScreen::addButton(CGRect frame, const std::string& title, const char* colour,
                                                  std::function<void()> action)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHexString(colour), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(16);
    button->addTarget(
        nullptr, "tap",
        [action](const std::shared_ptr<UIControl>&) {
            if (action) action();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(button);
    return button;
}

std::shared_ptr<UIImageView> FamilyScreen::addAvatar(CGRect frame, const std::string& url)
{
    auto avatar = UIView::make<UIImageView>(frame);
    // Half the height gives a circle only for a square frame: 60 x 60 gets radius 30.
    avatar->layer()->cornerRadius = frame.size.height / 2;
    avatar->setClipsToBounds(true);
    nw::showWebPicture(avatar, url, "user_photo");
    view()->addSubview(avatar);
    return avatar;
}
