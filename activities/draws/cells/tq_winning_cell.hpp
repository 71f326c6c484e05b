#pragma once
// A row of the oldest winnings list, 80 points: "中奖号码 …", "<level>  <prize>", the time and the
// claim mark ("used" once claimed, "new" while not). A prize counts as claimed when its
// "userphone" has more than one character.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class TQWinningCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "winningCell";
    static bool isClaimed(const Json& record);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershUiData(const Json& record);
    void setIsHaveAcceptAward(bool accepted);

    std::shared_ptr<UIImageView> iconImgView;
    std::shared_ptr<UILabel> NumberLabel, detailLabel, timeLabel;
    bool isAccept = false;
};
