#pragma once
// One topic in a list: its picture, its title and up to two lines of its description.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "community/posts/models/show_records.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJShmHottopicListCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "shmhottopic_list_cell_identifier_qj";
    static std::shared_ptr<QJShmHottopicListCell> cellWithTableView(UITableView& tableView);
    // A topic list's row: the reused cell, edge to edge, showing the row's topic.
    static std::shared_ptr<QJShmHottopicListCell> rowOf(UITableView& tableView,
                                                        const std::vector<std::shared_ptr<QJShmHottopic>>& topics,
                                                        const NSIndexPath& indexPath);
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

namespace nw::posts {

// A topic list's next page: its topics join the list, which reloads; an empty or failed page steps
// the page index back (never below 1). The footer stops either way.
void appendTopicPage(std::vector<std::shared_ptr<QJShmHottopic>>& list, std::int64_t& pageIndex,
                     const std::optional<std::vector<std::shared_ptr<QJShmHottopic>>>& page,
                     const std::shared_ptr<UITableView>& table);

}  // namespace nw::posts
