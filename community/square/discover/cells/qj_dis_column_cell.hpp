#pragma once
// The discover page's row of four columns: a picture over its name each, spread with five equal
// gaps ((W − 200) / 5: 24 points at 320 wide, 35 at 375). The first four columns show; items past
// the list's end keep what they showed. A tap reports the item's column.
#include <memory>
#include <vector>

#include "foundation/screens/base_cells.hpp"
#include "news/home/news_records.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class QJDisColumnCellItemDelegate {
public:
    virtual ~QJDisColumnCellItemDelegate() = default;
    virtual void disColumnCellItemDidClick(const std::shared_ptr<DOVuzaCategory>& /*column*/) {}
};

class QJDisColumnCellDelegate {
public:
    virtual ~QJDisColumnCellDelegate() = default;
    virtual void disColumnCellItemDidClick(const std::shared_ptr<DOVuzaCategory>& /*column*/) {}
};

class QJDisColumnCellItem : public QJBaseView {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    const std::shared_ptr<DOVuzaCategory>& model() const { return model_; }
    void setModel(const std::shared_ptr<DOVuzaCategory>& model);

    std::weak_ptr<QJDisColumnCellItemDelegate> delegate;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> lblTitle;

private:
    std::shared_ptr<DOVuzaCategory> model_;
};

class QJDisColumnCell : public QJBaseCell, public QJDisColumnCellItemDelegate {
public:
    static constexpr const char* kIdentifier = "discolumn_cell_identifier_qj";
    static constexpr std::size_t kItemCount = 4;
    static constexpr CGFloat kItemWidth = 50, kItemHeight = 76;

    static std::shared_ptr<QJDisColumnCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // The gap beside each item in a row of that width.
    static CGFloat gapFor(CGFloat width) { return (width - kItemCount * kItemWidth) / (kItemCount + 1); }

    const std::vector<std::shared_ptr<DOVuzaCategory>>& datas() const { return datas_; }
    void setDatas(const std::vector<std::shared_ptr<DOVuzaCategory>>& datas);

    std::weak_ptr<QJDisColumnCellDelegate> delegate;
    std::vector<std::shared_ptr<QJDisColumnCellItem>> items;
    std::shared_ptr<UIView> sepView;

    // ---- QJDisColumnCellItemDelegate
    void disColumnCellItemDidClick(const std::shared_ptr<DOVuzaCategory>& column) override;

private:
    std::vector<std::shared_ptr<DOVuzaCategory>> datas_;
};
