#pragma once
// "我的订单", the member's order entry (the me tab's orders row, after its login): "商城订单" opens
// the mall order list (WMMyOrderViewController), "团购订单" the group-buy order list
// (RQOrderListView), both through the screen registry. Rows are 50 points high, scaled by the
// screen's height.
#include <array>
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class RQMyOrderCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQMyOrderCell";
    static std::shared_ptr<RQMyOrderCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;
};

class RQMyOrderViewController : public BaseTableViewController {
public:
    static constexpr const char* kClassName = "RQMyOrderViewController";
    static constexpr const char* kTitle = "我的订单";
    static constexpr std::array<const char*, 2> arrTitle = {"商城订单", "团购订单"};
    static constexpr std::array<const char*, 2> arrPic = {"icon_shangcheng", "icon_tuangou"};

    // ---- UIViewController
    void viewDidLoad() override;
    void initData() override;

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(arrTitle.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
};

namespace nw::orders {
// Registers the order entry with the screen registry.
void registerOrderEntryScreen();
}  // namespace nw::orders
