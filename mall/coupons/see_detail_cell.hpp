#pragma once
// A caption at the left (`labTitle`) and a value at the right (`labInstructions`), 44 points high,
// with a disclosure arrow; made from the layout resource "SeeDetailCell" and reused under that
// name. The order confirmation's red-packet, coupon and gold rows.
#include <memory>

#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class SeeDetailCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SeeDetailCell";
    static constexpr CGFloat kHeight = 44;

    // A queued cell of the table, or a new one from the layout resource.
    static std::shared_ptr<SeeDetailCell> cellWithTableView(UITableView& tableView);

    std::shared_ptr<UILabel> labTitle, labInstructions;
    std::shared_ptr<UIImageView> imgArrow;
};
