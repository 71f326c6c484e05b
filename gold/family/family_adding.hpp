#pragma once
// Adding a family member, and one member's detail.
//
// `MoreRelationViewController` ("选择关系"): every role as a grid of four a row; a role opens the
// phone entry. `addAccountViewController` ("添加账户"): the chosen role and the phone number; an
// empty field says "请填写您的手机号码", anything but eleven digits from 1 "请输入正确的手机号";
// "get.member.information" {"phone"} with "total" 0 says "该用户不存在", else the confirmation.
// `SureAddViewController` ("添加账户"): the role, the masked phone, nickname and avatar; "确认添加"
// sends "set.homerelation.add" {"userid", "homeid", "roleid"}: 1 opens the member detail after
// adding, −3, −2 and any other state show "添加失败" with their message for 2.0 s.
//
// `AccountDetailViewController` ("账户详情"): one member shown to the master, with "解除关联".
// The choice between unlinking ("update.homerelation.add" operation "3") and dissolving
// ("update.homeaccount.add") reads the entries other than the tapped one: dissolve when the
// tapped entry is joined and no other entry is. Only "state" 1 counts (a dissolved account leaves
// the stored member record without a family); otherwise the reply's "msg" or "解除家庭账户失败" /
// "解散家庭账户失败". Back, "完成" and an unlink post "publishSucess" and
// "info" {"homeid"} and return to the members screen found in the stack.
#include <memory>
#include <string>

#include "gold/family/family_screen.hpp"
#include "platform/ui/text_field.hpp"

class MoreRelationViewController : public FamilyScreen {
public:
    Json dataArray = Json::array();
    std::string numRow, homeid;
    bool ISNew = false, ISQuite = false;
    void viewDidLoad() override;
    void roleTapped(std::size_t index);
    std::vector<std::shared_ptr<UIButton>> buttons;

protected:
    std::string screenTitle() const override { return "选择关系"; }
};

class addAccountViewController : public FamilyScreen, public UITextFieldDelegate {
public:
    std::string name, nameID, homeid, numRow;
    bool isMainView = false, ISNew = false, ISTwoPop = false, ISQuite = false;
    void viewDidLoad() override;
    bool textFieldShouldReturn(UITextField& field) override;
    void addClicked();
    // What the role label shows (and the confirmation gets as `nameStr`).
    std::string roleText() const;

    std::shared_ptr<UILabel> roleLabel;
    std::shared_ptr<UITextField> phoneField;
    std::shared_ptr<UIButton> addButtonView;

protected:
    std::string screenTitle() const override { return "添加账户"; }
};

class SureAddViewController : public FamilyScreen {
public:
    Json dataArray = Json::array();
    std::string nameStr, nameID, homeid, numRow;
    bool ISNew = false, ISTwoPop = false, ISQuite = false;
    void viewDidLoad() override;
    void sureClicked();
    // The failure message for an invitation's state (none for 1).
    static std::string failureMessage(long state, const std::string& msg);

    std::shared_ptr<UIImageView> headImageView;
    std::shared_ptr<UILabel> nameLabel, infoLabel;
    std::shared_ptr<UIButton> sureButton;

protected:
    std::string screenTitle() const override { return "添加账户"; }
};

class AccountDetailViewController : public FamilyScreen {
public:
    bool isCellClick = false;
    std::string numRow, homeid, state, nameStr;
    bool ISNew = false, ISTwoPop = false, ISQuite = false;
    Json arr = Json::array();
    Json dict = Json::object();
    std::size_t tapped = 0;
    Json dataArray = Json::array();

    void viewDidLoad() override;
    void backClicked() override;
    void unlinkClicked();
    bool dissolves() const;
    void unlink();
    void dissolve();

    std::shared_ptr<UIImageView> avatar;
    std::shared_ptr<UILabel> nameLabel, detailLabel, statusLabel, noteLabel;
    std::shared_ptr<UIButton> unlinkButton, doneButton;

protected:
    std::string screenTitle() const override { return "账户详情"; }

private:
    void returnToMembers();
};
