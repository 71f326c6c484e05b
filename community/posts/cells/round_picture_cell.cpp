/*
 * Makes one clipped picture when the cell is created and rounds it at layout, once the cell's size
 * is known.
 */
#include "community/posts/cells/round_picture_cell.hpp"

#include "platform/ui/layer.hpp"

namespace nw::posts {

void RoundPictureCell::initWithFrame(CGRect frame)
{
    UICollectionViewCell::initWithFrame(frame);
    picture = UIView::make<UIImageView>();
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
}

void RoundPictureCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    picture->setFrame(contentView()->bounds());
    // Half the width makes a circle only in a square cell: 50 x 50 gets radius 25.
    picture->layer()->cornerRadius = contentView()->bounds().size.width / 2;
}

}  // namespace nw::posts
