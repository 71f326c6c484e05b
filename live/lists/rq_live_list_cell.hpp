#pragma once
// The row of one live in the live list: the cover picture over the whole row, the class mark
// ("icon_pic" for a picture live, "icon_video" for a video live) and the state mark (the server's
// state text in a rounded, bordered frame) at the top, the title in white at the foot over a
// shading strip that also carries the participant count with its icon, or, for an announced live,
// its day and start time in orange.
//
// State marks by the exact state text: "正在直播" red "#ee0c00" with the count; "直播预告" orange
// "#ff8500" with "day HH:mm" and no count; any other text (or none) grey "#cccccc" with the count.
// The row is 160 points high, scaled by H / 568 on screens taller than 480 points.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQLiveListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQLiveListCell";

    static std::shared_ptr<RQLiveListCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Fonts, colours and the shading strip, once per cell.
    void awakeFromNib();
    // Fills the row from one row dictionary of the reply.
    void refershCell(const Json& row);
    // The row height at a screen height.
    static CGFloat heightFor(CGFloat screenHeight);

    std::shared_ptr<UIImageView> backImageView;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIImageView> typeImage;
    std::shared_ptr<UIButton> typeButton;
    std::shared_ptr<UILabel> peopleLabel;
    std::weak_ptr<UILabel> timeLabel;
    std::weak_ptr<UIImageView> joinImage;
    std::weak_ptr<UIView> toolView;

    // The class mark's picture name, for tests.
    const std::string& typeImageName() const { return typeImageName_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> shading_;
    std::string typeImageName_;
};

namespace nw::live {
// "day HH:mm" of an announced live: the day text, a space and the start time's hour and minute
// ("2026-12-16 19:30:00" → "19:30"); a start time in another form leaves an empty time.
std::string announcedText(const std::string& dayinfo, const std::string& startTime);
}  // namespace nw::live
