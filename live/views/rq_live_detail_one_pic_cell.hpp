#pragma once
// The row of one speak in the live room (pinned row, host timeline, discussion) and the
// discussion tab: round portrait, the name with its role label, the time ("05/12 09:30"), and the
// text with emoji; above the text either the video still with its play mark, or one, two or three
// pictures ("图集" on the third beyond three); under the text of a speak without media, its last
// reply (RQReplyView). A 44-point corner mark and a hairline end the row.
//
// The row only shows: owners attach their own taps to the exposed picture views, the video still
// and the corner mark. heightFor() gives the row's height from the same layout: with S the header
// size (30, scaled by H / 568 on screens taller than 480 points) and T the text's height, a text
// row is 25 + S + T + 10 (plus the reply and 10 more with a reply), a video row
// 25 + S + 170 + 10 + T + 10, a single picture 25 + S + 180 + 10 + T + 10, two or three pictures
// 25 + S + 96 + 10 + T + 10.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "live/event/rq_reply_view.hpp"
#include "live/models/rq_live_speak_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQLiveDetailOnePicCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQLiveDetailOnePicCellID";

    static std::shared_ptr<RQLiveDetailOnePicCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<RQLiveSpeakModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<RQLiveSpeakModel>& model);
    static CGFloat heightFor(const RQLiveSpeakModel& model, CGFloat width);
    // The header size S at the main screen's height.
    static CGFloat headerSize();

    std::shared_ptr<UILabel> detailLabel;
    std::shared_ptr<UIImageView> headView;
    std::shared_ptr<UIImageView> imageOne;
    std::shared_ptr<UIImageView> imageView1, imageView2;
    std::shared_ptr<UIImageView> threeImageView1, threeImageView2, threeImageView3;
    std::shared_ptr<UIImageView> videoImage;
    std::shared_ptr<UIImageView> topImageView;
    std::shared_ptr<RQReplyView> cellNewReplyView;

    // ---- read by tests and owners
    std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
    std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
    std::shared_ptr<UILabel> moreBadge() const { return moreBadge_; }

    void layoutSubviews() override;

private:
    void setup();

    std::shared_ptr<RQLiveSpeakModel> model_;
    std::shared_ptr<UILabel> nameLabel_, timeLabel_, moreBadge_;
    std::shared_ptr<UIImageView> playMark_;
    std::shared_ptr<UIView> hairline_;
    CGFloat height_ = 0;
};

namespace nw::live {

// Row heights of a speak list, measured once per row until the list reloads.
class SpeakRowHeights {
public:
    CGFloat heightFor(std::size_t row, const RQLiveSpeakModel& model, CGFloat width);
    void reload() { heights_.clear(); }
    std::size_t cachedCount() const { return heights_.size(); }

private:
    std::map<std::size_t, CGFloat> heights_;
};

}  // namespace nw::live
