#pragma once
// The category page's record and views: RQMallClassifyModel (one row of "get.goods.class"),
// RQClassifyCell (a first-level row: the title, and in the selected row a white background, the
// marker "fenlei_now" and the title in the mall's red) and RQClassifyCollectionCell (a second-level
// item: its picture over its name).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/model.hpp"
#include "platform/ui/collection_view.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class RQMallClassifyModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t classid = 0;
    std::string name;
    std::string icon;
};

class RQClassifyCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "RQClassifyCell";
    // The row as its interface file lays it out, then `awakeFromNib`.
    static std::shared_ptr<RQClassifyCell> fromNib(CGSize rowSize);
    void awakeFromNib();
    // The marker and the title follow the selection.
    void setSelected(bool selected, bool animated) override;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;
};

class RQClassifyCollectionCell : public UICollectionViewCell {
public:
    static constexpr const char* kIdentifier = "RQClassifyCollectionCell";
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void awakeFromNib();

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;
};
