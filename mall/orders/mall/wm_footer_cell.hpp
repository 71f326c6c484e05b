#pragma once
// The last row of an order in the mall order list, 80 points high (scaled by height): "共N件商品，
// 合计：" and the amount, and up to two actions at the right whose texts and colours follow the
// order's state (refershCellUI). The left button carries tag 10000 + section, the right-hand
// control 20000 + section; taps go to the delegate with the cell.
#include <memory>

#include "platform/ui/button.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class WMFooterCell;

class WMFooterCellDelegate {
public:
    virtual ~WMFooterCellDelegate() = default;
    // The right-hand control.
    virtual void controlClicked(UIControl& control, WMFooterCell& cell) = 0;
    // The left button.
    virtual void btnClicked(UIButton& button, WMFooterCell& cell) = 0;
};

class WMFooterCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WMFooterCell";
    static constexpr long kLeftTagBase = 10000, kRightTagBase = 20000;

    static std::shared_ptr<WMFooterCell> cellWithTableView(UITableView& tableView);
    static CGFloat height();

    std::shared_ptr<UILabel> labGoodsNum, labTotalPrice, labRight;
    std::shared_ptr<UIControl> rightView;
    std::shared_ptr<UIButton> btnLeft;
    std::weak_ptr<WMFooterCellDelegate> delegate;

    // The actions of the state; a state the list does not know leaves the row as it was.
    void refershCellUI(long state);

private:
    void build();
};
