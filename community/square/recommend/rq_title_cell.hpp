#pragma once
// The two-label title row of the recommend page (above the hot-goods strip and the goods list): a
// featured block's Title on the left and its SubTitle on the right in a 44-point row; 14 points on
// the large phones, 13 at 750 x 1334 pixels, 12 otherwise.
#include <memory>

#include "mall/catalogue/search/rq_category_model.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class RQTitleCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQTitleCell";
    static constexpr CGFloat kRowHeight = 44;
    static std::shared_ptr<RQTitleCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // None empties both labels.
    void refershCellWithData(const std::shared_ptr<RQCategoryModel>& block);
    static CGFloat fontSize();

    std::shared_ptr<UILabel> leftLabel, rightLabel;
};
