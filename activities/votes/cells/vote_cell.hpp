#pragma once
// VoteCell: one vote of the older single vote list, 60 points high (scaled by screen height / 568
// above 480 points): the title "votename", "N人参与" from "votecount" below it, and the state mark
// at the right ("toupiao_zhuangtai02" for an ended vote, else "toupiao_zhuangtai01"). On the large
// phones (1125 x 2001 and 1242 x 2208 modes) the title is 16 points and the count 14, else 14 and 12.
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class VoteCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "VoteCell";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setRecord(const Json& record);
    static CGFloat rowHeight();

    std::shared_ptr<UILabel> labTitle, labNum;
    std::shared_ptr<UIImageView> imgState;
};
