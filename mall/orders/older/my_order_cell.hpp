#pragma once
// One order of the older group-buy generation, 80 points high: the first goods line's picture at
// the left, its name, "数量：3  总价59.70元" and the state text beside it, and an action button at
// the right that the list using the cell sets up (no title or image until it does). The older
// order list and the seller centre's order list fill it from the order dictionary the server sent
// (held unchanged) and that order's first "OrderItem" entry. A hidden red "删除" button and an
// order-number label that is never placed come with it.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class MyOrderCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 80;
    static constexpr const char* kPlaceholder = "list_default";

    // The text of an order state ("orderstate" read as an integer): 0 "未付款" ... -13 "同意换货";
    // any other state the empty text.
    static std::string stateText(long orderstate);

    std::shared_ptr<UIImageView> img_big;
    std::shared_ptr<UILabel> nameLable, stateLable, numberLable, orderLable;
    std::shared_ptr<UIButton> payButton, deleteOrderButton;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Fills the row from the order's first goods line and the order. A missing line (no
    // "OrderItem") leaves the name and quantity empty. Does not touch payButton.
    void refershUI1(const Json& line, const Json& order);
    void setImageWith() {}
};
