#pragma once
// A prize row of the older overview: the prize's name and "N份", 30 design points high.
#include <memory>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/label.hpp"

class PrizeBrowseCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "PrizeBrowseCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // "awardName" and "%d份" with "quantity".
    void setRecord(const Json& prize);

    std::shared_ptr<UILabel> labTitle, labNum;
};
