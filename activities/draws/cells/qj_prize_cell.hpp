#pragma once
// A prize of "我的奖品": its name, where it is collected, the consume code and the last valid day,
// on a background and with a mark by its state: valid (orange mark), handed out (the stamp
// "已领取") or out of its validity (the stamp "已过期"; this wins over handed out). Titles at 18 and
// captions at 15 points on the large phones, 16 and 13 elsewhere.
#include <memory>
#include <string>

#include "activities/draws/draw_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJPrizeCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "prize_cell_identifier_qj";
    static constexpr CGFloat kDesignHeight = 137;

    static std::shared_ptr<QJPrizeCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setModel(const std::shared_ptr<QJPrize>& model);
    // 137 points; on screens taller than 480 points 137 x screen height / 568.
    static CGFloat rowHeight();

    // The look of a state.
    struct StateLook {
        bool finished;      // imgBgOver instead of imgBg
        const char* stamp;  // null: no stamp
        const char* spotColour;
    };
    static StateLook stateLook(std::int64_t isexpire, std::int64_t winissue);
    struct Fonts {
        CGFloat title, caption;
    };
    static Fonts fonts();

    std::shared_ptr<QJPrize> model;
    std::shared_ptr<UIImageView> imgBg, imgBgOver, imgOver;
    std::shared_ptr<UIView> spotView;
    std::shared_ptr<UILabel> lblTitle, lblAddr, lblNum, lblTime;

private:
    std::shared_ptr<UIView> card_;
};
