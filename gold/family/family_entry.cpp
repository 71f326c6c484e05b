/*
 * Builds the screens a member meets before belonging to a family: opening an account, reading an
 * invitation, accepting or refusing it, and the plain notice pages. The screens lay themselves out
 * once in viewDidLoad, partly from fields such as inviteMsg that have to be set before the view
 * loads. Buttons lead to a request through send, and the reply's numeric state decides what
 * follows: success stores the family with keepFamily and opens FamilyViewController, or moves on
 * to the refusal page. The reply handlers do nothing when ok is false. Button and dialog callbacks
 * hold their screen weakly, so they do not keep it alive.
 */
#include "gold/family/family_entry.hpp"

#include "foundation/models/tq_tool.hpp"
#include "gold/family/family_records.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr const char* kEntryText = "#3E3A39";
constexpr const char* kEntryBlue = "#00A0E9";
constexpr const char* kEntryGrey = "#9FA0A0";
constexpr const char* kEntryRed = "#B6292F";


}  // namespace

// ---- FamilyNewViewController

std::string FamilyNewViewController::joinMessage(const Json& member)
{
    // Only a "usersex" of 1 reads as a man; 0 and 2 both give "女". masterRole makes the same test,
    // so the sex the member confirms agrees with the role that createAccount sends.
    const bool man = nw::integerValue(nw::objectForKey(member, "usersex")) == 1;
    return "昵称:" + familyText(member, "Nolvet") + "   性别:" + (man ? "男" : "女") + "\n电话:" +
           familyText(member, "usermobile");
}

std::string FamilyNewViewController::masterRole(const Json& member)
{
    return nw::integerValue(nw::objectForKey(member, "usersex")) == 1 ? "-1" : "-2";
}

void FamilyNewViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const bool large = nw::isLargePhoneScreen();
    const CGFloat W = familyScreenWidth();
    // Centred by hand: with W at 320 the x is (320 - 120) / 2 = 100, which leaves 100 points on
    // either side. The frames here are computed once, from the width at load time.
    auto picture = UIView::make<UIImageView>(CGRectMake((W - 120) / 2, 100, 120, 120));
    picture->setImage(UIImage::imageNamed("family_jinbi"));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    view()->addSubview(picture);
    oneLabel = addLabel(CGRectMake(30, 240, W - 60, 40), "开通家庭账户，与家人共享金币，一起兑换家庭好礼。",
                        large ? 16 : 14, kEntryText);
    oneLabel->textAlignment = NSTextAlignmentCenter;
    twoLabel = addLabel(CGRectMake(30, 285, W - 60, 40), "您将成为家庭主帐号，可邀请三位家人加入。", large ? 16 : 14,
                        kEntryText);
    twoLabel->textAlignment = NSTextAlignmentCenter;
    std::weak_ptr<FamilyNewViewController> weak = sharedAs<FamilyNewViewController>();
    joinButton = addButton(CGRectMake(30, 350, W - 60, 44), "开通家庭账户", kEntryBlue,
                           nw::weakCall(weak, &FamilyNewViewController::joinClicked));
    joinButton->titleLabel()->font = UIFont::systemFontOfSize(large ? 20 : 18);
    joinButton->layer()->cornerRadius = 5;
    joinButton->layer()->borderWidth = 1;
    joinButton->layer()->borderColor = UIColor::colorWithHexString(kEntryBlue);
    quetionButton = addButton(CGRectMake((W - 92) / 2, familyScreenHeight() - 92, 92, 22), "常见问题", kEntryGrey,
                              nw::weakCall(weak, &FamilyNewViewController::questionClicked));
    quetionButton->titleLabel()->font = UIFont::systemFontOfSize(large ? 16 : 14);
    quetionButton->setImage(UIImage::imageNamed("wenti"), UIControlStateNormal);

    navBar->rightBtn->setHidden(false);
    setMailButton(1);
    // The true is bound now and handed to runInvitationCheck on a tap; the members screen binds
    // false to the same call.
    navBar->rightBtn->addTarget(nullptr, "check",
                                nw::weakCall(weak, &FamilyNewViewController::runInvitationCheck, true),
                                UIControlEventTouchUpInside);
}

