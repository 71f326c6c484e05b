#pragma once
// "订座管理": the table bookings members made for the shop, twenty to a page
// ("get.reservation.list" by "merchantid", "pageIndex", "pageSize" 20), read only. Pull down
// reloads page 1 and replaces the list; pull up asks for the next page and appends the records
// whose "newsid" is not listed yet. A failed page changes nothing and shows nothing. Opened from
// the seller information screen; runs the seller check on load.
#include <memory>
#include <string>
#include <vector>

#include "mall/merchants/seller/seller_paged_list.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"

namespace nw::seller {
// "男士" for "usersex" 1, "女士" for anything else.
std::string formOfAddress(const Json& usersex);
void registerReservationScreens();
}  // namespace nw::seller

class OVReservationCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& record);
    CGFloat cellHeight() const { return cellHeight_; }

    std::shared_ptr<UILabel> nameLabel, cellPhoneLabel, timeLabel, detailLabel;

private:
    CGFloat cellHeight_ = 0;
};

class OVReservationsViewController : public nw::seller::SellerPagedList {
public:
    void viewDidLoad() override;

    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void mainView();

protected:
    Json pageParameters() const override;
    std::function<Json(const Json& parameters)> pageCall() const override;
};
