#pragma once
// RQActivityCell: one card of the activities list: the cover (placeholder "banner_default", 150
// points per 320 of width), the kind ("投票" type 1, "报名" type 2, else "调查"), the name (17
// points, 19 on the large phones), the state with its dot ("huodong_zhuangtai_on" only for
// "进行中") and "%@人参与".
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class RQActivityCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQActivityCell";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refreshCell(const Json& record);
    // Screen width x 0.46875 + 61.
    static CGFloat cellHeight();
    static std::string kindText(double type);

    std::shared_ptr<UIImageView> coverImageV, zhuangtaiImgV;
    std::shared_ptr<UILabel> typeLabel, titleLabel, numLabel, zhuangtaiLabel;
};
