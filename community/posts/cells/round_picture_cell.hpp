#pragma once
// A grid cell that is one round picture filling the cell: the likers' grids of a post and of a
// person-page item. The owner sets the picture.
#include <memory>

#include "platform/ui/collection_view.hpp"
#include "platform/ui/image_view.hpp"

namespace nw::posts {

class RoundPictureCell : public UICollectionViewCell {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> picture;
};

}  // namespace nw::posts
