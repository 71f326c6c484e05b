#pragma once
// One row of the cart: the select check button, the goods picture, name and option text, the
// unit price beside the struck-through group price, the quantity stepper (minus 20, field, plus 21)
// and the delete button (22). It shows an item dictionary of the cart and reports its buttons to
// its delegate; the cart page owns every change.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/text_field.hpp"

class RQShopCartCell : public BaseCell {
public:
    static constexpr long kMinusTag = 20, kPlusTag = 21, kDeleteTag = 22;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Fills the row from an item dictionary (a Json).
    void refershCell(const std::any& item) override;
    void btnClickedForCart(const std::shared_ptr<UIButton>& button);
    void dismissKeyBoard();
    // The row's height for the screen.
    static CGFloat rowHeight();

    std::shared_ptr<UIButton> btnSelect;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle, labMark, labDisPrice, labPrice;
    std::shared_ptr<UIView> imgPrice;
    std::shared_ptr<UIButton> btnAdd, btnReduce, btnDelete;
    std::shared_ptr<UITextField> filedNum;
};