void FamilyNewViewController::viewWillAppear(bool animated)
{
    FamilyScreen::viewWillAppear(animated);
    // Asked at each appearance rather than once at load, so the message button is brought up to
    // date when the member returns from a page pushed on top.
    askMailState();
}

void FamilyNewViewController::backClicked()
{
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

// Edits a copy of the stack and sets it in one step: [first, this] becomes [first, family]. With a
// null family or no navigation controller nothing changes, and the false tells createAccount to
// keep its toast on this screen.
bool FamilyNewViewController::replaceWith(const std::shared_ptr<UIViewController>& family)
{
    auto navigation = navigationController();
    if (!family || !navigation) return false;
    // The offer is spent once the member has a family: back from the family leads to where the
    // offer was opened, not to the offer again.
    auto stack = navigation->viewControllers();
    std::erase(stack, sharedAs<UIViewController>());
    // Set before the family enters the stack, because the flag is consulted when the screen is
    // brought in.
    family->hidesBottomBarWhenPushed = true;
    stack.push_back(family);
    navigation->setViewControllers(std::move(stack), true);
    return true;
}

void FamilyNewViewController::questionClicked() { push(nw::gold::makeFamilyScreen("ProblemViewController", {})); }

void FamilyNewViewController::joinClicked()
{
    std::weak_ptr<FamilyNewViewController> weak = sharedAs<FamilyNewViewController>();
    confirm("立即开通家庭账户?", joinMessage(memberRecord()),
            nw::weakCall(weak, &FamilyNewViewController::createAccount));
}

// Asks for the account and settles everything in the reply: storing the family, swapping the
// screens and showing the message, in that order. The toast comes last because its view depends on
// whether the swap worked.
void FamilyNewViewController::createAccount()
{
    send<FamilyNewViewController>(
        "set.homeaccount.add", {{"userid", memberId()}, {"roleid", masterRole(memberRecord())}},
        [](FamilyNewViewController& me, const Json& reply, bool ok) {
            if (!ok) return;
            const auto state = nw::gold::replyState(reply);
            const std::string homeid = familyText(reply["data"][0], "recode");
            // A new account is the member's at once; one the member had already ("您已拥有家庭账户")
            // opens as well.
            if (state == 1) keepFamily(FamilyRole::master, homeid);
            // The reply's message shows on the screen the member then sees.
            std::shared_ptr<UIView> shown = me.view();
            // State 1 with "recode" 57 has stored family 57 above and opens it. Another state with
            // 57 opens it without storing anything, and another state with 0 stays on this screen
            // and only shows the message.
            if (state == 1 || nw::integerValue(std::string_view(homeid)) != 0) {
                auto family = nw::gold::makeFamilyScreen(
                    "FamilyViewController",
                    {{"homeid", homeid}, {"ISNew", me.ISTwoPop}, {"ISTwoPop", me.ISTwoPop}, {"ISQuite", me.ISQuite}});
                // Asking for the family's view loads it if that has not happened yet, so the toast
                // has a view to sit on. If replaceWith refuses, shown remains this screen's view.
                if (me.replaceWith(family)) shown = family->view();
            }
            const std::string message = nw::gold::replyMessage(reply);
            if (!message.empty()) TQTool::showMessage(shown, message);
        });
}

// ---- NonInvitationController

void NonInvitationController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    auto picture = UIView::make<UIImageView>(CGRectMake((W - 80) / 2, 140, 80, 80));
    picture->setImage(UIImage::imageNamed("news"));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    view()->addSubview(picture);
    addLabel(CGRectMake(20, 240, W - 40, 24), "暂无家庭账户邀请", 16, kEntryText)->textAlignment = NSTextAlignmentCenter;
    addLabel(CGRectMake(20, 270, W - 40, 40), "家人邀请您加入家庭账户后，邀请消息会显示在这里。", 14, kEntryGrey)
        ->textAlignment = NSTextAlignmentCenter;
}

// ---- BeResignedController

