#pragma once
// One news favourite and the row that shows it (the message centre's push rows use the row too):
// the picture, the title and the time, from the layout resource "RQNewsCollectionCell" (also its
// reuse identifier). In edit mode the table shifts the content right and the red removal button,
// which lies left of the content, comes into view; a tap on it goes to the delegate.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/screens/base_cells.hpp"
#include "platform/data/model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"

class RQNewsCollectionModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::int64_t othertype = 0;  // 1 article, 2 photo album, 3 live
    std::string connectname;
    std::string breviaryimges;
    std::string addtime;
    std::int64_t imagecount = 0;
    std::int64_t connecttype = 0;
    std::int64_t collectionid = 0;
    std::int64_t otherinfotype = 0;
    std::int64_t sourceid = 0;
    std::int64_t connectid = 0;
};

class RQNewsCollectionCell : public BaseCell {
public:
    static constexpr const char* kReuseIdentifier = "RQNewsCollectionCell";

    static std::shared_ptr<RQNewsCollectionCell> cellWithTableView(UITableView& tableView);

    std::weak_ptr<UIImageView> imgView;
    std::weak_ptr<UILabel> labTitle;
    std::weak_ptr<UILabel> labTime;
    std::shared_ptr<UIButton> btnEdit;

    void awakeFromNib() override;
    void btnClickedForDeleteGoods(const std::shared_ptr<UIButton>& button);
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
};
