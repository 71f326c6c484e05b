#pragma once
// The feed's strip of four topic tiles: the fixed "热门话题" tile (id 0, the bundled picture) and
// the first three hot topics. A tap on a tile reports its topic.
#include <memory>
#include <vector>

#include "community/posts/models/show_records.hpp"
#include "foundation/screens/article_types.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJShmHottopicCellDelegate {
public:
    virtual ~QJShmHottopicCellDelegate() = default;
    virtual void shmHottopicCellItemDidClick(const std::shared_ptr<QJShmHottopic>& /*topic*/) {}
};

class QJShmHottopicCellItem : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // A topic picture shows only from an http or https address ("list_default" otherwise); the
    // fixed tile's picture is the bundled one.
    void setModel(const std::shared_ptr<QJShmHottopic>& model, bool bundledPicture = false);
    const std::shared_ptr<QJShmHottopic>& model() const { return model_; }

    std::weak_ptr<QJShmHottopicCellDelegate> delegate;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> lblTitle;

private:
    std::shared_ptr<QJShmHottopic> model_;
};

class QJShmHottopicCell : public QJBaseCell, public QJShmHottopicCellDelegate {
public:
    static constexpr const char* kIdentifier = "shmhottopic_cell_identifier_qj";
    static constexpr const char* kFixedTitle = "热门话题";
    static std::shared_ptr<QJShmHottopicCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    void setDatas(const std::vector<std::shared_ptr<QJShmHottopic>>& datas);
    std::weak_ptr<QJShmHottopicCellDelegate> delegate;
    std::vector<std::shared_ptr<QJShmHottopicCellItem>> items;
    std::shared_ptr<UIView> sepView;

    // The row's height: 92 up to 480 points high, else H × 82 / 568 + 10.
    static CGFloat rowHeight();

    // ---- QJShmHottopicCellDelegate
    void shmHottopicCellItemDidClick(const std::shared_ptr<QJShmHottopic>& topic) override;
};
