#pragma once
// "收支明细": the member's income and expense records, opened by the wallet's bar button. Each row
// shows the avatar, the nickname (dark) and date, the source (red) and title, and the amount at the
// right as the server wrote it; income and expense look alike.
//
// Call (news API, GET): "get.member.tradrecords" ("userid", "pagesize" 10, "pageindex"). Page 1
// comes at set-up under "加载中" and again on a pull-down; a pull-up asks the page after the last
// one that brought records, so a failed or empty page is asked again next time, and replies of
// loads a pull-down overtook are dropped (OrderTabPages). A failed page keeps the rows; no records
// at all after an accepted reply shows "财务空缺，要努力哦~".
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "foundation/screens/base_screens.hpp"
#include "mall/orders/mall/order_tab_pages.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "ui-kit/lists/load_state_views.hpp"

// One record of the list.
class RQPaymentModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string reward, recordid, pagetitle, source, portrait, Nolvet, dt;
};

class RQPaymentDetailsCell : public BaseCell {
public:
    static constexpr const char* kReuseIdentifier = "RQPaymentDetailsCell";
    static std::shared_ptr<RQPaymentDetailsCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labName, labTitle, labMoney;

    // Fills the row from a record's dictionary (std::any holding Json).
    void refershCell(const std::any& model) override;
    void setRecord(const RQPaymentModel& record);

private:
    void build();
};

class RQPaymentDetailsVC : public BaseTableViewController {
public:
    static constexpr const char* kClassName = "RQPaymentDetailsVC";
    static constexpr const char* kEmptyText = "财务空缺，要努力哦~";
    static constexpr long kPageSize = 10;

    std::shared_ptr<RQNoDataView> NoView;
    // The records and the page the next pull-up asks for.
    nw::orders::OrderTabPages pages{1};

    // The row height: 60 on 480-point screens, scaled by height / 568 above.
    static CGFloat rowHeight(CGFloat screenHeight);

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;

    // ---- the page's own actions
    void loadNewData();
    void loadMoreData();

private:
    void makeEmptyView();
    void load(const nw::orders::OrderTabPages::Request& request);
};

namespace nw::wallet {
void registerPaymentRecord();
}  // namespace nw::wallet
