#pragma once
// One topic in a list: its picture, its title and up to two lines of its description.
#include <memory>

#include "community/posts/models/show_records.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJShmHottopicListCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "shmhottopic_list_cell_identifier_qj";
    static std::shared_ptr<QJShmHottopicListCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setModel(const std::shared_ptr<QJShmHottopic>& model);
    // 100 × H / 568 on screens taller than 480 points.
    static CGFloat rowHeight();

    std::shared_ptr<UIView> lineView;
    std::shared_ptr<UIImageView> imgViewBreviary;
    std::shared_ptr<UILabel> lblTitle, lblContent;
    std::shared_ptr<QJShmHottopic> model;
};
