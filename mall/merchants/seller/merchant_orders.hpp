#pragma once
// The shop's orders in the back office, opened by the me centre's row "订单管理" after the seller
// check.
//
// MerOrderListViewController   "订单管理": the shop's goods ("get.goods.list" by "merchantid",
//                              ten to a page; pull down reloads page 1, pull up asks for the next
//                              page), a row per goods with its group and market price and the
//                              number sold; a tap opens the goods' orders.
// MerOrderTableViewController  "商家订单": the orders of one goods ("get.merchant.orderlist") under
//                              the tabs "全部" (orderstate 100), "待消费" (1), "已完成" (4); each
//                              row the order number and time, the state ("未付款", "未验证",
//                              "已验证"), "￥unit x count" and the total, reckoned in whole cents.
//
// A failed call shows the toast "网络不给力呀" and keeps the rows; a later page without records
// shows "已无更多数据" once and keeps them; the page index stays raised after a failed or empty
// page. Both screens run the seller check when they load and send the kept answer's
// "merchantid" and the member's "userid".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "mall/merchants/seller/seller_paged_list.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"

namespace nw::seller {

// The state text of an order's "statusid".
std::string orderStateText(const Json& statusid);
// The "orderstate" of a tab button's tag (100, 101, 102).
long orderStateOfTab(long tag);
// "￥19.90 x3" and "￥59.70" for an order record; the amounts left out when the price is missing
// or unreadable (the count stays: "x3", total "").
struct OrderAmounts {
    std::string each;
    std::string total;
};
OrderAmounts orderAmounts(const Json& order);

void registerOrderScreens();

}  // namespace nw::seller

class MerOrdersListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "MerOrdersListCell";
    static constexpr CGFloat kHeight = 75;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setRecord(const Json& goods);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle, labDiscount, labPrice, labSaleNum;
    std::shared_ptr<UIView> imgLine;
};

class MerOrderCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "MerOrderCell";
    static constexpr CGFloat kHeight = 95;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setRecord(const Json& order);

    std::shared_ptr<UILabel> labOrderTime;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTItle, labState, labNum, labTotalPrice;
};

// The paged list the two screens share: one load path, page 1 replaces, later pages append.
class MerPagedScreen : public BaseNavViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public PullTableViewDelegate {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void initData() override;

    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;

    void load();
    void stopRefreshing();

    std::shared_ptr<PullTableView> myTableView;
    std::vector<Json> dataArray;

protected:
    void makeTable(CGFloat top);
    virtual std::string callName() const = 0;
    virtual Json pageParameters() const = 0;
};

// A paged list of one row class: each row shows the record at its index, `Cell::kHeight` high.
template <class Cell> class MerPagedRows : public MerPagedScreen {
public:
    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override
    {
        auto cell = tableView.dequeueOrMakeCell<Cell>(Cell::kIdentifier);
        cell->setRecord(dataArray.at(static_cast<std::size_t>(indexPath.row)));
        return cell;
    }
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return Cell::kHeight; }
};

class MerOrderListViewController : public MerPagedRows<MerOrdersListCell> {
public:
    void initViews() override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
    std::string callName() const override { return "get.goods.list"; }
    Json pageParameters() const override;
};

class MerOrderTableViewController : public MerPagedRows<MerOrderCell> {
public:
    void initViews() override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void btnOrderClicked(const std::shared_ptr<UIButton>& sender);

    std::string strGoodsID;
    long OrderState = 100;
    std::shared_ptr<UIView> btnView;

protected:
    std::string callName() const override { return "get.merchant.orderlist"; }
    Json pageParameters() const override;
};

class TQBarView;

// The older order list ("订单管理", "get.order.list" by the shop, twenty to a page) with the member
// order rows; no screen opens it but its class name. Pull down reloads page 1, pull up appends the
// orders whose "newsid" is not listed yet; a failed page changes nothing.
class SellerOrderListController : public nw::seller::SellerPagedList {
public:
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void creatMainUI();

    std::shared_ptr<TQBarView> bar;

protected:
    Json pageParameters() const override;
    std::function<Json(const Json& parameters)> pageCall() const override;
};
