#pragma once
// An institution's answer on the question page: a red dot and "受理回复", the answering office
// ("XenDomU") and the time ("createtime") in grey, and the answer ("notes") in a grey box.
// Filling the row sets its height.
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class ReplyCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr const char* kMark = "受理回复";

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // `refershCellData:`.
    void refershCellData(const Json& answer);

    double cellHeigh = 0;
    std::shared_ptr<UIImageView> rightView;
    std::shared_ptr<UILabel> markLab, titleLab, timeLab, contentLab;
    std::shared_ptr<UIView> conView;
};
