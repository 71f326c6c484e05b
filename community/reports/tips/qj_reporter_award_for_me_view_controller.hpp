#pragma once
// "我的赞赏": the tips the signed-in member gave, in the server's order, ten a page
// ("get.reporter.rewardlog" {"userid", "pagesize": 10, "pageindex"}, lower-case keys); pull down
// for page 1, pull up for the next. A row: the reporter's round picture, "您赞赏了<name>",
// "新闻 · “<article title>”" and the amount "-￥8.8". Rows open nothing.
//
// Route: the tip screen's bar, "我的赞赏".
// Failures: a failed or empty first page shows the kit's empty view "暂无赞赏记录" over the list,
// which stays, so a later pull fills it; a failed or empty later page keeps the rows, and the next
// pull-up asks for the same page again.
#include <memory>
#include <vector>

#include "community/reports/models/tip_records.hpp"
#include "community/reports/tips/award_bars.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class QJReporterAwardForMeCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "reporteraward_user_cell_identifier_qj";
    static std::shared_ptr<QJReporterAwardForMeCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setModel(const QJReporterAwardMe& record);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> lblTitle, lblMark, lblContent, lblPrice;
};

class QJReporterAwardForMeViewController : public QJReporterAwardBackViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "QJReporterAwardForMeViewController";
    static constexpr const char* kTitle = "我的赞赏";
    static constexpr const char* kNoTips = "暂无赞赏记录";

    std::vector<std::shared_ptr<QJReporterAwardMe>> data;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<RQNoDataView> emptyView;
    long pageIndex = 1;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void willDisplayCell(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                         const NSIndexPath& indexPath) override;

    // ---- actions
    void initData();
    void loadData();

private:
    void initConfig();
    void showEmpty(bool empty);
};
