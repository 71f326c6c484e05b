#pragma once
// The row of every coupon and red-packet list: the centre's offered coupons, "我的优惠券", "我的红包"
// and their pickers. A card picture (`imgView`) with the amount at the left ("￥" in `labP`, the
// amount in `labPrice`), the threshold, code and validity lines in the middle, the state at the
// right (`labState`) and the picker's check mark (`imgState`, hidden unless its row is chosen).
// Made from the layout resource "RQRedCouponsCell" and reused under that name; the screens fill
// the outlets themselves.
#include <memory>

#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQRedCouponsCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RQRedCouponsCell";

    // A queued cell of the table, or a new one from the layout resource.
    static std::shared_ptr<RQRedCouponsCell> cellWithTableView(UITableView& tableView);
    // 150 points; on screens at least 736 points high, screen height / 667 × 150.
    static CGFloat rowHeight();

    std::shared_ptr<UIImageView> imgView, imgState;
    std::shared_ptr<UILabel> labCode, labState, labLimit, labTime, labP, labPrice;

    void awakeFromNib() override;
};
