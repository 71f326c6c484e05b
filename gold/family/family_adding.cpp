/*
 * Leads from choosing a role to linking a member to a family account, and from there to unlinking
 * or dissolving it. Four screens hand their state forward as JSON values: a role goes to the phone
 * entry, the record found for the phone to the confirm screen, and an accepted request to the
 * detail screen. homeid, numRow and ISNew are copied on at each of these pushes, because every
 * screen reads its own fields. Replies come back through send with the screen passed in. On the
 * detail screen isCellClick selects dict over dataArray as the source.
 */
#include "gold/family/family_adding.hpp"

#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "gold/family/family_records.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

constexpr const char* kAddingGrey = "#9FA0A0";
constexpr const char* kAddingRed = "#B6292F";
constexpr const char* kAddingText = "#595757";
constexpr const char* kAddingTint = "#00A0E9";
constexpr double kAddingFailureSeconds = 2.0;
constexpr const char* kAddingDissolveAsk = "当前帐户不足两人,解除关联后 账户将被解散,是否解除?";
constexpr const char* kAddingUnlinkAsk = "是否解除当前家庭账户?";

// Gives the first record, or a shared empty object when there is none, so callers can read fields
// without testing first: [] and [5] both give {}. The result can point into the argument, so it
// holds only while that array lives unchanged.
const Json& firstOf(const Json& records)
{
    static const Json none = Json::object();
    return records.is_array() && !records.empty() && records[0].is_object() ? records[0] : none;
}

}  // namespace

// ---- MoreRelationViewController

void MoreRelationViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth(), H = familyScreenHeight();
    // Screens taller than 480 scale the 12 point title by their width over 320: a width of 375
    // gives about 1.17, so about 14 points. Shorter screens keep 12.
    const CGFloat scale = H > 480 ? W / 320 : 1;
    std::weak_ptr<MoreRelationViewController> weak = sharedAs<MoreRelationViewController>();
    // The array test is part of the condition, so a dataArray that is null or an object makes no
    // buttons.
    for (std::size_t i = 0; dataArray.is_array() && i < dataArray.size(); ++i) {
        const auto frame = nw::gold::roleButtonFrame(i, 64, W, H);
        // The row number is bound into the tap action, so roleTapped finds its record by index and
        // does not need the button's tag.
        auto button =
            addButton(CGRectMake(frame.x, frame.y, frame.width, frame.height), familyText(dataArray[i], "rolename"),
                      kAddingGrey, nw::weakCall(weak, &MoreRelationViewController::roleTapped, i));
        button->titleLabel()->font = UIFont::systemFontOfSize(12 * scale);
        button->titleLabel()->numberOfLines = 2;
        button->layer()->cornerRadius = 10;
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = UIColor::colorWithHexString(kAddingGrey);
        button->tag = 100 + static_cast<long>(i);
        buttons.push_back(button);
    }
}

void MoreRelationViewController::roleTapped(std::size_t index)
{
    // The index was bound when the buttons were made, so it is checked against dataArray as it is
    // at the tap.
    if (index >= dataArray.size()) return;
    push(nw::gold::makeFamilyScreen("addAccountViewController", {{"name", familyText(dataArray[index], "rolename")},
                                                                 {"nameID", familyText(dataArray[index], "roleid")},
                                                                 {"numRow", numRow},
                                                                 {"homeid", homeid},
                                                                 {"ISNew", ISNew}}));
}

// ---- addAccountViewController

std::string addAccountViewController::roleText() const { return isMainView ? nw::gold::bareRoleName(name) : name; }

void addAccountViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = familyScreenWidth();
    auto avatar = Unit::createImageView(CGRectMake((W - 50) / 2, 79, 50, 50), true);
    avatar->setImage(UIImage::imageNamed("touxiang_default"));
    view()->addSubview(avatar);
    // addClicked reads this label back as nameStr, so the wording chosen here, bare when
    // isMainView is set, is also what the following screens show.
    roleLabel = addLabel(CGRectMake(10, 139, W - 20, 20), roleText(), 16, kAddingText);
    roleLabel->textAlignment = NSTextAlignmentCenter;
    auto row = UIView::make<UIView>(CGRectMake(0, 174, W, 40));
    for (CGFloat y : {0.0, 39.0}) {
        auto line = UIView::make<UIView>(CGRectMake(0, y, W, 0.5));
        line->setBackgroundColor(UIColor::colorWithHexString("#DDDDDD"));
        row->addSubview(line);
    }
    phoneField = Unit::createTextField(CGRectMake(10, 2, W - 60, 40), "请输入对方手机号码");
    phoneField->keyboardType = UIKeyboardTypePhonePad;
    phoneField->returnKeyType = UIReturnKeyDone;
    phoneField->setDelegate(sharedAs<UITextFieldDelegate>());
    row->addSubview(phoneField);
    view()->addSubview(row);
    std::weak_ptr<addAccountViewController> weak = sharedAs<addAccountViewController>();
    addButtonView = addButton(CGRectMake(30, 239, W - 60, 40), "加入家庭账户", "#FFFFFF",
                              nw::weakCall(weak, &addAccountViewController::addClicked));
    addButtonView->setBackgroundColor(UIColor::colorWithHexString(kAddingRed));
    addButtonView->layer()->cornerRadius = 5;
}

