#pragma once
// The older coupon pair of local merchants' group buys, with fixed sample content and no call:
// CouponsViewController "优惠券" (four usable and, under "已失效的优惠券", four expired sample
// coupons; the filter bar's halves only turn their arrows up) and CouponsDetailVC "优惠券详情"
// (the card with a sample number, "优惠券详情" and "试用门店"), opened by any row. Nothing opens
// the list but its class name.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"

class TQBarView;

class TQCouponsCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "TQCouponsCell";
    std::shared_ptr<UIImageView> bgImgView, sxImgView;
    std::shared_ptr<UILabel> nameLab, timeLab, priceLab, lab1, lab2;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // The record is not read; `isUse` NO draws an expired coupon.
    void refershCell(const Json& record, bool isUse);
};

class TQCouponsDetailCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "TQCouponsDetailCell";
    static constexpr const char* kSampleNumber = "6188 2026 1216 0428";
    std::shared_ptr<UIImageView> bgImgView, sxImgView;
    std::shared_ptr<UILabel> nameLab, timeLab, priceLab, lab1, nameLab1, timeLab1;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record, bool isUse);
};

class CouponsViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "CouponsViewController";
    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UIView> btnview;
    std::shared_ptr<UITableView> myTableView;
    std::shared_ptr<UIImageView> arrows[2];

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    // A half of the filter bar (0 "全部类型", 1 "领取时间").
    void filterTapped(int half);

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long) override { return 4; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 70; }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long section) override
    {
        return section == 0 ? 30 : 0;
    }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};

class CouponsDetailVC : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "CouponsDetailVC";
    std::shared_ptr<TQBarView> navBar;
    std::shared_ptr<UITableView> myTableView;

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 1 : 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override
    {
        return indexPath.section == 0 ? 210 : 44;
    }
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 0; }
    std::optional<CGFloat> heightForFooterInSection(UITableView&, long) override { return 15; }
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};

namespace nw::coupons {
void registerOlderCouponScreens();
}  // namespace nw::coupons
