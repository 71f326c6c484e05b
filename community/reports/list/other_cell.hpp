#pragma once
// The row of an interaction post (the little-reporter search, the interaction channel's post
// columns): the post's first picture on the left (80 x 60 × the width factor, "moren_icon" until
// it arrives), the title in one line and up to two lines of the text beside it, a 1-point line
// on the row's last point. Rows are reportRowHeight() high. A tap on the picture opens the photo
// browser on all the post's pictures and does not select the row; a post without pictures has no
// thumbnail and its texts start at x 10.
#include <memory>

#include "community/interaction/other_cell_data_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class OtherCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "OtherCell";
    static std::shared_ptr<OtherCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const std::shared_ptr<OtherCellDataModel>& otherCellDataModel() const { return model_; }
    void setOtherCellDataModel(const std::shared_ptr<OtherCellDataModel>& model);
    // Opens the photo browser on the post's pictures, from the first.
    void tapPhoto();

    std::shared_ptr<UILabel> titleLabel, detailLabel;
    std::shared_ptr<UIImageView> imageLeft, bottomLine;

private:
    std::shared_ptr<OtherCellDataModel> model_;
};