// Return only closes the keyboard. The lookup starts from the button alone, and false declines the
// field's default handling.
bool addAccountViewController::textFieldShouldReturn(UITextField& field)
{
    field.resignFirstResponder();
    return false;
}

void addAccountViewController::addClicked()
{
    // A tap while busy() holds is dropped before it changes anything, even the keyboard.
    if (busy()) return;
    view()->endEditing(true);
    const std::string phone = phoneField->text();
    if (phone.empty()) {
        TQTool::showAlert("请填写您的手机号码");
        return;
    }
    // Comes after the empty test, so an empty field gets its own message and not the one about a
    // wrong number.
    if (!Unit::isMobileNumber(phone)) {
        TQTool::showAlert("请输入正确的手机号");
        return;
    }
    TQTool::showHud(view(), "", true);
    send<addAccountViewController>(
        "get.member.information", {{"phone", phone}}, [](addAccountViewController& me, const Json& reply, bool ok) {
            // Taken down before the result is looked at, so a failed request does not leave the
            // screen covered.
            TQTool::hideHud(me.view(), true);
            if (!ok) return;
            // A request can succeed and still find nobody, so ok is not enough: a total of 0 ends
            // here with a message and no push.
            if (nw::integerValue(nw::objectForKey(reply, "total")) == 0) {
                TQTool::showAlert("该用户不存在");
                return;
            }
            // The reply's data goes on unchanged as dataArray; the confirm screen uses its first
            // record.
            me.push(nw::gold::makeFamilyScreen("SureAddViewController", {{"homeid", me.homeid},
                                                                         {"dataArray", reply["data"]},
                                                                         {"nameStr", me.roleLabel->text()},
                                                                         {"nameID", me.nameID},
                                                                         {"numRow", me.numRow},
                                                                         {"ISNew", me.ISNew},
                                                                         {"ISTwoPop", me.ISTwoPop},
                                                                         {"ISQuite", me.ISQuite}}));
        });
}

// ---- SureAddViewController

std::string SureAddViewController::failureMessage(long state, const std::string& msg)
{
    // States -3 and -2 have fixed texts that replace the server's message. Any other state gives
    // msg as it came, which can be empty.
    if (state == -3) return "该账号正被他人邀请中,对方须解除邀请后方可再次被邀请";
    if (state == -2) return "该账号已是家庭账户";
    return msg;
}

void SureAddViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    const Json& member = firstOf(dataArray);
    headImageView = addAvatar(CGRectMake((W - 50) / 2, 90, 50, 50), familyText(member, "portrait"));
    // Half of the 50 point side, which makes the picture a circle.
    headImageView->layer()->cornerRadius = 25;
    nameLabel = addLabel(CGRectMake(10, 155, W - 20, 22), nameStr, 18, "#3E3A39");
    nameLabel->textAlignment = NSTextAlignmentCenter;
    // The phone number is shown masked, with the record's Nolvet text in brackets after it.
    infoLabel = addLabel(CGRectMake(10, 182, W - 20, 20),
                         nw::gold::maskedPhone(familyText(member, "usermobile")) + "(" + familyText(member, "Nolvet") + ")", 14,
                         kAddingGrey);
    infoLabel->textAlignment = NSTextAlignmentCenter;
    std::weak_ptr<SureAddViewController> weak = sharedAs<SureAddViewController>();
    sureButton = addButton(CGRectMake(30, 230, W - 60, 40), "确认添加", "#FFFFFF",
                           nw::weakCall(weak, &SureAddViewController::sureClicked));
    sureButton->setBackgroundColor(UIColor::colorWithHexString(kAddingRed));
    sureButton->layer()->cornerRadius = 5;
}

