#pragma once
// A winner row of the older winners list: the photo (placeholder "bg_user icon", corner radius 30
// on large phones, 25 on medium ones, 20 elsewhere, white border), name, prize level, "中奖编号：…"
// and the time; 60 design points high.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class WinListCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "WinListCell";
    static CGFloat cornerRadius();
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setRecord(const Json& winner);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle, labLevelPrize, labCoding, labTime;
};
