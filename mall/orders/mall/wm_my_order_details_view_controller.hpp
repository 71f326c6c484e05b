#pragma once
// "订单详情": one mall order in full, opened by a goods row of the order list with the order's
// number. Top to bottom: the server's notice as the table's header (when it has one), the
// delivery address, the latest logistics line (a tap opens CheckLogisticsViewController), the
// goods with the buyer's message for each (a tap opens the goods), the six amounts, the order's
// numbers and times, and the footer with the note and the service phone.
//
// Call: "get.onlineshop.myorderdetail" (mall API: "userid", "ordersid", "siteid") under "加载中".
// A failed or refused reply, or one without a record, keeps the sections without order data; the
// cover goes in every case.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "mall/orders/mall/order_list_records.hpp"
#include "platform/ui/label.hpp"

class WMCourierCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMCourierCell";
    static constexpr CGFloat kHeight = 80;
    static std::shared_ptr<WMCourierCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UILabel> labTitle, labTime;
};

class RQOrderPriceCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQOrderPriceCell";
    static constexpr CGFloat kHeight = 30;
    static std::shared_ptr<RQOrderPriceCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UILabel> labTitle, labPrice;
};

class WMMyOrderDetailsViewController : public BaseTableViewController {
public:
    static constexpr const char* kClassName = "WMMyOrderDetailsViewController";
    enum Section : long { address, logistics, goods, amounts, numbers, sectionCount };

    std::string orderID;
    double statusid = 0;
    std::optional<RQOrderDetailModel> deModel;
    std::array<std::string, 6> arrPriceTitle;
    std::array<std::string, 5> arrSerialNum;
    std::string strImg;
    std::shared_ptr<UIView> headView, hudView;
    std::shared_ptr<UILabel> labRemaining;

    // The amount row's value text: "￥", "+￥" or "-￥" and two decimals.
    static std::string amountText(const RQOrderDetailModel& order, long row);

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfSectionsInTableView(UITableView&) override { return sectionCount; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the page's own actions
    // The service phone: it calls nobody.
    void btnClickedForCall() {}

private:
    const RQOrderDetailModel& order() const;
    std::shared_ptr<UITableViewCell> goodsCell(UITableView& tableView, long row);
};
