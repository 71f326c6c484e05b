#pragma once
// The city services as picture tiles (the name is part of the picture).
//
// QJDisServiceCell, the discover page's "服务" row: two rows of four tiles under the section
// title. Tiles 0 to 6 show plug-ins 0 to 6 ("list_default" until the picture comes); the eighth
// shows "more" when the list holds eight or more and always reports none (the services page).
// A tile without a plug-in does nothing. Tiles are W / 4 square.
//
// QJDisServiceFullCell, the services page's grid: one tile per plug-in, four to a row, a rule under
// each full row and three column rules.
#include <memory>
#include <vector>

#include "community/square/data/qj_dis_data.hpp"
#include "community/square/discover/cells/qj_dis_cell_header.hpp"
#include "platform/ui/image_view.hpp"

class QJDisServiceCellDelegate {
public:
    virtual ~QJDisServiceCellDelegate() = default;
    // None for the more tile.
    virtual void disServiceCellItemDidClick(const std::shared_ptr<QJDisPlugin>& /*plugin*/) {}
};

class QJDisServiceCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "disservice_cell_identifier_qj";
    static constexpr const char* kTitle = "服务";
    static constexpr long kTileCount = 8, kMoreTile = 7;
    static std::shared_ptr<QJDisServiceCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // The row: 210 up to 480 points high, else 200 × H / 568 + 10.
    static CGFloat rowHeight();

    const std::vector<std::shared_ptr<QJDisPlugin>>& datas() const { return datas_; }
    void setDatas(const std::vector<std::shared_ptr<QJDisPlugin>>& datas);
    void itemDidClick(long tag);

    std::shared_ptr<QJDisCellHeader> headerView;
    std::vector<std::shared_ptr<UIImageView>> tiles;
    std::vector<std::shared_ptr<UIView>> line1, line2;
    std::shared_ptr<UIView> sepView;
    std::weak_ptr<QJDisServiceCellDelegate> delegate;

private:
    std::vector<std::shared_ptr<QJDisPlugin>> datas_;
};

class QJDisServiceFullCellDelegate {
public:
    virtual ~QJDisServiceFullCellDelegate() = default;
    virtual void disServiceFullCellItemDidClick(const std::shared_ptr<QJDisPlugin>& /*plugin*/) {}
};

class QJDisServiceFullCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "disservice_full_cell_identifier_qj";
    static std::shared_ptr<QJDisServiceFullCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    // Height-scaled 80 a row of four.
    static CGFloat rowHeight(std::size_t count);

    const std::vector<std::shared_ptr<QJDisPlugin>>& datas() const { return datas_; }
    // Replaces the tiles and rules of an earlier list.
    void setDatas(const std::vector<std::shared_ptr<QJDisPlugin>>& datas);
    void itemDidClick(long tag);

    std::vector<std::shared_ptr<UIImageView>> tiles;
    std::vector<std::shared_ptr<UIView>> line1, line2;
    std::weak_ptr<QJDisServiceFullCellDelegate> delegate;

private:
    std::vector<std::shared_ptr<QJDisPlugin>> datas_;
};
