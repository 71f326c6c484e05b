#pragma once
// The member's gold account, "赚金币": three tabs in the bar. "规则" lists the ways to earn gold
// with the member's progress ("get.member.integralrole" {"isgold" 1, "uid"}) and links to the rules
// page; "明细" the gold records ("get.member.scorelog" {"userid", "pagesize" 20, "type" 1,
// "pageindex"}); "兑换" the goods got with gold ("get.order.list" {"userid", "ordertype" "7",
// "picwidth" "160", "picheight" "120", "pageSize" 20, "pageIndex"}), each opening its good in
// exchange-detail mode. Opened by the gold mall's "赚金币" (registry "MyGoodsViewController").
//
// Each call runs off the main thread and carries its tab: a reply for a tab no longer selected is
// dropped. A reply counts with "verification" 1; a failed one keeps the rows. A further page that
// fails or comes back empty keeps the page number. An empty "明细" or "兑换" shows "此地空空" with
// "前往商城首页" (back to the mall).
//
// `GoldRuleVC`, "金币规则": the server's three texts of "get.member.levelinfo", titled "关于金币商城",
// "如何快速获得金币？" and "相关违规说明"; a failed load shows the kit's reload view.
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::gold {
// The rule's progress "Count/limit" ("不限制" for −1) and a record's gold text ("Score" up to its ".").
std::string ruleProgress(const Json& rule);
std::string scoreText(const Json& record);
}  // namespace nw::gold

// A way to earn gold: its name, the gold it pays and the member's progress.
class GoldRuleCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "GoldRuleCell";
    static std::shared_ptr<GoldRuleCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setRuleDataDic(const Json& record);
    std::shared_ptr<UILabel> getGoldWayLabel, useNumber;
    std::shared_ptr<UIButton> getGoldNumButton;
};

// A gold record (index 1) or an exchange (index 2): date, what happened, gold.
class GoldDetailChangeCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "GoldDetailChangeCell";
    static std::shared_ptr<GoldDetailChangeCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setDetailChangeDataDic(const Json& record);
    long selectedSegmentIndex = 1;
    std::shared_ptr<UILabel> timeLabel, operateLabel, goldLabel;
    std::shared_ptr<UIImageView> goldChooseImageview;
};

class MyGoodsViewController : public BaseMallViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "MyGoodsViewController";
    long selectedSegmentIndex = 0;
    long pageIndex = 1;
    Json dataArray = Json::array();
    bool answered = false;
    std::shared_ptr<UISegmentedControl> segment;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIView> emptyView;

    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void refreshData();
    void loadMoreData();
    void selectedSegmentClick(long index);
    void doTap();

private:
    void request(long tab, long page);
    void answeredPage(long tab, long page, const Json& reply);
};

class GoldRuleVC : public BaseMallViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "GoldRuleVC";
    std::vector<std::string> titles, contents;
    std::shared_ptr<UITableView> MyTabView;
    std::shared_ptr<XTNetReloader> reloader;

    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    long numberOfSectionsInTableView(UITableView&) override { return static_cast<long>(contents.size()); }
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // 80, or 80 + (text height − 14) for a text taller than 14 points.
    static CGFloat rowHeight(const std::string& text);

protected:
    // The rules' rows carry an arrow picture at their right.
    bool showsArrow = true;
};

// "金币/积分说明": three fixed explanations of points and gold, in the rules' rows without their
// arrow; a tapped row stays selected. Registry "GetGoldViewController", no arguments; no screen of
// the app opens it. No calls.
class GetGoldViewController : public GoldRuleVC {
public:
    static constexpr const char* kClassName = "GetGoldViewController";

    void viewDidLoad() override;
    void initData() override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override {}
};

namespace nw::gold {
void registerGoldAccountScreens();
}  // namespace nw::gold