void BeResignedController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    // Both notices use the same frame and would print over each other; viewWillAppear leaves just
    // one of them visible.
    dissInviteLabel = addLabel(CGRectMake(20, 160, W - 40, 60), "您所在的家庭账户已被家庭主帐号解散。", 16, kEntryText);
    dissInviteLabel->textAlignment = NSTextAlignmentCenter;
    removeInviteLabel = addLabel(CGRectMake(20, 160, W - 40, 60), "您已被家庭主帐号移出家庭账户。", 16, kEntryText);
    removeInviteLabel->textAlignment = NSTextAlignmentCenter;
}

// ISRemove is read at each appearance and not at load, so it can still be set after the view
// exists. The two calls take opposite values, which keeps exactly one label on show.
void BeResignedController::viewWillAppear(bool animated)
{
    FamilyScreen::viewWillAppear(animated);
    removeInviteLabel->setHidden(!ISRemove);
    dissInviteLabel->setHidden(ISRemove);
}

// ---- InvitationViewController

std::string InvitationViewController::inviteTime(const std::string& addtime)
{
    // Without a space, find gives npos and substr keeps the whole text, so a bare date passes
    // through. "Y/M/D h:m" is cut to "Y/M/D" and ends as "Y-M-D".
    std::string date = addtime.substr(0, addtime.find(' '));
    for (char& c : date)
        if (c == '/') c = '-';
    return "邀请时间：" + date;
}

void InvitationViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const CGFloat W = familyScreenWidth();
    // The two avatars mirror each other about the centre: with W at 320 they span 70 to 130 and
    // 190 to 250, each 70 points from its edge. The left one comes from the invitation, the right
    // one from the stored member record.
    masterPortrait = addAvatar(CGRectMake(W / 2 - 90, 100, 60, 60), familyText(inviteMsg, "masterPortrait"));
    userPortrait = addAvatar(CGRectMake(W / 2 + 30, 100, 60, 60), familyText(memberRecord(), "portrait"));
    timeLabel = addLabel(CGRectMake(20, 180, W - 40, 20), inviteTime(familyText(inviteMsg, "addtime")), 14, kEntryGrey);
    timeLabel->textAlignment = NSTextAlignmentCenter;
    noticeLabel = addLabel(CGRectMake(20, 210, W - 40, 44),
                           "加入" + familyText(inviteMsg, "relativerole") + "(" +
                               nw::gold::maskedPhone(familyText(inviteMsg, "masterPhone")) + ")的家庭账户",
                           16, kEntryText);
    noticeLabel->textAlignment = NSTextAlignmentCenter;
    std::weak_ptr<InvitationViewController> weak = sharedAs<InvitationViewController>();
    acceptButton = addButton(CGRectMake(30, 290, W - 60, 40), "接受邀请", "#FFFFFF",
                             nw::weakCall(weak, &InvitationViewController::acceptClicked));
    acceptButton->setBackgroundColor(UIColor::colorWithHexString(kEntryRed));
    acceptButton->layer()->cornerRadius = 5;
    rejectButton = addButton(CGRectMake(30, 345, W - 60, 40), "拒绝", kEntryRed,
                             nw::weakCall(weak, &InvitationViewController::refuseClicked));
    rejectButton->layer()->cornerRadius = 5;
    rejectButton->layer()->borderWidth = 1;
    rejectButton->layer()->borderColor = UIColor::colorWithRed(0.636, 0, 0.052, 1);
}

// The invitation's "recode" serves as the home id throughout: it is sent with the request, stored
// on success and passed to the members screen.
void InvitationViewController::acceptClicked()
{
    send<InvitationViewController>(
        "update.homerelation.add",
        {{"userid", memberId()}, {"homeid", familyText(inviteMsg, "recode")}, {"operation", "1"}},
        [](InvitationViewController& me, const Json& reply, bool ok) {
            if (!ok) return;
            const auto state = nw::gold::replyState(reply);
            if (state == 1 || state == 2) {
                // The family is stored before the members screen is made. ISSmall makes that
                // screen start with the sub account's footer and ignore taps on its rows.
                keepFamily(FamilyRole::member, familyText(me.inviteMsg, "recode"));
                me.push(nw::gold::makeFamilyScreen("FamilyViewController",
                                                   {{"ISSmall", true}, {"homeid", familyText(me.inviteMsg, "recode")}}));
            } else
                TQTool::showAlert("加入失败");
        });
}

