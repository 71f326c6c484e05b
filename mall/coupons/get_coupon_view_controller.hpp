#pragma once
// "领优惠券", the coupon centre: the coupons the mall offers, ten a page, under the header picture.
// Opened after the opener's login check by the mall home's "优惠券" and by "gocouponlist" of the
// mall's pages and the ad page; nothing is set on it.
//
// Calls (mall API, POST): "get.onlineshop.coupon" ("pageindex", "pagesize" 10, "userid",
// "siteid") at opening under "加载中", page 1 again on a pull-down, the next page on a pull-up (a
// failed or empty page leaves the page number, so the same page is asked next time);
// "set.onlineshop.coupon" ("couponid", "userid", "siteid") on a tap. A failed call shows "网络不给
// 力呀" and changes nothing. A receive whose first record has "state" 1 marks the row "领取完毕"
// and lays the pop-up ReceivedCoupon over the screen with the server's "msg" and the coupon's end
// of validity; another state shows its "msg" as a toast and the row stays. While a row's receive
// runs, taps on it send nothing. A guest's tap opens the login screen.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/view_controller.hpp"

class MyCustomNavView;

namespace nw::coupons {

// The centre's pages: page 1 replaces, a later page appends; only a page that brought coupons
// moves the page number on.
struct CentrePages {
    std::vector<Json> coupons;
    long page = 0;  // the last page that brought coupons (0 before the first)

    long firstPage() const { return 1; }
    long nextPage() const { return page + 1; }
    // A counted reply of `asked`; false when it was empty (nothing changes then).
    bool accept(long asked, const std::vector<Json>& entries);
};

}  // namespace nw::coupons

// The pop-up after a receive: the server's words, the end of validity and where to find it.
class ReceivedCoupon : public UIView {
public:
    static constexpr const char* kFirstTitle = "领取成功";
    static constexpr const char* kWhere = "在“个人中心-我的优惠券”查看";
    static constexpr const char* kClose = "我知道了";

    void initWithFrame(CGRect frame) override;
    const std::string& endTime() const { return endTime_; }
    // Lays out the card.
    void setEndTime(const std::string& endTime);

    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UIView> secondView();
    std::shared_ptr<UILabel> validLB();
    std::shared_ptr<UILabel> promptLB();
    std::shared_ptr<UIButton> seeCouponBtn();

private:
    std::string endTime_;
    std::shared_ptr<UILabel> titleLabel_, validLB_, promptLB_;
    std::shared_ptr<UIView> secondView_;
    std::shared_ptr<UIButton> seeCouponBtn_;
};

class GetCouponViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "GetCouponViewController";
    static constexpr const char* kTitle = "领优惠券";
    static constexpr long kPageSize = 10;

    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UITableView> BaseTableView;
    nw::coupons::CentrePages pages;
    // The couponids whose receive is under way.
    std::set<std::int64_t> receiving;

    // ---- UIViewController
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0.1; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own actions
    void loadNewData();
    void loadMoreData();

private:
    void load(long page);
    void receive(std::size_t row);
    void received(std::int64_t couponId, const Json& reply, bool failed);
};