void SureAddViewController::sureClicked()
{
    // Read from the same record that viewDidLoad showed, so the userid sent belongs to the person
    // on screen.
    const Json& member = firstOf(dataArray);
    const bool sent = send<SureAddViewController>(
        "set.homerelation.add", {{"userid", familyText(member, "userid")}, {"homeid", homeid}, {"roleid", nameID}},
        [](SureAddViewController& me, const Json& reply, bool ok) {
            TQTool::hideHud(me.view(), true);
            if (!ok) return;
            // A reply without a state counts as 0. That is neither the success value 1 nor a state
            // with a fixed text, so it ends in the alert with the server's message.
            const long state = nw::gold::replyState(reply).value_or(0);
            if (state == 1) {
                // isCellClick is not among the values handed on; the detail screen gets its record
                // through dataArray and its title through nameStr.
                me.push(nw::gold::makeFamilyScreen("AccountDetailViewController", {{"dataArray", me.dataArray},
                                                                                   {"nameStr", me.nameStr},
                                                                                   {"numRow", me.numRow},
                                                                                   {"ISNew", me.ISNew},
                                                                                   {"ISTwoPop", me.ISTwoPop},
                                                                                   {"homeid", me.homeid},
                                                                                   {"ISQuite", me.ISQuite}}));
                return;
            }
            auto alert = UIAlertController::alertControllerWithTitle(
                "添加失败", failureMessage(state, nw::gold::replyMessage(reply)), UIAlertControllerStyleAlert);
            NSMutableAttributedString title("添加失败");
            // The length 4 covers the title's four characters, which take 12 bytes in UTF-8. A
            // title of another length needs another range, or part of it stays untinted.
            title.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithHexString(kAddingTint), NSMakeRange(0, 4));
            alert->attributedTitle = title;
            me.presentViewController(alert, true);
            // Held weakly so that the timer does not keep the alert alive. If it is gone when the
            // two seconds are up, lock() gives null and nothing is dismissed.
            std::weak_ptr<UIAlertController> shown = alert;
            dispatch_after(kAddingFailureSeconds, dispatch_get_main_queue(), [shown] {
                if (auto open = shown.lock()) open->dismissViewControllerAnimated(true);
            });
        });
    // Shown only when send reports that the request went out, because the reply callback is what
    // takes it down. A refused tap would otherwise leave it up.
    if (sent) TQTool::showHud(view(), "", true);
}

// ---- AccountDetailViewController

void AccountDetailViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Both sources are bound by reference without a copy, and they name their fields differently,
    // which is why the labels below choose keys by isCellClick.
    const Json& shown = isCellClick ? dict : firstOf(dataArray);
    avatar = addAvatar(CGRectMake(20, 84, 50, 50), familyText(shown, "portrait"));
    avatar->layer()->cornerRadius = 25;
    // A dict record carries its own rolename. On the way in from adding, the role wording comes
    // from the earlier screens as nameStr.
    nameLabel = addLabel(CGRectMake(85, 86, W - 100, 22), isCellClick ? familyText(dict, "rolename") : nameStr, 17,
                         "#3E3A39");
    detailLabel = addLabel(CGRectMake(85, 110, W - 100, 20),
                           nw::gold::maskedPhone(familyText(shown, "usermobile")) + "(昵称：" +
                               familyText(shown, isCellClick ? "username" : "Nolvet") + ")",
                           14, kAddingGrey);
    // Starts empty and stays so on the adding path, and also when detailStateText has no text for
    // the state.
    statusLabel = addLabel(CGRectMake(20, 150, W - 40, 20), "", 14, "#2EA7E0");
    if (isCellClick) {
        // state is held as text, so it is turned into a number before the lookup.
        const auto text = nw::gold::detailStateText(static_cast<long>(nw::integerValue(std::string_view(state))));
        if (text) statusLabel->setText(*text);
    }
    auto strip = UIView::make<UIView>(CGRectMake(0, 64 + 175, W, 40));
    for (CGFloat y : {0.0, 39.5}) {
        auto line = UIView::make<UIView>(CGRectMake(0, y, W, 0.5));
        line->setBackgroundColor(UIColor::colorWithHexString("#CCCCCC"));
        strip->addSubview(line);
    }
    // Goes in before the unlink button, which has the same frame (239 from the top, 40 high), so
    // the button lies above the strip and receives the taps.
    view()->addSubview(strip);
    std::weak_ptr<AccountDetailViewController> weak = sharedAs<AccountDetailViewController>();
    unlinkButton = addButton(CGRectMake(0, 64 + 175, W, 40), "解除关联", kAddingRed,
                             nw::weakCall(weak, &AccountDetailViewController::unlinkClicked));
    unlinkButton->titleLabel()->font = UIFont::systemFontOfSize(14);
    if (isCellClick) {
        // Its top is 64 + 175 + 40 + 50 = 329, which is 50 points below the strip.
        noteLabel = addLabel(CGRectMake(0, 64 + 175 + 40 + 50, W, 20), "解除关联后,此账号不再计入家庭积分", 14, kAddingGrey);
        noteLabel->textAlignment = NSTextAlignmentCenter;
    } else {
        doneButton = UIButton::buttonWithType(UIButtonTypeCustom);
        doneButton->setFrame(CGRectMake(W - 65, 25, 40, 40));
        doneButton->setTitle("完成", UIControlStateNormal);
        doneButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        doneButton->titleLabel()->font = UIFont::systemFontOfSize(16);
        // Runs the same handler as going back, so leaving with this button also posts the
        // notifications and skips the adding screens in between.
        doneButton->addTarget(nullptr, "done", nw::weakCall(weak, &AccountDetailViewController::backClicked),
                              UIControlEventTouchUpInside);
        navBar->addSubview(doneButton);
    }
}

