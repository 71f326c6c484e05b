#pragma once
// "查看物流": the shipment of a mall order, opened by the order list's "查看物流" and the details'
// logistics row with the order id, the first goods' picture and the number of goods lines. A 130-
// point header (picture, "共N件商品", the shipping state, "快递公司：", "运单编号：") over the trace,
// latest first, drawn as a timeline: the latest entry with the truck in blue, the older ones with
// a dot in grey, the line running through every row.
//
// Call: "get.onlineshop.orderlogistics" (mall API: "ordersid", "siteid"), once. A failed or
// refused reply, or one without a record, leaves the header's own texts and an empty trace; a
// missing company or waybill keeps that label's text, an unknown state the state's.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "mall/orders/mall/order_list_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class WMCLCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMCLCell";
    static std::shared_ptr<WMCLCell> cellWithTableView(UITableView& tableView);
    // A new row, not taken from a table.
    static std::shared_ptr<WMCLCell> make();

    std::shared_ptr<UIImageView> imgCar, imgPoint, imgLine;
    std::shared_ptr<UILabel> labAdress, labTime;
    double cellHeight = 0;

    // Fills the row for the entry and works out cellHeight.
    void refresh(const WuliumsgModel& entry, long index);

private:
    void build();
};

class CheckLogisticsViewController : public BaseTableViewController {
public:
    static constexpr const char* kClassName = "CheckLogisticsViewController";

    std::string orderID, goodsImg, goodsNum;
    std::optional<RQOrderLogisticsModel> Model;
    std::vector<WuliumsgModel> trace;  // latest first

    std::shared_ptr<UIView> headview;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labGoodsNum, labState, labCompany, labNumber;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews() override;
    void initData() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(trace.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The state's text: 2 "已签收", 1 "已发货", 0 "客官莫急，货物准备中~"; none for another state.
    static std::optional<std::string> stateText(long sendstate);

protected:
    Look look() const override;

private:
    void apply(const Json& record);
};
