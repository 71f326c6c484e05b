#pragma once
// One goods row of the result list's list layout: picture with the "特惠商品" badge on the left,
// name, price and sales beside it, H(110) high. It shows a reply row by the goods display rules.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class RQMallSearchCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "RQMallSearchCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Sets the fonts.
    void awakeFromNib();
    using BaseCell::refershCell;
    // `refershCell:` with one goods row.
    void refershCell(const Json& row);
    static CGFloat rowHeight();

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle, labPrice, labSellNum;
    std::shared_ptr<UIView> markView;
};