// Nothing is sent until the member confirms. The weak handle is locked only at that moment, so a
// confirmation that outlives the screen ends without a request.
void InvitationViewController::refuseClicked()
{
    std::weak_ptr<InvitationViewController> weak = sharedAs<InvitationViewController>();
    confirm("确定拒绝加入家庭账户?", "", [weak] {
        auto me = weak.lock();
        if (!me) return;
        me->send<InvitationViewController>(
            "update.homerelation.add",
            {{"userid", memberId()}, {"homeid", familyText(me->inviteMsg, "recode")}, {"operation", "2"}},
            [](InvitationViewController& self, const Json& reply, bool ok) {
                if (!ok) return;
                // Only 1 counts as refused, whereas acceptClicked also takes 2 as success. The
                // invitation travels on to the refusal page, which draws its avatars and text from
                // it without asking again.
                if (nw::gold::replyState(reply) == 1)
                    self.push(nw::gold::makeFamilyScreen("RejectViewController",
                                                         {{"inviteMsg", self.inviteMsg}, {"ISNew", self.ISNew}}));
                else
                    TQTool::showAlert("拒绝失败");
            });
    });
}

// ---- RejectViewController

void RejectViewController::viewDidLoad()
{
    FamilyScreen::viewDidLoad();
    const Json member = memberRecord();
    // The answer arrives after the page is drawn. Until then, and after a failed or empty reply,
    // createhomeid and homeid keep the values they had, and doneClicked works with those.
    send<RejectViewController>("get.member.information", {{"userid", memberId()}},
                               [](RejectViewController& me, const Json& reply, bool ok) {
                                   // The order of the tests matters: the list must be known to
                                   // hold something before its first record is looked at.
                                   if (!ok || reply["data"].empty() || !reply["data"][0].is_object()) return;
                                   me.createhomeid = familyText(reply["data"][0], "createhomeid");
                                   me.homeid = familyText(reply["data"][0], "homeid");
                               });
    const CGFloat W = familyScreenWidth();
    masterPortrait = addAvatar(CGRectMake(W / 2 - 90, 100, 60, 60), familyText(inviteMsg, "masterPortrait"));
    userPortrait = addAvatar(CGRectMake(W / 2 + 30, 100, 60, 60), familyText(member, "portrait"));
    addLabel(CGRectMake(20, 180, W - 40, 24), "您已拒绝邀请", 18, kEntryRed)->textAlignment = NSTextAlignmentCenter;
    noticeLabel = addLabel(CGRectMake(20, 210, W - 40, 44),
                           "加入" + nw::gold::maskedPhone(familyText(inviteMsg, "masterPhone")) + "(" +
                               familyText(inviteMsg, "MasterName") + ")的家庭账户",
                           16, kEntryText);
    noticeLabel->textAlignment = NSTextAlignmentCenter;
    std::weak_ptr<RejectViewController> weak = sharedAs<RejectViewController>();
    auto done = addButton(CGRectMake(30, 290, W - 60, 40), "完成", "#FFFFFF",
                          nw::weakCall(weak, &RejectViewController::doneClicked));
    done->setBackgroundColor(UIColor::colorWithHexString(kEntryRed));
    done->layer()->cornerRadius = 5;
}

void RejectViewController::doneClicked()
{
    if (ISNew) {
        push(nw::gold::makeFamilyScreen("FamilyNewViewController", {}));
        return;
    }
    // An account the member created wins over one joined: createhomeid 57 with homeid 80 opens 57,
    // while createhomeid 0 with homeid 80 opens 80.
    const std::string id = nw::integerValue(std::string_view(createhomeid)) != 0 ? createhomeid : homeid;
    // If the chosen id still counts as 0, FamilyViewController falls back to "createhomeid" of the
    // stored member record.
    push(nw::gold::makeFamilyScreen("FamilyViewController", {{"homeid", id}, {"ISNew", true}}));
}
