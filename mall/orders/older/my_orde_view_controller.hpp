#pragma once
// "团购订单", the member's group-buy orders of the older generation: five tabs ("全部", "未付款",
// "未消费", "待评价", "退款单") in a title strip over five tables side by side that only the strip
// pages. Opened from the older member centre's orders row, the success page's orders button and
// by class name; a payment of an existing order returns to it.
//
// Each order is one MyOrderCell row: picture, name, "数量：3  总价59.70元", the state text, and
// the pay button ("fukuan", state 0: the existing-order payment) or the evaluate button
// ("pingjia", state 4: the evaluation form). A row opens the order detail (tab "退款单" without a
// refund offer) or, in "待评价", the evaluation form, both through the registry. Swiping a row
// asks "确定删除此订单" and deletes the order on the server.
//
// Calls (news API): "get.order.list" (synchronous, off the main thread; "userid", "orderstate"
// by tab "", "0", "3", "4", "-3", "picheight" "120", "picwidth" "160", "pageSize" 10,
// "pageIndex"); tab 0 loads at once, every other tab on its first selection, then only its
// pull-down reloads it; pull-up asks the next page. "set.order.delete" ("orderid", "userid").
// A failed list call keeps what is shown, silently; an empty tab shows "您还没有订单？快去商城选
// 宝贝吧！" until a reply brings orders (in "未付款" it comes back when they are gone). A delete
// toasts the server's "msg", or "删除失败" when the call fails.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "mall/orders/older/my_order_cell.hpp"
#include "mall/orders/older/older_order_pages.hpp"
#include "news/legacy/tq_column_view.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

class MyOrdeViewController : public UIViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public TQColumnViewDelegate,
                             public UIAlertViewDelegate {
public:
    static constexpr const char* kClassName = "MyOrdeViewController";
    static constexpr std::size_t kTabs = nw::older::OlderOrderPages::kTabs;
    static constexpr long kTableTagBase = 1000, kNoteTagBase = 100, kPayTagBase = 2015;
    static constexpr const char* kEmptyNote = "您还没有订单？快去商城选宝贝吧！";
    static constexpr const char* kDeleteFailed = "删除失败";
    static constexpr double kToastSeconds = 2.0;
    static const std::array<const char*, kTabs>& titles();
    // "orderstate" sent for each tab.
    static const std::array<const char*, kTabs>& tabStates();

    long currentTab = 0;
    long pageSize = 10;
    nw::older::OlderOrderPages pages;
    std::string userID;
    std::string deleteOrderID;
    // The tab whose row the delete is asked for.
    std::size_t deleteTab = 0;
    Json infoDic;

    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<TQColumnView> columnView;
    std::shared_ptr<UIScrollView> pagingView;
    std::array<std::shared_ptr<UITableView>, kTabs> tables;
    std::array<std::shared_ptr<UILabel>, kTabs> notes;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return MyOrderCell::kHeight;
    }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style,
                            const NSIndexPath& indexPath) override;
    // ---- TQColumnViewDelegate
    void currentSelcect(long index, const std::string& titleString) override;
    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alertView, long index) override;

    // ---- the list's own actions
    void refershData(std::size_t tab);
    void loadMoreData(std::size_t tab);
    void payDetail(const std::shared_ptr<UIButton>& button);
    void discuss(const std::shared_ptr<UIButton>& button);
    void back();

private:
    void load(std::size_t tab, long page);
    void applyPage(std::size_t tab, long page, const Json& reply);
    void updateNote(std::size_t tab);
    void deleteOrder();
    void deleteReply(const std::string& orderId, std::size_t tab, const Json& reply, bool failed);
    std::size_t tabOf(const UITableView& tableView) const;
    const Json* orderAt(std::size_t tab, long row) const;
    void open(const char* className, Json arguments);
};

namespace nw::older {
// Sets up a row's action button for the order's state: "fukuan" (0), "pingjia" (4), else hidden.
// Returns the state.
long setRowAction(MyOrderCell& cell, const Json& order);
// Registers the older group-buy order screens with the screen registry.
void registerOlderOrderScreens();
}  // namespace nw::older
