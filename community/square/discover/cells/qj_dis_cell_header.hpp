#pragma once
// The discover page's section title: a grey title in the gap of a centred double rule, used by
// the "我秀" header row, the "Nearwell精彩" box and the "服务" row.
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJDisCellHeader : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    // Title width × W / 320 (70 points at 320, wider for a longer title), rules 150 × W / 320, both
    // plain up to 480 high.
    void layoutSubviews() override;
    void setTitle(const std::string& title);

    std::shared_ptr<UILabel> lblTitle;
    std::shared_ptr<UIView> line1, line2;
};

// The "我秀" row above the posts.
class QJDisShowmeHeaderCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "disshowmeheader_cell_identifier_qj";
    static constexpr const char* kTitle = "我秀";
    static std::shared_ptr<QJDisShowmeHeaderCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    std::shared_ptr<QJDisCellHeader> headerView;
    std::shared_ptr<UIView> line;
};