// Outside the isCellClick case the answer is false without arr or tapped being looked at, so a
// member reached by adding is unlinked and never dissolves the account from here.
bool AccountDetailViewController::dissolves() const
{
    return isCellClick && nw::gold::dissolvesAccount(arr, tapped);
}

// Closes every screen above the members screen in one step, so the phone entry and confirm screens
// are not shown again on the way back. Without a navigation controller it does nothing.
void AccountDetailViewController::returnToMembers()
{
    auto navigation = navigationController();
    if (!navigation) return;
    // The members screen nearest the bottom of the stack.
    for (const auto& screen : navigation->viewControllers())
        if (nw::ScreenRegistry::classNameOf(screen) == "FamilyViewController") {
            navigation->popToViewController(screen, true);
            // Stops at the first match and keeps the single-step pop below from running as well.
            return;
        }
    // Reached when the stack holds no members screen; going back one screen is then the fallback.
    navigation->popViewControllerAnimated(true);
}

// Posts before popping, so observers have been told, and have the homeid from the second
// notification, by the time the earlier screen shows again.
void AccountDetailViewController::backClicked()
{
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.postNotificationName("publishSucess");
    centre.postNotificationName("info", nw::gold::familySender(), Json{{"homeid", homeid}});
    returnToMembers();
}

void AccountDetailViewController::unlinkClicked()
{
    std::weak_ptr<AccountDetailViewController> weak = sharedAs<AccountDetailViewController>();
    // Decided once, before the question is asked, and captured by value, so the action taken
    // matches the text that was confirmed.
    const bool dissolve = dissolves();
    confirm("", dissolve ? kAddingDissolveAsk : kAddingUnlinkAsk, [weak, dissolve] {
        // The question can outlive this screen. The weak pointer then gives null and the answer is
        // ignored.
        auto me = weak.lock();
        if (!me) return;
        if (dissolve) me->dissolve();
        else me->unlink();
    });
}

void AccountDetailViewController::unlink()
{
    // Uses the same choice of record as viewDidLoad, so the person unlinked is the one shown.
    const std::string member = familyText(isCellClick ? dict : firstOf(dataArray), "userid");
    send<AccountDetailViewController>(
        "update.homerelation.add", {{"userid", member}, {"homeid", homeid}, {"operation", "3"}},
        [](AccountDetailViewController& me, const Json& reply, bool ok) {
            if (!ok) return;
            // replyState gives an optional, and an empty one never equals 1, so a reply without a
            // state takes the failure path.
            if (nw::gold::replyState(reply) == 1) {
                // Posted only once the server has accepted the change, and before the pop, so a
                // refused request leaves both the observers and this screen as they were.
                NSNotificationCenter::defaultCenter().postNotificationName("publishSucess");
                me.returnToMembers();
                return;
            }
            const std::string message = nw::gold::replyMessage(reply);
            // The server's own message comes first; the fixed text fills in when it is empty, so
            // the alert always says something.
            TQTool::showAlert(message.empty() ? "解除家庭账户失败" : message);
        });
}

// Ends the whole account, not one link: it sends memberId() in place of the shown member's userid,
// and no homeid.
void AccountDetailViewController::dissolve()
{
    send<AccountDetailViewController>(
        "update.homeaccount.add", {{"userid", memberId()}},
        [](AccountDetailViewController& me, const Json& reply, bool ok) {
            if (!ok) return;
            if (nw::gold::replyState(reply) == 1) {
                // The kept role is cleared before the next screen is made, so anything that screen
                // reads from it already reflects the dissolved account.
                keepFamily(FamilyRole::none);
                // Pushes a new screen where unlink() goes back, since the members screen below
                // would show an account that has been dissolved.
                me.push(nw::gold::makeFamilyScreen("FamilyNewViewController", {{"ISTwoPop", me.ISNew}}));
                return;
            }
            const std::string message = nw::gold::replyMessage(reply);
            TQTool::showAlert(message.empty() ? "解散家庭账户失败" : message);
        });
}
