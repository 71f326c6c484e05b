#pragma once
// The row of one related news item under an older article: an 80 x 60 thumbnail, the title at the
// right and the source under it (the time is kept but hidden). Filled from a related-news record
// or an older list row: "tlilte" before "newstitle", "source" before "notes", "breviaryimges" as
// one address, "updatetime" before "releasetime".
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class LinkNewsCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeight = 80;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const Json& record);

    std::shared_ptr<UIImageView> photo;
    std::shared_ptr<UILabel> titleLab, sourceLab, timeLab;
};
