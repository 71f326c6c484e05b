#pragma once
// `FamilyViewController` ("家庭账户"): one family account as its member sees it. The header shows
// the member's avatar, the master badge and the pooled " 家庭金币: %@ 金币" of the own entry; the
// list the other members ("get.homerelation.list" {"homeid", "userid"}; the last record stands)
// with role, masked phone, "家庭主帐号"/"家庭子帐号" and their state. The master (own "isowner"
// 1) gets the role buttons (" + 爸爸" … from "get.homerelationrole.list" {"pageSize" "100"},
// " + 更多" for the role chooser) with the free places of three, and rows that open "账户详情";
// a sub account gets the sub-account footer. "退出家庭账户" quits (operation "4"; only "state" 1
// leaves, for the entry screen, and the stored member record has no family from then on; else the
// reply's "msg" or "解除家庭账户失败"); the bar's message
// button runs the invitation check; "常见问题" opens the questions. "publishSucess" and "info"
// {"homeid"} reload. A failed first load shows the kit's reload view. Opened with no family
// ("homeid" 0: the me tab hands over a master's record's), it shows the record's "createhomeid".
//
// `AcceptViewController`: the older members page (two fixed rows; its quit confirmation opens the
// entry screen without a call).
#include <memory>
#include <string>
#include <vector>

#include "gold/family/family_records.hpp"
#include "gold/family/family_screen.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class XTNetReloader;

class FamilyListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "FamilyListCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setRecord(const Relationlist& entry, bool arrow);
    std::shared_ptr<UIImageView> avatar, masterMark;
    std::shared_ptr<UILabel> nameLabel, phoneLabel, accountLabel, statusLabel;
};

class NoListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "NoListCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    std::shared_ptr<UILabel> label;
};

class FamilyViewController : public FamilyScreen, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "FamilyViewController";
    std::string homeid;
    bool ISSmall = false, ISNew = false, ISTwoPop = false, ISQuite = false;

    ~FamilyViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backClicked() override;

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void reload();
    void roleClicked(long tag);
    void quitClicked();
    void quit();
    // Applies a list reply (well formed or not).
    void showList(const Json& reply, bool ok);
    void showRoles(const Json& reply, bool ok);

    long n() const { return static_cast<long>(list.size()); }
    bool ownIsMaster() const { return own && own->present() && own->isowner == 1; }

    Json infoDic;
    std::shared_ptr<FamilyModel> family;
    std::shared_ptr<Selfinfo> own;
    Json list = Json::array();
    std::string numRow = "0";
    Json roles = Json::array();
    bool loaded = false;

    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIView> header, masterFooter, subFooter, firstRow, secondRow, substitute1, substitute2;
    std::shared_ptr<UIImageView> ownAvatar, masterBadge;
    std::shared_ptr<UIButton> goldButton, quitButton, helpButton;
    std::vector<std::shared_ptr<UIButton>> roleButtons;  // tags 100 to 105
    std::shared_ptr<UILabel> freePlaces;
    std::shared_ptr<XTNetReloader> reloader;

protected:
    std::string screenTitle() const override { return "家庭账户"; }

private:
    void makeHeader();
    std::shared_ptr<UIView> makeFooter(bool master);
    void layoutRoles();
    bool quitting_ = false;
};

class AcceptViewController : public FamilyScreen {
public:
    static constexpr const char* kClassName = "AcceptViewController";
    void viewDidLoad() override;
    void quitClicked();

protected:
    std::string screenTitle() const override { return "家庭账户"; }
};
