#pragma once
// A winner of a draw: the round photo, the name, the prize level, "中奖编号：N" and the time.
#include <memory>
#include <string>

#include "activities/draws/draw_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJPrizeLucklyUserCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "prize_user_cell_identifier_qj";
    static constexpr CGFloat kPhotoRadius = 19.5;

    static std::shared_ptr<QJPrizeLucklyUserCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setModel(const std::shared_ptr<QJPrizeLucklyUserItem>& model);

    std::shared_ptr<QJPrizeLucklyUserItem> model;
    std::shared_ptr<UIImageView> imgIcon;
    std::shared_ptr<UILabel> lblName, lblLevel, lblNum, lblTime;
};
