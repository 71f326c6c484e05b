#pragma once
// The way into the seller centre and its own small screens.
//
// The old me centre's merchant section (while a member is signed in) shows a first row by the
// member record's merchant state "appshopstate", then "订单管理" and "验证消费" when the record's
// "type" is 1. It calls `openSellerEntry` with the tapped row; a guest gets the login screen.
// The first row opens, by state: 1 `SellerInfoViewController`, 0 `MerAuditViewController`, −1
// `BecomeSellerViewController`, any other `BeMerchantViewController`. State 1 and "订单管理"
// (`MerOrderListViewController`) ask the server first (nw::seller::checkSeller) and open nothing
// when it fails ("获取商家信息失败"). "验证消费" opens `VouchersViewController`. Screens open
// through the screen registry, tab bar hidden.
//
// SellerInfoViewController  "商户信息": the kept seller answer's shop data, the certification
//                           state from the member record ("已认证" for state 1), whose row opens
//                           the certification screen, and the back-office rows "优惠信息管理",
//                           "商家推荐" and "订座管理". Opened another way it runs the check on load.
// MerAuditViewController    "商户注册": the bar only, while an application is reviewed.
// TuanViewController        "团购管理": the notice that group buys are not published from the
//                           phone, with the paper's service telephone (a setting).
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/base_screens.hpp"
#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class UINavigationController;
class TQBarView;

namespace nw::seller {

// The first row's text and mark image ("" for none) for a member record.
struct SellerRowLook {
    std::string text;
    std::string mark;
};
SellerRowLook firstSellerRow(const Json& memberRecord);
// The row texts of the merchant section; none while signed out.
std::vector<std::string> sellerSectionRows(const Json& memberRecord, bool signedIn);

enum class SellerEntry { first, orders, verify };
// What a tap on a row of the merchant section opens (the member record is read from the store).
void openSellerEntry(const std::shared_ptr<UINavigationController>& navigation, SellerEntry row);

// The screens of the seller centre, by class name.
void registerSellerScreens();

}  // namespace nw::seller

class SellerInfoViewController : public nw::seller::SellerScreen,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate {
public:
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    void mainView();

    std::shared_ptr<TQBarView> bar;
    std::shared_ptr<UITableView> myTableView;
    std::vector<std::vector<std::string>> dataArray;
    Json infoDic = Json::object();
    Json userInfoDic = Json::object();
};

class MerAuditViewController : public BaseNavViewController {
public:
    void init() override { hidesBottomBarWhenPushed = true; }
    void initViews() override;
};

class TuanViewController : public nw::seller::SellerScreen {
public:
    void viewDidLoad() override;
};
