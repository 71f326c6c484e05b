#pragma once
// The family screens of a member without a family account.
//
// `FamilyNewViewController` ("家庭账户"): opens a family account with the member as its master
// after the join confirmation ("set.homeaccount.add" {"userid", "roleid" "-1" for a man, else
// "-2"}; "state" 1 keeps the new account as the member's in the stored member record, where the
// me tab's "亲情账户" reads it, and opens its members screen in this screen's place, so that back
// leads to where the entry was opened; a reply naming the account the member has already ("recode"
// not 0) opens that one; the reply's "msg" shows as a toast);
// the bar's message button shows "news_dian" while "get.homerelation.mailstate" answers 0 and runs
// the invitation check; "常见问题" opens the questions. Back goes to the first screen. Opened by
// the me tab's "亲情账户" (registry, `ISTwoPop`), after quitting (`ISQuite`) and dissolving.
//
// The check's pages: `NonInvitationController` and `BeResignedController` ("消息": no invitation;
// the family was dissolved, or with `ISRemove` the member was removed), `InvitationViewController`
// (accept: "update.homerelation.add" operation "1", "state" 1 or 2 keeps the family as the
// member's in the stored member record and opens it as a sub account, else "加入失败"; refuse after "确定拒绝加入家庭账户?": operation "2", "state" 1 opens
// the refusal page, else "拒绝失败") and `RejectViewController`, whose done button opens the entry
// screen again (`ISNew`) or the member's own family ("get.member.information" {"userid"}).
#include <memory>
#include <string>

#include "gold/family/family_screen.hpp"

class FamilyNewViewController : public FamilyScreen {
public:
    static constexpr const char* kClassName = "FamilyNewViewController";
    bool ISTwoPop = false;
    bool ISQuite = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backClicked() override;

    void joinClicked();
    void createAccount();
    // Shows the family in this screen's place on the stack; false without a stack.
    bool replaceWith(const std::shared_ptr<UIViewController>& family);
    void questionClicked();
    // The join confirmation's message: "昵称:%@   性别:%@\n电话:%@".
    static std::string joinMessage(const Json& member);
    // "-1" for a man ("usersex" 1), else "-2".
    static std::string masterRole(const Json& member);

    std::shared_ptr<UILabel> oneLabel, twoLabel;
    std::shared_ptr<UIButton> joinButton, quetionButton;

protected:
    std::string screenTitle() const override { return "家庭账户"; }
};

class NonInvitationController : public FamilyScreen {
public:
    void viewDidLoad() override;

protected:
    std::string screenTitle() const override { return "消息"; }
};

class BeResignedController : public FamilyScreen {
public:
    bool ISRemove = false;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::shared_ptr<UILabel> dissInviteLabel, removeInviteLabel;

protected:
    std::string screenTitle() const override { return "消息"; }
};

class InvitationViewController : public FamilyScreen {
public:
    Json inviteMsg = Json::object();
    bool ISNew = false;

    void viewDidLoad() override;
    void acceptClicked();
    void refuseClicked();
    // "邀请时间：" with the date part of "addtime", "/" as "-".
    static std::string inviteTime(const std::string& addtime);

    std::shared_ptr<UIImageView> masterPortrait, userPortrait;
    std::shared_ptr<UILabel> noticeLabel, timeLabel;
    std::shared_ptr<UIButton> acceptButton, rejectButton;

protected:
    std::string screenTitle() const override { return "家庭账户"; }
};

class RejectViewController : public FamilyScreen {
public:
    Json inviteMsg = Json::object();
    bool ISNew = false;
    std::string createhomeid, homeid;

    void viewDidLoad() override;
    void doneClicked();

    std::shared_ptr<UIImageView> masterPortrait, userPortrait;
    std::shared_ptr<UILabel> noticeLabel;

protected:
    std::string screenTitle() const override { return "家庭账户"; }
};
